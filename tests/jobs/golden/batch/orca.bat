"C:\orca\orca.exe" "D:\x\mol.inp" > "D:\x\mol.out"
"C:\orca\orca.exe" "C:\my.dir\job" > "C:\my.dir\job.out"
