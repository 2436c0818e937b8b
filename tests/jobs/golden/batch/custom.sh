/opt/prog/run <'/w/a.gjf' >  '/w/a.out'
/opt/prog/run <'/w/b' >  '/w/b.out'
