@echo off
cd /d "C:\calc\"
FOR %%i in (*.out) DO (
"C:\Program Files\Quorvanta\quorvanta.exe" -c "%%~i" "D:\pics\%%~ni.mfj" p2)
FOR %%i in (*.log) DO (
"C:\Program Files\Quorvanta\quorvanta.exe" -c "%%~i" "D:\pics\%%~ni.mfj" p2)
cd /d "D:\more\"
FOR %%i in (*.out) DO (
"C:\Program Files\Quorvanta\quorvanta.exe" -c "%%~i" "D:\pics\%%~ni.mfj" p2)
FOR %%i in (*.log) DO (
"C:\Program Files\Quorvanta\quorvanta.exe" -c "%%~i" "D:\pics\%%~ni.mfj" p2)
