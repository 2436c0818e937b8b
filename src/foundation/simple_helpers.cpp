/*
 * General helpers used across the program: number and angle arithmetic, file lookup by mask,
 * window placement and small wrappers over the platform services. Most are independent functions.
 * The angle functions all build on SetAngleStandard, and the file listings build on ListFolder and
 * MatchesFileMask. Shared state is limited to a few globals and the stored command line, which
 * SetCommandLineArgs must fill before CommandLineFile can return a name.
 */
#include "foundation/simple_helpers.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <system_error>

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "platform/random.h"

bool FProgramStopped = false;
std::string QuorvantaVerNumAdd = "a";


int UnusedInteger = 0;
double UnusedDouble = 0;
bool UnusedBoolean = false;
std::string UnusedString;

std::string GetQuorvantaFullVerNum() { return std::to_string(QuorvantaBuildNumber) + QuorvantaVerNumAdd; }

// ---- Tolerances and numbers

bool Equal(double value1, double value2) { return std::fabs(value1 - value2) <= 1e-10; }
bool Equal(long double value1, long double value2) { return std::fabs(value1 - value2) <= 1e-10L; }

// Zero and negative values give 0, so a value that rounding pushed just below zero does not turn
// into NaN.
double SafeSqrt(double value) { return value <= 0 ? 0.0 : std::sqrt(value); }

double SafeFrac(double x) {
    double r = x - std::floor(x);
    // x - floor(x) rounds to 1.0 for tiny negative x.
    return r >= 1.0 ? 0.0 : r;
}

// Zero counts as positive: the result is never 0.
int Sgn(double val) { return val < 0 ? -1 : 1; }
namespace simplefuncs_detail {
// floor of the value as an Integer, held inside the Integer range (NaN gives 0).
int FloorToInt(double value) {
    double f = std::floor(value);
    // Only NaN differs from itself.
    if (!(f == f)) return 0;
    // Converting a double outside the int range is undefined in C++, so both ends are held before
    // the cast.
    if (f >= 2147483647.0) return 2147483647;
    if (f <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(f);
}
} // namespace simplefuncs_detail

int truncdown(double value) { return simplefuncs_detail::FloorToInt(value); }
int truncup(double value) {
    // The result lies above the value even for whole numbers: 2.3 and 2.0 both give 3. The largest
    // int is returned as it is, since adding 1 would overflow.
    int f = simplefuncs_detail::FloorToInt(value);
    return f == 2147483647 ? f : f + 1;
}

// perc has no effect. An empty array leaves min at 1e9 and max at -1e9. Otherwise min is raised to
// at least -1 and max lowered to at most 1: values -3 and 0.5 give -1 and 0.5. NaN entries fail
// both comparisons and are passed over.
void GetInterval(const double* values, int count, double /*perc*/, double& min, double& max) {
    min = 1e9;
    max = -1e9;
    for (int i = 0; i < count; ++i) {
        min = std::min(min, values[i]);
        max = std::max(max, values[i]);
    }
    if (count > 0) {
        min = std::max(min, -1.0);
        max = std::min(max, 1.0);
    }
}

// Returns one 32-bit half of the double's bit pattern, not a converted number: 1.0 gives
// 1072693248 for the high half and 0 for the low one. IntToFloatWithRegistry joins the halves
// again.
int FloatToIntWithRegistry(double val, bool hireg) {
    std::uint64_t bits;
    std::memcpy(&bits, &val, sizeof bits);
    return static_cast<int>(static_cast<std::uint32_t>(hireg ? bits >> 32 : bits));
}

double IntToFloatWithRegistry(int lo, int hi) {
    // The casts to unsigned stop a negative lo from extending its sign over the high half.
    std::uint64_t bits = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(hi)) << 32) |
                         static_cast<std::uint32_t>(lo);
    double r;
    std::memcpy(&r, &bits, sizeof r);
    return r;
}

int GetIntRandom(int valuescount) {
    if (valuescount <= 0) return 0;
    for (;;) {
        int r = static_cast<int>(std::floor(qv::GetRandom().Next() * valuescount));
        // If the product rounds up to valuescount itself, a new number is drawn, so the result
        // stays below the count.
        if (r < valuescount) return r;
    }
}

