// qvsweep: runs a dump program (qvdump) on every file of a folder, each in a
// child process with a time and a memory limit, several at a time, and sorts
// the outcomes: read, clear error, empty (no atoms in any job, with a message
// saying why), silent empty (no atoms and no message, or no jobs and no message),
// crash, hang, memory blow-up, and .qvd round trips that differ;
// with --convert, every file that reads atoms is also converted by the program
// (quorvanta -c file out.xyz), which must exit 0 and write the atoms of the
// first job as the dump listed them. Prints one summary line and the worst
// offenders, writes the whole table as TSV, and fails on anything but read,
// clear error and empty.
// With --baseline it also fails when a file that read in the baseline now reads
// other counts of jobs or atoms, or no longer reads; --write-baseline writes
// the outcomes as the new baseline instead.
//
//   qvsweep --dump PATH [--convert PROGRAM] [--out FILE] [--baseline FILE | --write-baseline FILE]
//           [-j N] [--slow F] [--no-as-limit]
//           [--time-base S] [--time-per-mb S] [--mem-base MB] [--mem-factor F] FOLDER
//
// QV_TESTDATA_DIR, when set, replaces FOLDER; QV_CORPUS_DIR replaces it too and
// sweeps without the baseline. A missing folder skips (exit 77), or fails when
// the environment says CI.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <strings.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ci_run.h"
#include "sweepbaseline.h"

namespace fs = std::filesystem;

namespace {

enum class Outcome { Read, ClearError, Empty, Crash, Hang, BlowUp, QvdDiffers, ConvertWrong, SilentEmpty };
constexpr int kOutcomes = 9;

const char* OutcomeName(Outcome o) {
    switch (o) {
    case Outcome::Read: return "read";
    case Outcome::ClearError: return "clear-error";
    case Outcome::Empty: return "empty";
    case Outcome::Crash: return "crash";
    case Outcome::Hang: return "hang";
    case Outcome::BlowUp: return "blow-up";
    case Outcome::QvdDiffers: return "qvd-differs";
    case Outcome::ConvertWrong: return "convert-wrong";
    case Outcome::SilentEmpty: return "silent-empty";
    }
    return "?";
}

bool IsFailure(Outcome o) { return o != Outcome::Read && o != Outcome::ClearError && o != Outcome::Empty; }

struct Options {
    std::string dump;
    std::string convert; // the program, for the conversion check
    std::string out;
    std::string baseline;      // compare with this table
    std::string writebaseline; // or write the outcomes into it
    std::string folder;
    std::string tmpdir; // the children's own user folders live here
    int jobs = 2;
    double slow = 1;          // sanitizer builds run slower and use more memory
    bool aslimit = true;      // address-space limit (not under ASan, which reserves terabytes)
    double timebase = 30;     // seconds
    double timepermb = 3;     // seconds per megabyte
    double membase = 512;     // megabytes
    double memfactor = 8;     // times the file size
};

struct Item {
    fs::path path;
    std::uintmax_t size = 0;
    double timelimit = 0; // seconds
    long memlimitkb = 0;
    // results
    Outcome outcome = Outcome::Read;
    std::string kind = "-";
    int jobs = 0;
    int badjobs = 0;
    std::string exitstatus;
    double wall = 0;
    long peakkb = 0;
    std::string message;
    std::vector<int> firstatoms; // element numbers of the first job, as dumped
    bool hasatoms = false;
    long atoms = 0; // over all jobs
    bool hasmesh = false; // a job shows a surface mesh (OFF, STL) instead of atoms
};

struct Running {
    size_t index;
    pid_t pid;
    std::chrono::steady_clock::time_point start;
    std::string outfile, errfile, xyzfile;
    int stage = 0; // 0 the dump, 1 the conversion
    bool killedtime = false, killedmem = false;
    long peakkb = 0;
};

std::string ReadSmall(const std::string& path, size_t limit = 1 << 20) {
    std::ifstream in(path, std::ios::binary);
    std::string s(limit, '\0');
    in.read(s.data(), std::streamsize(limit));
    s.resize(size_t(in.gcount()));
    return s;
}

long RssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    if (s.size() > 200) s = s.substr(0, 200) + "...";
    return s;
}

