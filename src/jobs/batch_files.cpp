/*
 * Builds the text of batch files and shell scripts that run quantum chemistry programs or convert
 * files, and describes single runs as process starts; nothing is launched here. The run-script
 * builders drop blank entries from the file list, quote the paths and emit the commands for each
 * input in turn. Output names mostly come from one function, so a script and a single run of the
 * same input write to the same place. Beside this, the code keeps lists of preference lines in the
 * user's folder and finds and strips carriage returns in input files. No state is kept between
 * calls: everything passes through arguments, return values and files.
 */
#include "jobs/batch_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "foundation/line_list.h"
#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_helpers.h"
#include "foundation/text_basic.h"
#include "platform/paths.h"

namespace batchfiles {

size_t LastSeparator(const std::string& path, std::string_view separators) {
    return path.find_last_of(separators);
}

// Only the characters of s are lowered, so end must be given in lower case: ".EXE" as end would
// never match.
bool EndsWithNoCase(const std::string& s, std::string_view end) {
    if (s.size() < end.size()) return false;
    for (size_t i = 0; i < end.size(); ++i)
        if (LowerAsciiChar(s[s.size() - end.size() + i]) != end[i]) return false;
    return true;
}

std::string ReadAllBytes(const std::string& filename) {
    // Binary mode keeps carriage returns in the bytes; text mode on Windows would turn CR LF into
    // LF and hide them from the check below.
    std::ifstream in(filename, std::ios::binary);
    if (!in) throw EQuorvantaError("Cannot open file \"" + filename + "\".");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace batchfiles

std::string BatchPrefsPath(const std::string& name) { return qv::Paths::UserFile(name).string(); }

// Returns false with values empty when the file is missing or fails to load. Values is assigned
// only after a complete load, so a failure never leaves half a list.
bool ReadBatchPrefs(const std::string& name, std::vector<std::string>& values) {
    values.clear();
    const std::string path = BatchPrefsPath(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    try {
        TEAnsiStringList list;
        list.LoadFromFile(path);
        values = list.GetStringList();
    } catch (const EQuorvantaError&) {
        return false;
    }
    return true;
}

void SaveBatchPrefs(const std::string& name, const std::vector<std::string>& values) {
    const std::string path = BatchPrefsPath(name);
    std::error_code ec;
    // An error here goes into ec and is not raised; saving goes ahead either way.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    SafeSaveLines(path, values);
}

// An index past the end reads as empty, so a preference file with fewer lines than expected can
// still be read.
std::string PrefValue(const std::vector<std::string>& values, size_t i) {
    return i < values.size() ? values[i] : std::string();
}

std::string BatchOutputName(const std::string& inputfile) { return ReplaceExt(inputfile, ".out"); }

namespace batchfiles {
// The files of a list without its empty lines (which would give lines like " , .out").
std::vector<std::string> FilledLines(const std::vector<std::string>& files) {
    std::vector<std::string> r;
    for (const std::string& f : files)
        if (StringFilled(f)) r.push_back(f);
    return r;
}

// A path in double quotes, which Windows command lines and POSIX shells both take.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// A change of folder in a Windows batch file, drive included ("cd" alone changes only the folder
// of the drive the script runs on); an empty folder changes nothing.
std::string ChangeFolderLine(const std::string& folder) {
    return StringFilled(folder) ? "cd /d " + Quoted(folder) : "cd " + folder;
}
} // namespace batchfiles

std::vector<std::string> GaussBcfLines(const std::vector<std::string>& files) {
    return ConvertFilesListToBCFFile(batchfiles::FilledLines(files), true);
}

// Judges by the extension alone, in any case; the disk is not consulted.
bool IsWindowsProgramFile(const std::string& path) {
    return batchfiles::EndsWithNoCase(path, ".exe") || batchfiles::EndsWithNoCase(path, ".bat") ||
           batchfiles::EndsWithNoCase(path, ".bcf");
}

std::vector<std::string> GaussianRunOneFileArguments(const std::string& exefile, const std::string& inputfile) {
    const std::string out = BatchOutputName(inputfile);
    // An .exe gets named switches, while anything else, such as a script, gets the input and
    // output as two plain arguments.
    if (batchfiles::EndsWithNoCase(exefile, ".exe")) return {"-run", "-inp=" + inputfile, "-out=" + out};
    return {inputfile, out};
}

// Keeps the closing separator, so folder part plus file part always gives the path back:
// "C:\a\b.inp" splits into "C:\a\" and "b.inp", and "C:b.inp" into "C:" and "b.inp". Without a
// separator the folder is empty.
std::string PathFolderPart(const std::string& path) {
    const size_t sep = batchfiles::LastSeparator(path, "\\/:");
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

std::string PathFilePart(const std::string& path) { return path.substr(PathFolderPart(path).size()); }

std::vector<std::string> FireflyBatLines(const std::string& exefile, const std::vector<std::string>& files) {
    using batchfiles::Quoted;
    std::vector<std::string> r;
    const std::string folder = PathFolderPart(exefile);
    const std::string program = PathFilePart(exefile);
    // A program given without a folder, such as "firefly.exe", yields no lines at all.
    if (folder.size() < 3) return r;
    const char drive = static_cast<char>(folder[0] >= 'a' && folder[0] <= 'z' ? folder[0] - 32 : folder[0]);
    // Subtracting 32 above turns an ASCII small letter into its capital, so "d:\ff\" gives the
    // line "D:". Folders on drives outside C to H rely on the /d of the next line.
    if (drive >= 'C' && drive <= 'H') r.push_back(std::string(1, drive) + ":");
    r.push_back(batchfiles::ChangeFolderLine(folder));
    for (const std::string& p : batchfiles::FilledLines(files)) {
        // The old copy has to go first, since rename refuses a target name that already exists.
        r.emplace_back("del oldpunch.dat");
        r.emplace_back("rename punch oldpunch.dat");
        // The quotes around the whole setting keep them out of the value.
        r.push_back("SET \"INPUT=" + p + "\"");
        r.push_back(Quoted(program) + " -f >" + Quoted(BatchOutputName(p)));
    }
    return r;
}

// The folder must end with a separator, because "temp" and "scratch" are appended directly.
// Version, computer name, date and time go in unquoted, so a blank in one of them would shift the
// arguments of the run script.
std::vector<std::string> WinGamessBatLines(const std::string& version, const std::string& folder,
                                           const std::vector<std::string>& files, const TWinGamessStamp& stamp) {
    using batchfiles::ChangeFolderLine;
    using batchfiles::Quoted;
    std::string bare = folder;
    if (!bare.empty() && (bare.back() == '/' || bare.back() == '\\')) bare.pop_back();
    const std::string computer = stamp.ComputerName.substr(0, 15);
    std::vector<std::string> r;
    r.emplace_back("@echo off");
    r.push_back("echo Gamess runs on " + computer + " using 1 CPU");
    for (const std::string& p : batchfiles::FilledLines(files)) {
        const std::string name = PathFilePart(p);
        const std::string dir = PathFolderPart(p);
        // Only the last extension is cut: "a.b.inp" gives the base "a.b", which names the scratch
        // files, the job and the output.
        const size_t dot = name.rfind('.');
        const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
        r.push_back("echo Running " + name + " ...");
        r.push_back(ChangeFolderLine(folder + "temp"));
        r.push_back("del " + Quoted(base + ".*"));
        r.push_back(ChangeFolderLine(folder + "scratch"));
        // This must stay ahead of the copy below, whose target base.F05 matches the same pattern
        // and would be deleted.
        r.push_back("del " + Quoted(base + ".*"));
        r.push_back(ChangeFolderLine(folder));
        r.push_back("copy " + Quoted(p) + " " + Quoted(folder + "scratch\\" + base + ".F05"));
        r.push_back("csh -f runscript.csh " + Quoted(base) + " " + version + " 1 " + Quoted(bare) + " " + computer +
                    " " + stamp.Date + " " + stamp.Time + " > " + Quoted(dir + base + ".out"));
        r.push_back("echo Job " + name + " finished.");
    }
    r.emplace_back("@echo off");
    r.emplace_back("echo All jobs processed.");
    return r;
}

bool BytesHaveBadChar(std::string_view bytes) { return bytes.find('\r') != std::string_view::npos; }

bool FileHasBadChar(const std::string& filename) { return BytesHaveBadChar(batchfiles::ReadAllBytes(filename)); }

// Stops at the first file with a carriage return, so later files are not opened. An unreadable
// file throws.
bool FilesContainBadChar(const std::vector<std::string>& files) {
    for (const std::string& f : files)
        if (FileHasBadChar(f)) return true;
    return false;
}

void RemoveBadCharsInFilesList(const std::vector<std::string>& files) {
    for (const std::string& f : files) {
        std::string bytes = batchfiles::ReadAllBytes(f);
        // Files without a carriage return are not rewritten.
        if (!BytesHaveBadChar(bytes)) continue;
        std::erase(bytes, '\r');
        SafeSaveBytes(f, bytes);
    }
}

std::string OrcaBatLine(const std::string& exefile, const std::string& inputfile) {
    using batchfiles::Quoted;
    return Quoted(exefile) + " " + Quoted(inputfile) + " > " + Quoted(BatchOutputName(inputfile));
}

std::vector<std::string> OrcaBatLines(const std::string& exefile, const std::vector<std::string>& files) {
    std::vector<std::string> r;
    for (const std::string& f : batchfiles::FilledLines(files)) r.push_back(OrcaBatLine(exefile, f));
    return r;
}

qv::ProcessStart OrcaRunOneFile(const std::string& exefile, const std::string& inputfile) {
    qv::ProcessStart s;
    s.program = exefile;
    s.arguments = {inputfile};
    // The run takes place in the input's own folder; an input given without a folder leaves this
    // empty.
    s.workingFolder = std::filesystem::path(inputfile).parent_path().string();
    s.outputFile = BatchOutputName(inputfile);
    return s;
}

// Both separators are inserted as they are and must bring their own blanks. With "prog -x", " "
// and " > ", the input /a/b.inp gives: prog -x '/a/b.inp' > '/a/b.out'.
std::vector<std::string> CustomScriptLines(const std::string& exefile, const std::string& firstsep,
                                           const std::string& secondsep, const std::vector<std::string>& files) {
    std::vector<std::string> r;
    // The script runs with /bin/sh: the paths are quoted, the program (which may carry options) not.
    for (const std::string& f : batchfiles::FilledLines(files))
        r.push_back(exefile + firstsep + ShellQuote(f) + secondsep + ShellQuote(BatchOutputName(f)));
    return r;
}

qv::ProcessStart CustomScriptRun(const std::string& scriptfile) {
    qv::ProcessStart s;
    s.program = "/bin/sh";
    s.arguments = {scriptfile};
    return s;
}

// The extension comes without a dot, which the callers add. Any kind other than the two named
// counts as jpg.
std::string ConvertedExt(int kind) {
    switch (kind) {
    case ckXyz: return "xyz";
    case ckMfj: return "mfj";
    default: return "jpg";
    }
}

std::vector<std::string> ConversionBatLines(const TConversionScript& s) {
    std::string dest = s.DestDir;
    if (dest.size() > 1 && dest.back() != '\\' && dest.back() != '/') dest += '\\';
    const std::string ext = ConvertedExt(s.Kind);
    // The property number is passed only for mfj output with saving switched on: PropNum 3 gives "
    // p3".
    const std::string props = s.Kind == ckMfj && s.SaveProps ? " p" + std::to_string(s.PropNum) : std::string();
    std::vector<std::string> r;
    r.emplace_back("@echo off");
    for (const std::string& dir : s.SourceDirs) {
        r.push_back(batchfiles::ChangeFolderLine(dir));
        for (const std::string& e : s.Extensions) {
            // Percent signs are doubled because a batch file reads %% as one. The bracket opened
            // here is closed at the end of the next line; %%~i is the file name without quotes and
            // %%~ni its base name.
            r.push_back("FOR %%i in (*." + e + ") DO (");
            // The program path is quoted: a blank in it would cut every line.
            r.push_back("\"" + s.ProgramPath + "\" -c \"%%~i\" \"" + dest + "%%~ni." + ext + "\"" + props + ")");
        }
    }
    return r;
}

// Nothing is expanded inside single quotes, so only the quote itself needs care: the string is
// closed, an escaped quote added and the string reopened. For example, it's becomes 'it'\''s', and
// empty text becomes ''.
std::string ShellQuote(const std::string& text) {
    std::string r = "'";
    for (char c : text) {
        if (c == '\'') r += "'\\''";
        else r += c;
    }
    r += '\'';
    return r;
}

std::vector<std::string> ConversionShLines(const TConversionScript& s) {
    std::string dest = s.DestDir;
    if (!dest.empty() && dest.back() != '/') dest += '/';
    const std::string ext = ConvertedExt(s.Kind);
    const std::string props = s.Kind == ckMfj && s.SaveProps ? " p" + std::to_string(s.PropNum) : std::string();
    // The folder is quoted literally, while the name stays in double quotes so that the shell
    // expands it; the two join into one word. ${f%.*} drops the last extension: with /out and jpg,
    // water.log becomes /out/water.jpg.
    const std::string destpart = (dest.empty() ? std::string() : ShellQuote(dest)) + "\"${f%.*}." + ext + "\"";
    std::vector<std::string> r;
    r.emplace_back("#!/bin/sh");
    for (const std::string& dir : s.SourceDirs) {
        // Without the exit, a failed cd would let the loops convert files of whatever folder the
        // script was in.
        if (StringFilled(dir)) r.push_back("cd " + ShellQuote(dir) + " || exit 1");
        for (const std::string& e : s.Extensions) {
            // The star stays outside the quotes so that the shell still expands it.
            r.push_back("for f in *." + ShellQuote(e) + "; do");
            // A pattern that matches nothing is left as it stands by sh, so the loop would run
            // once with the name "*.log" itself.
            r.emplace_back("  [ -e \"$f\" ] || continue");
            r.push_back("  " + ShellQuote(s.ProgramPath) + " -c \"$f\" " + destpart + props);
            r.emplace_back("done");
        }
    }
    return r;
}
