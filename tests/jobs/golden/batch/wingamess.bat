@echo off
echo Gamess runs on VERYLONGCOMPUTE using 1 CPU
echo Running a.inp ...
cd /d "C:\WinGAMESS\temp"
del "a.*"
cd /d "C:\WinGAMESS\scratch"
del "a.*"
cd /d "C:\WinGAMESS\"
copy "C:\w\a.inp" "C:\WinGAMESS\scratch\a.F05"
csh -f runscript.csh "a" 06 1 "C:\WinGAMESS" VERYLONGCOMPUTE 2026-12-13 05:40:00 > "C:\w\a.out"
echo Job a.inp finished.
echo Running x.opt.inp ...
cd /d "C:\WinGAMESS\temp"
del "x.opt.*"
cd /d "C:\WinGAMESS\scratch"
del "x.opt.*"
cd /d "C:\WinGAMESS\"
copy "D:\calc\x.opt.inp" "C:\WinGAMESS\scratch\x.opt.F05"
csh -f runscript.csh "x.opt" 06 1 "C:\WinGAMESS" VERYLONGCOMPUTE 2026-12-13 05:40:00 > "D:\calc\x.opt.out"
echo Job x.opt.inp finished.
@echo off
echo All jobs processed.