// The first line of stderr that says what went wrong.
std::string FirstErrorLine(const std::string& err) {
    std::istringstream in(err);
    std::string line, first;
    while (std::getline(in, line)) {
        if (line.find("ERROR: ") != std::string::npos || line.find("runtime error:") != std::string::npos ||
            line.rfind("error: ", 0) == 0 || line.rfind("qvd round trip", 0) == 0)
            return line;
        if (first.empty() && !line.empty()) first = line;
    }
    return first;
}

const char* const kSymbols[] = {
    "X",  "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",  "Cl",
    "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As", "Se", "Br",
    "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",
    "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu",
    "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac",
    "Th", "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr", "Rf", "Db"};

// Empty when the .xyz file holds the atoms; otherwise what differs. Both the
// form with a count and a title line and the bare "symbol x y z" lines count.
std::string CompareXyz(const std::string& xyzfile, const std::vector<int>& atoms) {
    std::ifstream in(xyzfile);
    if (!in) return "no .xyz file written";
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string::npos) lines.pop_back();
    size_t first = 0;
    std::istringstream head(lines.empty() ? std::string() : lines[0]);
    int count = -1;
    std::string rest;
    if ((head >> count) && !(head >> rest)) {
        if (count != int(atoms.size()))
            return ".xyz says " + std::to_string(count) + " atoms, the dump " + std::to_string(atoms.size());
        first = 2;
    }
    const size_t have = lines.size() > first ? lines.size() - first : 0;
    if (have != atoms.size())
        return ".xyz has " + std::to_string(have) + " atom lines, the dump " + std::to_string(atoms.size()) + " atoms";
    for (size_t i = 0; i < atoms.size(); ++i) {
        std::istringstream row(lines[first + i]);
        std::string symbol;
        double x, y, z;
        if (!(row >> symbol >> x >> y >> z)) return ".xyz atom line " + std::to_string(i + 1) + " is not \"symbol x y z\"";
        const int e = atoms[i];
        if (e > 0 && e < int(std::size(kSymbols)) && strcasecmp(symbol.c_str(), kSymbols[e]) != 0)
            return ".xyz atom " + std::to_string(i + 1) + " is " + symbol + ", the dump says " + kSymbols[e];
    }
    return {};
}

bool SanitizerReport(const std::string& err) {
    return err.find("ERROR: AddressSanitizer") != std::string::npos ||
           err.find("ERROR: LeakSanitizer") != std::string::npos ||
           err.find("runtime error:") != std::string::npos;
}

