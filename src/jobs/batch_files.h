#pragma once
// Batch files and scripts that run series of jobs: Gaussian ".bcf" lists, Firefly and WinGAMESS
// ".bat" files, ORCA ".bat" files, custom scripts and the conversion scripts, as plain line
// lists; and the little preference files of their windows. The Windows batch files put every
// path in double quotes and change folder with "cd /d", which changes the drive too.
#include <string>
#include <vector>

#include "platform/process_runner.h"

// ---- Preference files (one value per line, in the user data folder)
std::string BatchPrefsPath(const std::string& name);
// The lines of the file; false when it does not exist (or cannot be read).
bool ReadBatchPrefs(const std::string& name, std::vector<std::string>& values);
// Written with CR LF line ends through the safe-save helper.
void SaveBatchPrefs(const std::string& name, const std::vector<std::string>& values);
// The i-th value, empty when the file is shorter.
std::string PrefValue(const std::vector<std::string>& values, size_t i);

// The output name of an input: its extension replaced by ".out" (".out" appended when the file
// name has none; a "." in a folder name is no extension).
std::string BatchOutputName(const std::string& inputfile);

// ---- Gaussian
// One ".bcf" line per list line: "input , output".
std::vector<std::string> GaussBcfLines(const std::vector<std::string>& files);
// The arguments that run one input file: "-run", "-inp=IN", "-out=OUT" for a Windows program
// (".exe"), the input and the output as two arguments otherwise (g16, g09 ...).
std::vector<std::string> GaussianRunOneFileArguments(const std::string& exefile, const std::string& inputfile);
// A program file of Windows (its name ends with ".exe", ".bat" or ".bcf"), which cannot run here.
bool IsWindowsProgramFile(const std::string& path);

// ---- GAMESS and Firefly
// The folder part of a path (up to and including its last "\", "/" or ":") and the rest.
std::string PathFolderPart(const std::string& path);
std::string PathFilePart(const std::string& path);
std::vector<std::string> FireflyBatLines(const std::string& exefile, const std::vector<std::string>& files);
struct TWinGamessStamp {
    std::string ComputerName; // at most 15 characters
    std::string Date;
    std::string Time;
};
std::vector<std::string> WinGamessBatLines(const std::string& version, const std::string& folder,
                                           const std::vector<std::string>& files, const TWinGamessStamp& stamp);
// Carriage returns, which GAMESS does not read.
bool BytesHaveBadChar(std::string_view bytes);
bool FileHasBadChar(const std::string& filename);
bool FilesContainBadChar(const std::vector<std::string>& files);
// Rewrites every file holding a carriage return with all carriage returns removed.
void RemoveBadCharsInFilesList(const std::vector<std::string>& files);

// ---- ORCA and custom programs
std::string OrcaBatLine(const std::string& exefile, const std::string& inputfile);
std::vector<std::string> OrcaBatLines(const std::string& exefile, const std::vector<std::string>& files);
// Runs ORCA on one input here: the input as its argument, its standard output into the output file.
qv::ProcessStart OrcaRunOneFile(const std::string& exefile, const std::string& inputfile);
std::vector<std::string> CustomScriptLines(const std::string& exefile, const std::string& firstsep,
                                           const std::string& secondsep, const std::vector<std::string>& files);
// The custom script runs with /bin/sh.
qv::ProcessStart CustomScriptRun(const std::string& scriptfile);

// ---- Conversion scripts (this program's "-c" switch once per file)
enum TConvertedKind { ckXyz = 0, ckMfj = 1, ckJpg = 2 };
std::string ConvertedExt(int kind);
struct TConversionScript {
    std::string ProgramPath;
    std::vector<std::string> SourceDirs;
    std::vector<std::string> Extensions;
    int Kind = ckJpg;
    std::string DestDir;
    bool SaveProps = false; // MFJ only
    int PropNum = 1;
};
// Windows batch file (CR LF when saved).
std::vector<std::string> ConversionBatLines(const TConversionScript& s);
// POSIX shell form of the same script, every path quoted.
std::vector<std::string> ConversionShLines(const TConversionScript& s);
// A text between single quotes for /bin/sh.
std::string ShellQuote(const std::string& text);