int RandomInteger(int ValsCount) { return GetIntRandom(ValsCount); }

// ---- Angles

double MyArctan(double y, double x) { return std::atan2(y, x); }

// Brings the angle into the range above -pi up to and including pi, so -pi becomes pi.
void SetAngleStandard(double& ang) {
    constexpr double pi = std::numbers::pi;
    // Subtracting turns from an infinite value changes nothing, so the loops below would not end.
    if (!std::isfinite(ang)) return;
    // Takes off whole turns at once; for large angles the loops would need very many steps, or
    // make no progress once 2 pi is lost in rounding.
    if (std::fabs(ang) > 1e6) ang = std::remainder(ang, 2 * pi);
    while (ang > pi) ang -= 2 * pi;
    while (ang <= -pi) ang += 2 * pi;
}

double StandardAngle(double val) {
    SetAngleStandard(val);
    return val;
}

// Signed shorter way from ang1 to ang2: from 3 to -3 it is about 0.283, across pi, and not -6.
double AngleDiff(double ang1, double ang2) { return StandardAngle(ang2 - ang1); }

// Halfway along the shorter arc. The result is not brought back into the standard range: 3.1 and
// -3 give about 3.19.
double MidAngle(double ang1, double ang2) { return ang1 + AngleDiff(ang1, ang2) / 2; }

// Tests whether ang lies strictly inside the shorter arc between the two angles, whichever is
// given first. For 3 and -3, ang2 becomes about 3.283, so 3.1 is inside and 0 is not.
bool AngleInRange(double ang1, double ang2, double ang) {
    constexpr double pi2 = 2 * std::numbers::pi;
    if (!std::isfinite(ang1) || !std::isfinite(ang2) || !std::isfinite(ang)) return false;
    // After the swap, ang2 is reached from ang1 by turning in the positive direction.
    if (AngleDiff(ang1, ang2) < 0) std::swap(ang1, ang2);
    // Bring both into one turn above ang1 first so the loops stay short.
    ang2 = ang1 + (ang2 - ang1) - pi2 * std::floor((ang2 - ang1) / pi2);
    ang = ang1 + (ang - ang1) - pi2 * std::floor((ang - ang1) / pi2);
    while (ang2 < ang1) ang2 += pi2;
    while (ang < ang1) ang += pi2;
    return ang1 < ang && ang < ang2;
}

// ---- Small utilities

void SwapInteger(int& a, int& b) { std::swap(a, b); }
void SwapDouble(double& a, double& b) { std::swap(a, b); }
void SwapStrings(std::string& a, std::string& b) { std::swap(a, b); }
void SwapPointers(void*& a, void*& b) { std::swap(a, b); }
void Sort2intUp(int& val1, int& val2) {
    if (val2 < val1) std::swap(val1, val2);
}
void STBeep() { qv::GetNotifier().Beep(); }

// ---- Files and folders

