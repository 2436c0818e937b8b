D:
cd /d "D:\Firefly\"
del oldpunch.dat
rename punch oldpunch.dat
SET "INPUT=C:\w\a.inp"
"firefly.exe" -f >"C:\w\a.out"
del oldpunch.dat
rename punch oldpunch.dat
SET "INPUT=C:\w\b.inp"
"firefly.exe" -f >"C:\w\b.out"
