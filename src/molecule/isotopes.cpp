/*
 * Fills the global isotope table and answers questions about one element's isotopes. The text
 * comes from the standard file, a given file or the table built into the program, is split into
 * lines and goes through one parser, which replaces the global table only once the whole text has
 * passed its checks. Code that reads the table should call EnsureIsotopesDataLoaded first, which
 * loads it if it is still empty.
 */
#include "molecule/isotopes.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include "foundation/simple_helpers.h"
#include "foundation/text_basic.h"
#include "molecule/builtin_data.h"
#include "platform/notifier.h"
#include "platform/paths.h"

TAllIsotopesData IsotopesData{};
TIsotopesDataSource IsotopesDataSource;

// The weighted mean needs no division, because the parser accepts an element only if its
// abundances add up to 1.
double TIsotopeData::AverMass() const {
    double s = 0;
    for (int i = 0; i < IsotopesCount && i < int(Isotopes.size()); ++i) s += Isotopes[i].mass * Isotopes[i].percent;
    return s;
}

// A tie goes to the lower index. An element without isotopes also gives 0, so check IsotopesCount
// before using the index, as MainIsotopeMass does.
int TIsotopeData::MainIsotopeInd() const {
    if (IsotopesCount <= 0) return 0;
    int best = -1;
    double maxp = 0;
    for (int i = 0; i < IsotopesCount; ++i)
        if (Isotopes[i].percent > maxp) {
            maxp = Isotopes[i].percent;
            best = i;
        }
    if (best < 0) throw EQuorvantaError("Problem with isotopes identification.");
    return best;
}

double TIsotopeData::MainIsotopeMass() const {
    if (IsotopesCount <= 0) return 0;
    return Isotopes[MainIsotopeInd()].mass;
}

int TIsotopeData::FindIsotopeIndByIntMass(int intmass) const {
    for (int i = 0; i < IsotopesCount; ++i)
        if (Isotopes[i].intmass == intmass) return i;
    throw EQuorvantaError("Problem with isotopes identification.");
}

namespace isotopes_detail {

bool IsIntegerWord(const std::string& w) {
    if (w.empty()) return false;
    size_t i = (w[0] == '-' || w[0] == '+') ? 1 : 0;
    if (i == w.size()) return false;
    for (; i < w.size(); ++i)
        if (w[i] < '0' || w[i] > '9') return false;
    return true;
}

double ToDouble(const std::string& s) {
    double v = 0;
    const char* b = s.data();
    const char* e = b + s.size();
    // from_chars does not accept a leading plus.
    if (b != e && *b == '+') ++b;
    auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() ? v : 0.0;
}

// The plain decimal around the point at index p (digits, with a sign on the left).
double PlainDecimalAt(const std::string& s, size_t p, size_t& start) {
    // Scans left over digits up to a sign, and right over digits: at the point of 13.0033(2) it
    // returns 13.0033 and sets start to the leading 1, so that the caller can cut the number off.
    size_t b = p;
    while (b > 0) {
        char c = s[b - 1];
        if (c >= '0' && c <= '9') {
            --b;
        } else if (c == '-' || c == '+') {
            --b;
            break;
        } else {
            break;
        }
    }
    size_t e = p + 1;
    while (e < s.size() && s[e] >= '0' && s[e] <= '9') ++e;
    start = b;
    return ToDouble(s.substr(b, e - b));
}

} // namespace isotopes_detail