namespace simplefuncs_detail {

std::string StripTrailingSeparator(std::string dir) {
    if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
    return dir;
}

// Compares byte by byte without regard to case; '?' stands for one byte and '*' for any run, also
// an empty one. One backtrack point is enough, because a later '*' can absorb whatever an earlier
// one would have taken.
bool MaskMatch(const char* n, const char* m) {
    // Iterative wildcard match with one backtrack point for '*'.
    const char* starM = nullptr;
    const char* starN = nullptr;
    while (*n) {
        if (*m == '*') {
            // The star first matches nothing; the positions are kept so that it can be widened
            // later.
            starM = ++m;
            starN = n;
        } else if (*m == '?' ||
                   (*m && std::tolower(static_cast<unsigned char>(*m)) == std::tolower(static_cast<unsigned char>(*n)))) {
            ++m;
            ++n;
        } else if (starM) {
            // Mismatch after a star: let it take one more byte and retry. With "*.xyz" and
            // "a.log.xyz" the first dot matches, 'l' fails against 'x', and the search moves on to
            // the second dot.
            m = starM;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (*m == '*') ++m;
    // The name is used up, so what remains of the mask may only have been stars.
    return *m == 0;
}

void ListFolder(const std::string& d, const std::string& filter, bool recurse,
                const std::function<bool(const std::string&)>& checkfunc, std::vector<std::string>& out) {
    namespace fs = std::filesystem;
    // Errors are not reported: a folder that cannot be opened adds nothing, and one that fails
    // midway adds the entries read so far.
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(d, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    if (recurse)
        for (const auto& e : entries) {
            std::error_code e2;
            // Linked folders are not entered, so a link to a parent folder cannot cause endless
            // recursion. Files from subfolders come before the folder's own files.
            if (e.is_directory(e2) && !e.is_symlink(e2)) ListFolder(d + "/" + e.path().filename().string(), filter, true, checkfunc, out);
        }
    for (const auto& e : entries) {
        std::error_code e2;
        if (e.is_directory(e2)) continue;
        std::string name = e.path().filename().string();
        if (!MatchesFileMask(name, filter)) continue;
        // checkfunc gets the bare name, while the list gets the name with its folder.
        if (checkfunc && !checkfunc(name)) continue;
        out.push_back(d + "/" + name);
    }
}

} // namespace simplefuncs_detail

// Returns -1 for a missing file, a folder or a read error. The last part of the path may be a
// mask, and then the size of the first match by path order is returned.
std::int64_t GetFileSize(const std::string& aFilename) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(aFilename);
    const std::string name = p.filename().string();
    if (name.find_first_of("*?") != std::string::npos) {
        fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
        std::vector<fs::path> matches;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            // A separate error code, because ec is the loop's end condition and trouble with one
            // entry must not end the search.
            std::error_code e2;
            if (!it->is_directory(e2) && MatchesFileMask(it->path().filename().string(), name))
                matches.push_back(it->path());
        }
        if (matches.empty()) return -1;
        p = *std::min_element(matches.begin(), matches.end());
    }
    if (!fs::exists(p, ec) || fs::is_directory(p, ec)) return -1;
    auto size = fs::file_size(p, ec);
    return ec ? -1 : static_cast<std::int64_t>(size);
}

bool FileIsInUnicodeFormat(const std::string& filename) {
    std::ifstream f(filename, std::ios::binary);
    // The folder check is needed because opening a folder for reading can succeed on some systems.
    if (!f || std::filesystem::is_directory(filename)) throw EQuorvantaError("Cannot open file \"" + filename + "\".");
    unsigned char b[2] = {0, 0};
    f.read(reinterpret_cast<char*>(b), 2);
    // FF FE is the byte order mark of little-endian UTF-16. The count check rejects files shorter
    // than two bytes.
    return f.gcount() == 2 && b[0] == 0xFF && b[1] == 0xFE;
}

// Units are powers of 1000 and the division drops the remainder: 1999 gives "1KB".
std::string GetFileSizeName(std::int64_t fsize) {
    if (fsize < 1000) return std::to_string(fsize) + "B";
    if (fsize < 1000000) return std::to_string(fsize / 1000) + "KB";
    if (fsize < 1000000000) return std::to_string(fsize / 1000000) + "MB";
    if (fsize < 1000000000000LL) return std::to_string(fsize / 1000000000) + "GB";
    return std::to_string(fsize / 1000000000000LL) + "TB";
}

bool MatchesFileMask(const std::string& name, const std::string& mask) {
    // "*.*" has to be handled apart, since the matcher would demand a dot and miss names such as
    // "README".
    if (mask == "*.*" || mask == "*") return true;
    return simplefuncs_detail::MaskMatch(name.c_str(), mask.c_str());
}

std::vector<std::string> GetFilesInDirWithChekcFunc(const std::string& dir, const std::string& filter, bool recurse,
                                                    const std::function<bool(const std::string&)>& checkfunc) {
    std::vector<std::string> out;
    if (dir.empty()) return out;
    simplefuncs_detail::ListFolder(simplefuncs_detail::StripTrailingSeparator(dir), filter, recurse, checkfunc, out);
    return out;
}

std::vector<std::string> GetFilesInDir(const std::string& dir, const std::string& filter, bool recurse) {
    return GetFilesInDirWithChekcFunc(dir, filter, recurse, nullptr);
}

// Removes files only; the folders stay. A file that cannot be removed is skipped and the rest are
// still tried.
void DeleteAllFilesFromDir(const std::string& dir, bool recurse) {
    for (const auto& f : GetFilesInDir(dir, "*.*", recurse)) {
        std::error_code ec;
        std::filesystem::remove(f, ec);
    }
}

// The name is fixed, so each call returns the same path and a later fragment overwrites an earlier
// one. Failure to create the folder goes unreported here and shows up when the file is opened.
std::string GetProgFragTmpFileName() {
    std::error_code ec;
    auto dir = qv::Paths::CacheDir() / "temp";
    std::filesystem::create_directories(dir, ec);
    return (dir / "molfragment.xyz").string();
}

namespace simplefuncs_detail {
std::vector<std::string>& CommandLineArgs() {
    // A local static is built on first use, so it is ready even when called during the start-up of
    // other globals.
    static std::vector<std::string> args;
    return args;
}
} // namespace simplefuncs_detail

void SetCommandLineArgs(const std::vector<std::string>& args) { simplefuncs_detail::CommandLineArgs() = args; }

std::string CommandLineFile() {
    const auto& a = simplefuncs_detail::CommandLineArgs();
    return a.empty() ? std::string() : a.front();
}

void CopyStringToClipboard(const std::string& str) { qv::GetClipboard().SetText(str); }

// ---- Window placement

namespace simplefuncs_detail {
// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
void ClampTop(TFormPlace& p) {
    // Centring a form of height 800 on a screen of 600 gives top -100, which becomes -5; the left
    // side has no such limit.
    if (p.top < -5) p.top = -5;
}
} // namespace simplefuncs_detail

TFormPlace AlignFormPlace(int screenWidth, int screenHeight, int width, int height) {
    TFormPlace p{(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
    simplefuncs_detail::ClampTop(p);
    return p;
}

// kx and ky shift the form from the centre: -1 puts it at the left or top edge, 0 in the middle, 1
// at the right or bottom edge. With screen width 1000, width 400 and kx 0.5, left is 300 + 150 =
// 450.
TFormPlace AlignFormPlace(int screenWidth, int screenHeight, int width, int height, double kx, double ky) {
    using simplefuncs_detail::RoundEven;
    double ws = screenWidth, hs = screenHeight, w = width, h = height;
    TFormPlace p{RoundEven(ws / 2 - w / 2 + (ws - w) * kx / 2), RoundEven(hs / 2 - h / 2 + (hs - h) * ky / 2), width,
                 height};
    simplefuncs_detail::ClampTop(p);
    return p;
}

TFormPlace AlignResizeFormPlace(int screenWidth, int screenHeight, int width, int height, double ksize, int minwidth) {
    using simplefuncs_detail::RoundEven;
    // Height per width, kept through the resize; a form without width counts as square.
    double r = width > 0 ? static_cast<double>(height) / width : 1.0;
    int nw, nh;
    // Compares the two aspect ratios by cross products, which avoids dividing. Whichever side
    // would reach the screen's edge first gets the share ksize: a 400 x 200 form on a 1000 x 800
    // screen with ksize 0.5 becomes 500 x 250.
    if (static_cast<double>(screenWidth) * height < static_cast<double>(screenHeight) * width) {
        nw = RoundEven(ksize * screenWidth);
        nh = RoundEven(r * ksize * screenWidth);
    } else {
        nh = RoundEven(ksize * screenHeight);
        nw = r > 0 ? RoundEven(ksize * screenHeight / r) : RoundEven(ksize * screenWidth);
    }
    // The minimum width wins over ksize, and the height follows to keep the proportions.
    if (nw < minwidth) {
        nw = minwidth;
        nh = RoundEven(r * minwidth);
    }
    return AlignFormPlace(screenWidth, screenHeight, nw, nh);
}

// Waits while messages go on being processed. They are handled at least once, even for a time of
// 0, and a slow handler can stretch the wait. Termination of the program ends it early.
void SafeSleep(int sleeptimems) {
    auto& clock = qv::GetClock();
    std::int64_t start = clock.Milliseconds();
    auto& pump = qv::GetEventPump();
    do {
        pump.ProcessMessages();
        if (pump.Terminating()) break;
    } while (clock.Milliseconds() - start < sleeptimems);
}

// ---- Assertions

void MyAssertProc(const std::string& Message, const std::string& Filename, int LineNumber) {
    qv::GetNotifier().ReportAssertion("Algorithm assert error: " + Message + " " + Filename + ", line " +
                                      std::to_string(LineNumber));
}