pid_t Launch(const Options& o, const Item& item, std::vector<std::string> args, const std::string& outfile,
             const std::string& errfile) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // child
    const int out = open(outfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0) _exit(125);
    dup2(out, 1);
    dup2(err, 2);
    const int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, 0);
    // The program keeps options and recent files: not in the user's folders.
    setenv("XDG_CONFIG_HOME", (o.tmpdir + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (o.tmpdir + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (o.tmpdir + "/cache").c_str(), 1);
    rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
    const rlim_t cpu = rlim_t(item.timelimit) + 5;
    rlimit cpulim{cpu, cpu + 5};
    setrlimit(RLIMIT_CPU, &cpulim);
    if (o.aslimit) {
        // The address space holds code and libraries besides the data.
        const rlim_t as = rlim_t(item.memlimitkb + 1024 * 1024) * 1024;
        rlimit aslim{as, as};
        setrlimit(RLIMIT_AS, &aslim);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    std::perror("exec");
    _exit(126);
}

void Classify(Item& item, Running& r, int status, const rusage& ru) {
    item.peakkb = std::max(r.peakkb, long(ru.ru_maxrss));
    const std::string out = ReadSmall(r.outfile);
    const std::string err = ReadSmall(r.errfile, 64 * 1024);
    std::istringstream in(out);
    std::string line, loadmessage;
    while (std::getline(in, line)) {
        if (line.rfind("Kind: ", 0) == 0) item.kind = line.substr(6);
        else if (line.rfind("Jobs: ", 0) == 0) item.jobs = std::atoi(line.c_str() + 6);
        else if (line.rfind("Message: ", 0) == 0) loadmessage = line.substr(9);
        else if (line.rfind("  atoms ", 0) == 0) {
            item.atoms += std::atol(line.c_str() + 8);
            if (item.hasatoms) continue;
            item.hasatoms = true;
            const size_t colon = line.find(':');
            std::istringstream zs(colon == std::string::npos ? std::string() : line.substr(colon + 1));
            int z;
            while (zs >> z) item.firstatoms.push_back(z);
        }
        else if (line.rfind("    mesh ", 0) == 0) item.hasmesh = true;
        if (line.find("(can't read properly)") != std::string::npos) ++item.badjobs;
    }
    if (WIFSIGNALED(status)) {
        item.exitstatus = std::string("signal ") + std::to_string(WTERMSIG(status));
        const char* name = strsignal(WTERMSIG(status));
        if (r.killedtime) {
            item.outcome = Outcome::Hang;
            item.message = "no end after " + std::to_string(int(item.timelimit)) + " s";
        } else if (r.killedmem || item.peakkb > item.memlimitkb) {
            item.outcome = Outcome::BlowUp;
            item.message = "memory above " + std::to_string(item.memlimitkb / 1024) + " MB";
        } else if (WTERMSIG(status) == SIGXCPU) {
            item.outcome = Outcome::Hang;
            item.message = "processor time limit";
        } else {
            item.outcome = Outcome::Crash;
            item.message = SanitizerReport(err) ? FirstErrorLine(err) : std::string(name ? name : "signal");
        }
        return;
    }
    const int code = WEXITSTATUS(status);
    item.exitstatus = "exit " + std::to_string(code);
    if (SanitizerReport(err)) {
        item.outcome = Outcome::Crash;
        item.message = FirstErrorLine(err);
    } else if (code == 4 || item.peakkb > item.memlimitkb) {
        item.outcome = Outcome::BlowUp;
        item.message = code == 4 ? "out of memory" : "memory above " + std::to_string(item.memlimitkb / 1024) + " MB";
    } else if (code == 3) {
        item.outcome = Outcome::QvdDiffers;
        item.message = FirstErrorLine(err);
    } else if (code == 0) {
        if (item.jobs > 0 && item.atoms == 0 && !item.hasmesh) {
            // An empty picture needs a word why.
            item.outcome = loadmessage.empty() ? Outcome::SilentEmpty : Outcome::Empty;
            item.message = loadmessage.empty() ? "no atoms in " + std::to_string(item.jobs) + " job(s)" : loadmessage;
        } else if (item.jobs > 0) {
            item.outcome = Outcome::Read;
            if (item.badjobs > 0) item.message = std::to_string(item.badjobs) + " job(s) can't read properly";
        } else {
            // No jobs and no word why is as silent as jobs without atoms.
            item.outcome = loadmessage.empty() ? Outcome::SilentEmpty : Outcome::ClearError;
            item.message = loadmessage.empty() ? "no jobs and no message" : loadmessage;
        }
    } else if (code == 1) {
        item.outcome = Outcome::ClearError;
        item.message = FirstErrorLine(err);
    } else {
        item.outcome = Outcome::Crash;
        item.message = "unexpected " + item.exitstatus + ": " + FirstErrorLine(err);
    }
    item.message = OneLine(item.message);
}

// The conversion's outcome replaces a read only when it is wrong.
void ClassifyConversion(Item& item, Running& r, int status, const rusage& ru) {
    item.peakkb = std::max(item.peakkb, std::max(r.peakkb, long(ru.ru_maxrss)));
    const std::string err = ReadSmall(r.errfile, 64 * 1024);
    std::string what;
    if (r.killedtime) {
        item.outcome = Outcome::Hang;
        what = "no end after " + std::to_string(int(item.timelimit)) + " s";
    } else if (r.killedmem) {
        item.outcome = Outcome::BlowUp;
        what = "memory above " + std::to_string(item.memlimitkb / 1024) + " MB";
    } else if (WIFSIGNALED(status) || SanitizerReport(err)) {
        item.outcome = Outcome::Crash;
        what = SanitizerReport(err) ? FirstErrorLine(err) : std::string(strsignal(WTERMSIG(status)));
    } else if (WEXITSTATUS(status) != 0) {
        item.outcome = Outcome::ConvertWrong;
        what = "exit " + std::to_string(WEXITSTATUS(status)) + ": " + FirstErrorLine(err);
    } else {
        what = CompareXyz(r.xyzfile, item.firstatoms);
        if (!what.empty()) item.outcome = Outcome::ConvertWrong;
    }
    if (item.outcome != Outcome::Read) item.message = OneLine("conversion: " + what);
}

void Sweep(Options& o, std::vector<Item>& items) {
    const fs::path tmp = fs::temp_directory_path() / ("qvsweep-" + std::to_string(getpid()));
    fs::create_directories(tmp);
    o.tmpdir = tmp.string();
    // Largest files first, so one big file does not finish last on its own.
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return items[a].size > items[b].size; });
    std::vector<Running> running;
    size_t next = 0, slot = 0;
    while (next < order.size() || !running.empty()) {
        while (next < order.size() && int(running.size()) < o.jobs) {
            Item& item = items[order[next]];
            Running r;
            r.index = order[next++];
            r.outfile = (tmp / ("out" + std::to_string(slot))).string();
            r.errfile = (tmp / ("err" + std::to_string(slot))).string();
            ++slot;
            r.start = std::chrono::steady_clock::now();
            r.pid = Launch(o, item, {o.dump, "--check-qvd", item.path.string()}, r.outfile, r.errfile);
            if (r.pid < 0) {
                std::perror("fork");
                std::exit(2);
            }
            running.push_back(r);
        }
        bool finished = false;
        for (size_t k = 0; k < running.size();) {
            Running& r = running[k];
            Item& item = items[r.index];
            int status = 0;
            rusage ru{};
            const pid_t w = wait4(r.pid, &status, WNOHANG, &ru);
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - r.start).count();
            if (w == r.pid) {
                item.wall += elapsed;
                std::error_code ec;
                if (r.stage == 0) {
                    Classify(item, r, status, ru);
                    if (!o.convert.empty() && item.outcome == Outcome::Read && !item.firstatoms.empty()) {
                        // The same slot converts the file next.
                        r.stage = 1;
                        r.xyzfile = r.outfile + ".xyz";
                        fs::remove(r.xyzfile, ec);
                        r.killedtime = r.killedmem = false;
                        r.peakkb = 0;
                        r.start = std::chrono::steady_clock::now();
                        r.pid = Launch(o, item, {o.convert, "-c", item.path.string(), r.xyzfile}, r.outfile,
                                       r.errfile);
                        if (r.pid < 0) {
                            std::perror("fork");
                            std::exit(2);
                        }
                        ++k;
                        continue;
                    }
                } else {
                    ClassifyConversion(item, r, status, ru);
                    fs::remove(r.xyzfile, ec);
                }
                fs::remove(r.outfile, ec);
                fs::remove(r.errfile, ec);
                running.erase(running.begin() + long(k));
                finished = true;
                continue;
            }
            r.peakkb = std::max(r.peakkb, RssKb(r.pid));
            if (!r.killedtime && !r.killedmem) {
                if (elapsed > item.timelimit) {
                    r.killedtime = true;
                    kill(r.pid, SIGKILL);
                } else if (r.peakkb > item.memlimitkb) {
                    r.killedmem = true;
                    kill(r.pid, SIGKILL);
                }
            }
            ++k;
        }
        if (!finished) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::error_code ec;
    fs::remove_all(tmp, ec);
}