void ReadNistIsotopesDataFromLines(const std::vector<std::string>& lines) {
    using namespace isotopes_detail;
    const std::string readError = "NIST atomic masses read error";
    // Work on a copy, so that an error thrown below leaves the table in use unchanged.
    TAllIsotopesData data = IsotopesData;
    for (int i = 1; i < kElementsCount; ++i) data[i].IsotopesCount = 0;
    int cur = 0;
    for (const std::string& raw : lines) {
        std::string line = CuttenString(raw);
        if (line.empty() || line.find("//") != std::string::npos) continue;
        if (line.size() >= 19 && line.compare(0, 19, std::string(19, '_')) == 0) {
            // Ends the current element; data lines are ignored until a new element line sets cur.
            cur = 0;
            continue;
        }
        std::vector<std::string> words = SeekStrings(line);
        int intwords = 0;
        for (const auto& w : words)
            if (IsIntegerWord(w)) ++intwords;
        // Exactly two integer words, with a last word other than 1, mark a line that opens an
        // element; its first word is the element index.
        if (intwords == 2 && words.back() != "1") {
            long long z = 0;
            std::from_chars(words[0].data(), words[0].data() + words[0].size(), z);
            if (z > 105 || z < 0) continue;
            cur = int(z);
            size_t br = line.find('[');
            if (br != std::string::npos) line.erase(br);
            // Cuts the line at the first decimal number whose point lies at index 44 or later,
            // because the check below accepts only two numbers, mass and abundance.
            size_t dot = line.find('.', 44);
            if (dot != std::string::npos) {
                size_t start = dot;
                PlainDecimalAt(line, dot, start);
                line.erase(start);
            }
        }
        size_t points = 0;
        for (char c : line)
            if (c == '.') ++points;
        words = SeekStrings(line);
        // A whole abundance written as 1 has no point; the added .0 lets the scan read it as the
        // second number.
        if (points == 1 && !words.empty() && words.back() == "1") {
            line += ".0";
            points = 2;
        }
        if (points < 2) continue;
        std::vector<double> nums;
        for (size_t p = line.find('.'); p != std::string::npos; p = line.find('.', p + 1)) {
            size_t st = 0;
            nums.push_back(PlainDecimalAt(line, p, st));
        }
        if (nums.size() != 2) throw EQuorvantaError(readError);
        if (nums[1] > 0 && cur > 0) {
            TIsotopeData& d = data[cur];
            // The array has a fixed length, so this test must come before the write.
            if (d.IsotopesCount >= int(d.Isotopes.size())) throw EQuorvantaError(readError);
            d.Isotopes[d.IsotopesCount].mass = nums[0];
            d.Isotopes[d.IsotopesCount].percent = nums[1];
            ++d.IsotopesCount;
        }
    }
    for (int i = 1; i < kElementsCount; ++i) {
        TIsotopeData& d = data[i];
        if (d.IsotopesCount == 0) continue;
        double sum = 0;
        int last = -1;
        for (int k = 0; k < d.IsotopesCount; ++k) {
            sum += d.Isotopes[k].percent;
            // The mass number is the integer nearest to the mass: 34.969 gives 35.
            d.Isotopes[k].intmass = int(std::lround(d.Isotopes[k].mass));
            if (d.Isotopes[k].percent > 0) last = k;
        }
        if (!Equal(sum, 1.0)) throw EQuorvantaError(readError);
        d.IsotopesCount = last + 1;
        d.SelfNum = i;
    }
    IsotopesData = data;
}

namespace isotopes_detail {
std::vector<std::string> SplitTextLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t b = 0;
    while (b <= text.size()) {
        size_t e = text.find('\n', b);
        if (e == std::string::npos) e = text.size();
        std::string l = text.substr(b, e - b);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        // Keeps empty lines inside the text but adds none after a final line break.
        if (e < text.size() || !l.empty()) lines.push_back(l);
        b = e + 1;
    }
    return lines;
}

bool ReadTextFile(const std::string& filename, std::vector<std::string>& lines) {
    std::ifstream f(filename, std::ios::binary);
    if (!f) return false;
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    lines = SplitTextLines(text);
    return true;
}

} // namespace isotopes_detail

void ReadNistIsotopesData(bool stfile, const std::string& filename) {
    std::string fname = stfile ? qv::Paths::FindDataFile("atomicmasses.txt").string() : filename;
    std::vector<std::string> lines;
    if (fname.empty() || !isotopes_detail::ReadTextFile(fname, lines))
        throw EQuorvantaError("Cannot open file \"" + fname + "\".");
    IsotopesDataSource.FileName = fname;
    IsotopesDataSource.FileIsStandard = stfile;
    IsotopesDataSource.Text = lines;
    ReadNistIsotopesDataFromLines(lines);
}

void ReadNistIsotopesData() { ReadNistIsotopesData(true, ""); }

// A missing or malformed file is reported and leads to the built-in text; an error in that text
// passes on to the caller.
bool LoadStandardIsotopesData() {
    try {
        ReadNistIsotopesData();
        return true;
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(std::string("The isotope table atomicmasses.txt could not be read (") + e.what() +
                                          "); the built-in isotope table is used.",
                                      qv::MessageKind::Warning);
    }
    std::vector<std::string> lines = isotopes_detail::SplitTextLines(BuiltinAtomicMassesText());
    // A failed read may already have stored the rejected file here, so all three fields are set
    // again.
    IsotopesDataSource.FileName.clear();
    IsotopesDataSource.FileIsStandard = true;
    IsotopesDataSource.Text = lines;
    ReadNistIsotopesDataFromLines(lines);
    return false;
}

void EnsureIsotopesDataLoaded() {
    // Once, and safely from the reading threads (readers make Hessians).
    static const bool loaded = [] {
        // A table filled earlier, for example from a chosen file, is kept. Other threads wait
        // while this runs; if it throws, the next call tries again.
        bool empty = true;
        for (int i = 1; i < kElementsCount && empty; ++i)
            if (IsotopesData[i].IsotopesCount > 0) empty = false;
        if (empty) LoadStandardIsotopesData();
        return true;
    }();
    (void)loaded;
}
