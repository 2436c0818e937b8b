#pragma once
// General helpers: tolerances, angles, the stop flag, build number, the
// assertion handler, file and folder helpers and the square-root constants.
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// The program's exception: carries the English message shown to the user.
class EQuorvantaError : public std::runtime_error {
public:
    explicit EQuorvantaError(const std::string& message) : std::runtime_error(message) {}
};

// Progress callbacks: the argument is the fraction done (0..1); true means stop now.
using TPercentOutProc = std::function<bool(double)>;
using TSimpleOutProc = std::function<bool()>;


// A character range of one line of a text: linenum is 0-based, beg and last
// are 1-based and inclusive.
struct TTextLine {
    int linenum = 0;
    std::uint16_t beg = 0;
    std::uint16_t last = 0;
};

// Set once when the program is closing; never reset. Long operations stop while it is set.
extern bool FProgramStopped;

// Build number and its full text with the suffix letter.
constexpr int QuorvantaBuildNumber = 816;
extern std::string QuorvantaVerNumAdd; // "a"
std::string GetQuorvantaFullVerNum();   // "816a"

// Shared targets for out-arguments the caller does not want.
extern int UnusedInteger;
extern double UnusedDouble;
extern bool UnusedBoolean;
extern std::string UnusedString;

// Angle factors.
constexpr double CRadToDegCoef = 57.29577951308232;
constexpr double CDegToRadCoef = 0.017453292519943295;

// Tolerances and numbers.
bool Equal(double value1, double value2);
bool Equal(long double value1, long double value2);
// A divisor kept away from zero: values within 1e-10 of it become +-1e-10 (NaN gives 1e-10).
inline double Safe(double value) { return std::fabs(value) >= 1e-10 ? value : (value < 0 ? -1e-10 : 1e-10); }
inline long double Safe(long double value) { return std::fabs(value) >= 1e-10L ? value : (value < 0 ? -1e-10L : 1e-10L); }
inline double Safe(int value) { return Safe(static_cast<double>(value)); }
inline bool Equal(int value1, int value2) { return value1 == value2; }
double SafeSqrt(double value);
double SafeFrac(double x);
int Sgn(double val);
int truncdown(double value);
int truncup(double value);
void GetInterval(const double* values, int count, double perc, double& min, double& max);
int FloatToIntWithRegistry(double val, bool hireg);
double IntToFloatWithRegistry(int lo, int hi);
int GetIntRandom(int valuescount);
int RandomInteger(int ValsCount);

// Angles in radians; the standard range is (-pi, pi].
double MyArctan(double y, double x);
void SetAngleStandard(double& ang);
double StandardAngle(double val);
double AngleDiff(double ang1, double ang2);
double MidAngle(double ang1, double ang2);
bool AngleInRange(double ang1, double ang2, double ang);

// Small utilities.
void SwapInteger(int& a, int& b);
void SwapDouble(double& a, double& b);
void SwapStrings(std::string& a, std::string& b);
void SwapPointers(void*& a, void*& b);
void Sort2intUp(int& val1, int& val2);
template <class T>
void FreeObject(T*& obj) {
    delete obj;
    obj = nullptr;
}
void STBeep();
inline void nop() {}
inline void DBNop() {}

// Files and folders. Paths use "/"; a trailing "\" or "/" of a folder is dropped.
// Size of the first file matching the name (which may hold "*" and "?"); -1 when none.
std::int64_t GetFileSize(const std::string& aFilename);
bool FileIsInUnicodeFormat(const std::string& filename); // raises EQuorvantaError when it cannot be opened
std::string GetFileSizeName(std::int64_t fsize);
// True when name matches a file mask with "*" and "?" (case-insensitive; "*.*" matches every name).
bool MatchesFileMask(const std::string& name, const std::string& mask);
// Full names of the files of dir matching filter; with recurse the files of
// subfolders come first. checkfunc (may be empty) gets the bare name.
std::vector<std::string> GetFilesInDirWithChekcFunc(const std::string& dir, const std::string& filter, bool recurse,
                                                    const std::function<bool(const std::string&)>& checkfunc);
std::vector<std::string> GetFilesInDir(const std::string& dir, const std::string& filter, bool recurse);
void DeleteAllFilesFromDir(const std::string& dir, bool recurse);
std::string GetProgFragTmpFileName();
// Arguments after the program name, recorded by main().
void SetCommandLineArgs(const std::vector<std::string>& args);
std::string CommandLineFile();
void CopyStringToClipboard(const std::string& str);

// Window placement, computed from the screen and window sizes; the windows apply them.
struct TFormPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
TFormPlace AlignFormPlace(int screenWidth, int screenHeight, int width, int height);
TFormPlace AlignFormPlace(int screenWidth, int screenHeight, int width, int height, double kx, double ky);
TFormPlace AlignResizeFormPlace(int screenWidth, int screenHeight, int width, int height, double ksize, int minwidth);

// Waits sleeptimems milliseconds on the clock while the event loop runs (once at least).
void SafeSleep(int sleeptimems);

// Failed internal consistency check: reports "Algorithm assert error: ..." and returns.
void MyAssertProc(const std::string& Message, const std::string& Filename, int LineNumber);
#define QV_ASSERT(cond, msg)                                   \
    do {                                                       \
        if (!(cond)) ::MyAssertProc((msg), __FILE__, __LINE__); \
    } while (0)

// Square-root constants for the orbital normalisation; each combination is
// formed from the stored values it names.
inline const double csqrt2 = std::sqrt(2.0);
inline const double csqrt3 = std::sqrt(3.0);
inline const double csqrt5 = std::sqrt(5.0);
inline const double csqrt7 = std::sqrt(7.0);
inline const double csqrt9 = std::sqrt(9.0);
inline const double csqrt10 = std::sqrt(10.0);
inline const double csqrt15 = std::sqrt(15.0);
inline const double chsqrt3 = csqrt3 / 2;
inline const double chsqrt5 = csqrt5 / 2;
inline const double cr3 = csqrt3 / 2;
inline const double csqrt3_5 = csqrt3 * csqrt5;
inline const double csqrt5_7 = csqrt5 * csqrt7;
inline const double csqrt7_9 = csqrt7 * csqrt9;
inline const double csqrt5_7d3 = csqrt5 * csqrt7 / csqrt3;
inline const double csqrt7_9d3 = csqrt7 * csqrt9 / csqrt3;
inline const double csqrt5_7_9d3 = csqrt5 * csqrt7 * csqrt9 / csqrt3;
inline const double csqrt17a5 = std::sqrt(17.5);
inline const double csqrt31a5 = std::sqrt(31.5);
inline const double csqrt5d8 = csqrt5 / std::sqrt(8.0);
inline const double csqrt3d8 = csqrt3 / std::sqrt(8.0);
inline const double cr6 = 1 / csqrt5;
inline const double cr5 = 4 * cr6;
inline const double cr7 = 3 * cr6;
inline const double cr2 = 1.5 * cr6;
inline const double csqrt3_5d4 = csqrt3_5 / 2;
inline const double csqrt5_7d8 = csqrt5 * csqrt7 / std::sqrt(8.0);
inline const double csqrt5_7d4 = csqrt5 * csqrt7 / 2;