int Usage() {
    std::cerr << "usage: qvsweep --dump PATH [--convert PROGRAM] [--out FILE]\n"
                 "               [--baseline FILE | --write-baseline FILE] [-j N] [--slow F] [--no-as-limit]\n"
                 "               [--time-base S] [--time-per-mb S] [--mem-base MB] [--mem-factor F] FOLDER\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    o.jobs = int(std::max(1u, std::min(4u, std::thread::hardware_concurrency())));
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) std::exit(Usage());
            return argv[++i];
        };
        if (a == "--dump") o.dump = value();
        else if (a == "--convert") o.convert = value();
        else if (a == "--out") o.out = value();
        else if (a == "--baseline") o.baseline = value();
        else if (a == "--write-baseline") o.writebaseline = value();
        else if (a == "-j") o.jobs = std::max(1, std::atoi(value().c_str()));
        else if (a == "--slow") o.slow = std::atof(value().c_str());
        else if (a == "--no-as-limit") o.aslimit = false;
        else if (a == "--time-base") o.timebase = std::atof(value().c_str());
        else if (a == "--time-per-mb") o.timepermb = std::atof(value().c_str());
        else if (a == "--mem-base") o.membase = std::atof(value().c_str());
        else if (a == "--mem-factor") o.memfactor = std::atof(value().c_str());
        else if (!a.empty() && a[0] == '-') return Usage();
        else o.folder = a;
    }
    if (const char* env = std::getenv("QV_SWEEP_JOBS")) o.jobs = std::max(1, std::atoi(env));
    if (const char* env = std::getenv("QV_TESTDATA_DIR"); env && *env) o.folder = env;
    if (const char* env = std::getenv("QV_CORPUS_DIR"); env && *env) {
        // Another folder: the baseline is the test data's.
        o.folder = env;
        if (!o.baseline.empty()) std::cout << "sweep of QV_CORPUS_DIR: not compared with the baseline\n";
        o.baseline.clear();
        o.writebaseline.clear();
    }
    if (o.dump.empty() || o.folder.empty()) return Usage();
    std::error_code ec;
    if (!fs::is_directory(o.folder, ec)) {
        const bool ci = qvtest::CiRun();
        const std::string line = std::string(ci ? "sweep FAILED" : "sweep skipped") + ": the test-data folder " +
                                 o.folder + " does not exist" +
                                 (ci ? " (CI is set: test data must be present)\n"
                                     : " (set QV_CORPUS_DIR to a folder of files)\n");
        std::cout << line;
        if (!o.out.empty()) std::ofstream(fs::path(o.out).replace_extension(".txt")) << line;
        return ci ? 1 : 77;
    }
    std::vector<Item> items;
    for (auto it = fs::recursive_directory_iterator(o.folder, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file(ec)) continue;
        Item item;
        item.path = it->path();
        item.size = it->file_size(ec);
        const double mb = double(item.size) / (1024.0 * 1024.0);
        item.timelimit = (o.timebase + o.timepermb * mb) * o.slow;
        item.memlimitkb = long((o.membase + o.memfactor * mb) * o.slow * 1024);
        items.push_back(std::move(item));
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.path < b.path; });
    const auto t0 = std::chrono::steady_clock::now();
    Sweep(o, items);
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    int counts[kOutcomes] = {};
    std::uintmax_t bytes = 0;
    for (const Item& it : items) {
        ++counts[int(it.outcome)];
        bytes += it.size;
    }
    if (!o.out.empty()) {
        std::ofstream tsv(o.out);
        tsv << "path\tsize\tkind\tjobs\tatoms\tbad_jobs\toutcome\texit\twall_s\tpeak_mb\tmessage\n";
        for (const Item& it : items) {
            char wall[32], peak[32];
            std::snprintf(wall, sizeof wall, "%.3f", it.wall);
            std::snprintf(peak, sizeof peak, "%.1f", double(it.peakkb) / 1024.0);
            tsv << fs::relative(it.path, o.folder, ec).string() << '\t' << it.size << '\t' << it.kind << '\t'
                << it.jobs << '\t' << it.atoms << '\t' << it.badjobs << '\t' << OutcomeName(it.outcome) << '\t' << it.exitstatus
                << '\t' << wall << '\t' << peak << '\t' << it.message << '\n';
        }
    }
    std::vector<qvsweep::BaselineRow> rows;
    for (const Item& it : items) {
        qvsweep::BaselineRow r;
        r.path = fs::relative(it.path, o.folder, ec).string();
        r.outcome = OutcomeName(it.outcome);
        r.jobs = it.jobs;
        r.atoms = it.atoms;
        r.kind = it.kind;
        r.words = qvsweep::MessageWords(it.message);
        rows.push_back(r);
    }
    qvsweep::BaselineReport diff;
    std::string baselinestate;
    if (!o.writebaseline.empty()) {
        if (!qvsweep::WriteBaseline(o.writebaseline, rows)) {
            std::cerr << "cannot write the baseline " << o.writebaseline << "\n";
            return 2;
        }
        baselinestate = "; baseline written";
    } else if (!o.baseline.empty()) {
        std::map<std::string, qvsweep::BaselineRow> baseline;
        std::string error;
        if (!qvsweep::LoadBaseline(o.baseline, baseline, error)) {
            std::cerr << error << "\n";
            return 2;
        }
        diff = qvsweep::CompareWithBaseline(baseline, rows, [](const std::string& outcome) {
            return outcome != "read" && outcome != "clear-error" && outcome != "empty";
        });
        baselinestate = "; against the baseline " + std::to_string(diff.worse.size()) + " worse, " +
                        std::to_string(diff.better.size()) + " better, " + std::to_string(diff.changed.size()) +
                        " changed, " + std::to_string(diff.added.size()) + " new, " +
                        std::to_string(diff.missing.size()) + " missing";
    }
    std::string report;
    auto say = [&](const char* fmt, auto... args) {
        char buf[2048];
        std::snprintf(buf, sizeof buf, fmt, args...);
        report += buf;
        std::fputs(buf, stdout);
    };
    say("sweep: %zu files (%.1f MB), %d read, %d clear errors, %d empty, %d silent empty, %d crashes, %d hangs, "
        "%d blow-ups, %d qvd round trips differ, %d conversions wrong%s; %.1f s with -j %d\n",
        items.size(), double(bytes) / (1024.0 * 1024.0), counts[int(Outcome::Read)], counts[int(Outcome::ClearError)],
        counts[int(Outcome::Empty)], counts[int(Outcome::SilentEmpty)], counts[int(Outcome::Crash)],
        counts[int(Outcome::Hang)],
        counts[int(Outcome::BlowUp)], counts[int(Outcome::QvdDiffers)], counts[int(Outcome::ConvertWrong)],
        baselinestate.c_str(), total, o.jobs);
    if (!o.out.empty()) say("table: %s\n", o.out.c_str());
    if (!o.writebaseline.empty()) say("baseline: %s\n", o.writebaseline.c_str());
    auto show = [&](const Item& it) {
        say("  %-13s %8.2f s %8.1f MB  %s  %s\n", OutcomeName(it.outcome), it.wall,
                    double(it.peakkb) / 1024.0, fs::relative(it.path, o.folder, ec).string().c_str(),
                    it.message.c_str());
    };
    bool failed = false;
    for (const Item& it : items)
        if (IsFailure(it.outcome)) {
            if (!failed) say("failures:\n");
            failed = true;
            show(it);
        }
    auto list = [&](const char* title, const std::vector<std::string>& lines) {
        if (!lines.empty()) say("%s\n", title);
        for (const std::string& l : lines) say("  %s\n", l.c_str());
    };
    list("worse than the baseline (a file that read now reads other counts or does not read):", diff.worse);
    list("missing: files of the baseline no longer in the folder:", diff.missing);
    list("better than the baseline (rewrite it to keep them):", diff.better);
    list("changed kind or message (rewrite the baseline to record them):", diff.changed);
    list("new files, not in the baseline (rewrite it to record them):", diff.added);
    // The slowest files for their size and the largest memory users.
    std::vector<const Item*> worst;
    for (const Item& it : items) worst.push_back(&it);
    std::sort(worst.begin(), worst.end(), [](const Item* a, const Item* b) {
        return a->wall / (1.0 + double(a->size) / 1048576.0) > b->wall / (1.0 + double(b->size) / 1048576.0);
    });
    say("slowest for their size:\n");
    for (size_t i = 0; i < worst.size() && i < 5; ++i) show(*worst[i]);
    std::sort(worst.begin(), worst.end(), [](const Item* a, const Item* b) { return a->peakkb > b->peakkb; });
    say("most memory:\n");
    for (size_t i = 0; i < worst.size() && i < 3; ++i) show(*worst[i]);
    // The report beside the table, so a passing run can still show its summary.
    if (!o.out.empty()) std::ofstream(fs::path(o.out).replace_extension(".txt")) << report;
    return failed || diff.Fails() ? 1 : 0;
}
