// File-kind recognition: the head of a file, the tests shared by the kinds' signatures, and
// the order of the registered kinds' tests (file_kind_registry.h).
#include "results/file_kind.h"

#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "results/file_kind_head.h"
#include "results/file_kind_registry.h"
#include "results/parser_list.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

namespace filetype_detail {

// Turns the start of a file into lines that signature tests can search, and maps kind numbers to
// names and back. GetFileHead reads the bytes, brings them to one byte per character and hands
// them to TFileHead, whose lines the HeadFind functions scan for marker texts. Questions that the
// head cannot settle, such as whether an XYZ file holds several structures, go through
// TTextLineReader, which walks the file itself. Names and numbers are looked up in the fixed table
// first and then among the registered kinds. WatchFileType only wraps the path and leaves the
// choice of kind to RecogniseFileKind.
constexpr size_t HeadBytes = 4096;

// The position of a name is its TJobFileType number, so the order must follow the enum exactly. A
// missing entry would shift the names after it and leave a null pointer at the end, which
// FileKindNamed would then compare as text.
constexpr std::array<const char*, FirstAddedFileKind> JobFileTypeNames = {
    "jftGauss",         "jftGamess",          "jftGamessUK",
    "jftGaussOrGamess", "jftMoldraw",         "jftpriroda",
    "jftkced",          "jftCube",            "jftt41cube",
    "jftPDB",           "jftFCH",             "jftchk",
    "jftGamPunch",      "jftADF",             "jftNWChem",
    "jftMultyStructXYZ", "jftmsi",            "jftxyz",
    "jfthin",           "jftNBO31",           "jftCIF",
    "jftGaussGJF",      "jftStandInp",        "jftJaguar",
    "jftDalton",        "jftMolpro",          "jftOrca",
    "jftOrcaHess",      "jftTurbomole",       "jftQChem",
    "jftMolden",        "jftSpartanOut",      "jftCrystal",
    "jftCfour",         "jftVaspCar",         "jftVaspOut",
    "jftMFJ",           "jftShellxOut",       "jftMultXYZTurbomole",
    "jftMultXYZEmpire", "jftSDF",             "jftTinker",
    "jftCrystalCell",   "jftMolcas",          "jftMDL",
    "jftMDL3000",       "jftPSI",             "jftOFF",
    "jftVaspMovie",     "jftVaspXML",         "jftTurbomoleGradient",
    "jftQuantumEspresso", "jftMDLMol",        "jftMDLMol2",
    "jftGaussFreqChk",  "jftVaspXDatCar",     "jftNEBCrd",
    "jftxtbout",        "jftxtbGauss",        "jftGromacsgro",
    "jftGromacsxtc",    "jftGromacstrr",      "jftGamessBomdIRC",
    "jftGamessTRJ",     "jftSTLSurf",         "jftQuorvantaData",
    "jftUnknown",
};

// Splits text into views of its lines at CR, LF and CR LF; a last piece
// without a line end is kept when not empty.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t beg = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') continue;
        lines.push_back(text.substr(beg, i - beg));
        // CR LF is one line end: without this skip "a\r\nb" would give an empty line between "a"
        // and "b".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        beg = i + 1;
    }
    if (beg < text.size()) lines.push_back(text.substr(beg));
    return lines;
}

// UTF-16LE bytes narrowed to one byte per code unit (Latin-1, '?' beyond).
std::string NarrowUtf16(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() / 2);
    // An odd last byte is dropped. The low byte comes first: 41 00 gives "A", while 10 04 is unit
    // 0x0410 and gives "?".
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const unsigned unit = uint8_t(bytes[i]) | (unsigned(uint8_t(bytes[i + 1])) << 8);
        out.push_back(unit <= 0xFF ? char(unit) : '?');
    }
    return out;
}

std::string LowerAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return r;
}

int HeadFindAt(const TFileHead& head, std::initializer_list<TColumnMarker> markers, int from,
               int to) {
    if (from < 0) from = 0;
    if (to > head.Count() - 1) to = head.Count() - 1;
    // The marker set is built once and then matched against each line. An empty head makes `to`
    // -1, so the loop does not run and the result is -1.
    const TMarkerSet set(std::span<const TColumnMarker>(markers.begin(), markers.size()));
    for (int i = from; i <= to; ++i)
        if (set.Match(head.Line(i)) >= 0) return i;
    return -1;
}

int HeadFindAnywhere(const TFileHead& head, std::string_view s, int from, int to) {
    if (from < 0) from = 0;
    if (to > head.Count() - 1) to = head.Count() - 1;
    for (int i = from; i <= to; ++i)
        if (head.Line(i).find(s) != std::string_view::npos) return i;
    return -1;
}

// Only the line is lower-cased here, so an `s` holding a capital A-Z can never be found.
int HeadFindAnywhereAnyCase(const TFileHead& head, std::string_view s, int from, int to) {
    if (from < 0) from = 0;
    if (to > head.Count() - 1) to = head.Count() - 1;
    for (int i = from; i <= to; ++i)
        if (LowerAscii(head.Line(i)).find(s) != std::string::npos) return i;
    return -1;
}

std::vector<std::string_view> Fields(std::string_view line) { return SeekStringViews(line); }

int CountChar(std::string_view s, char c) { return CharsCountInString(s, c); }

int NumericFieldCount(std::string_view line) {
    int n = 0;
    for (std::string_view f : Fields(line)) n += IsNumericField(f) ? 1 : 0;
    return n;
}

} // namespace filetype_detail

// The returned pointer is not a copy: for an added kind it points into the registered kind's own
// name and lasts no longer than that string.
const char* JobFileTypeName(TJobFileType kind) {
    const int k = int(kind);
    if (k >= 0 && k < FirstAddedFileKind) return filetype_detail::JobFileTypeNames[size_t(k)];
    const TFileKind* added = FindFileKind(kind);
    return added && !added->name.empty() ? added->name.c_str() : "jftUnknown";
}

TJobFileType JobFileTypeFromOrdinal(int64_t ordinal) {
    if (ordinal >= 0 && ordinal < FirstAddedFileKind) return TJobFileType(ordinal);
    // The upper bound is tested on the 64-bit value, before the cast to a 32-bit enum could fold
    // 4294967363 (2^32 + 67) into 67.
    if (ordinal <= LastAddedFileKind && FindFileKind(TJobFileType(ordinal))) return TJobFileType(ordinal);
    return jftUnknown;
}

// The match is exact, including case. The table is searched first, so a registered kind cannot
// take over one of its names, and "jftUnknown" yields jftUnknown rather than nothing.
std::optional<TJobFileType> FileKindNamed(std::string_view name) {
    const auto& names = filetype_detail::JobFileTypeNames;
    if (auto it = std::find(names.begin(), names.end(), name); it != names.end())
        return TJobFileType(it - names.begin());
    for (const TFileKind& k : RegisteredFileKinds())
        if (k.name == name) return k.kind;
    return std::nullopt;
}

TFileHead::TFileHead(std::string text) : FText(std::move(text)) {
    const std::string_view all(FText);
    // Lines are kept as offsets into FText, not as views, so a copied or moved head stays valid
    // when its text lies at another address.
    for (std::string_view line : filetype_detail::SplitLines(all))
        FLines.push_back({size_t(line.data() - all.data()), line.size()});
}

TFileHead StringsFromBuff(std::string_view bytes) {
    // The size limit is applied before the search for a zero byte, and it can cut the last line in
    // the middle.
    bytes = bytes.substr(0, std::min(bytes.size(), filetype_detail::HeadBytes));
    const size_t zero = bytes.find('\0');
    if (zero != std::string_view::npos) bytes = bytes.substr(0, zero);
    return TFileHead(std::string(bytes));
}

namespace filetype_detail {

[[noreturn]] void RaiseOpenError(const std::string& path) {
    throw EQuorvantaError("Cannot open file \"" + path + "\".");
}

// Up to `count` bytes from the start of the file; nothing on a read error.
std::optional<std::string> ReadFirstBytes(std::ifstream& f, size_t count) {
    std::string buf(count, '\0');
    f.read(buf.data(), std::streamsize(count));
    // A file shorter than `count` sets the end and fail flags but not bad(), so it is still a
    // success; gcount() then gives the true length.
    if (f.bad()) return std::nullopt;
    buf.resize(size_t(f.gcount()));
    return buf;
}

// Left in place, the three mark bytes would shift the first line, and markers tied to a column
// would miss it. The casts are needed because char may be signed.
void DropUtf8Mark(std::string& text) {
    if (text.size() >= 3 && uint8_t(text[0]) == 0xEF && uint8_t(text[1]) == 0xBB &&
        uint8_t(text[2]) == 0xBF)
        text.erase(0, 3);
}

// Reads a text file line by line (LF, CR LF; a last line without end kept).
class TTextLineReader {
public:
    explicit TTextLineReader(const std::string& path) : FFile(path, std::ios::binary) {}
    // Meaningful only before reading starts, since reaching the end of the file also turns the
    // stream false.
    bool IsOpen() const { return bool(FFile); }
    bool Failed() const { return FFile.bad(); }
    bool Next(std::string& line) {
        if (!std::getline(FFile, line)) return false;
        // The stream is binary, so the CR of a CR LF arrives with the line and is removed here. A
        // lone CR does not end a line, unlike in SplitLines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }

private:
    std::ifstream FFile;
};

bool IsXyzCoordinateLine(std::string_view line) {
    const auto f = Fields(line);
    int numeric = 0;
    for (std::string_view w : f) numeric += IsNumericField(w) ? 1 : 0;
    // Accepts a symbol followed by three or four numbers, such as "C 0.0 0.1 0.2" or the same with
    // one more value.
    if ((numeric == 3 || numeric == 4) && int(f.size()) == numeric + 1 &&
        IsKnownElementSymbol(f[0]))
        return true;
    // Accepts an atomic number in place of the symbol, as in "6 0.0 0.0 1.1": four numbers, three
    // decimal points.
    return numeric == 4 && CountChar(line, '.') == 3;
}

bool IsBlankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), IsBlankChar);
}

} // namespace filetype_detail

std::optional<TFileHead> GetFileHead(const std::string& path) {
    using namespace filetype_detail;
    const bool unicode = FileIsInUnicodeFormat(path);
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    if (size <= HeadBytes) {
        // Small files are loaded whole, as the line list loads them.
        auto bytes = ReadFirstBytes(f, HeadBytes);
        if (!bytes) return std::nullopt;
        std::string text = unicode ? NarrowUtf16(std::string_view(*bytes).substr(2)) : *bytes;
        if (!unicode) DropUtf8Mark(text);
        return TFileHead(std::move(text));
    }
    // A UTF-16 file needs twice the bytes: 8192 are read, and 4095 characters remain once the
    // two-byte mark is skipped.
    auto bytes = ReadFirstBytes(f, unicode ? 2 * HeadBytes : HeadBytes);
    if (!bytes) return std::nullopt;
    std::string text = unicode ? NarrowUtf16(std::string_view(*bytes).substr(2)) : *bytes;
    if (!unicode) DropUtf8Mark(text);
    return StringsFromBuff(text);
}

// Looks for runs of coordinate lines and answers true at the third run, or as soon as two
// successive runs have equal length. With three atoms per structure, coordinates at indexes 2-4
// and 7-9 give 5 - 2 = 3 and then 10 - 7 = 3, so the file holds several structures. Runs of 3 and
// 4 lines alone give false.
bool XYZfileisMultyStruct(const std::string& path) {
    using namespace filetype_detail;
    TTextLineReader reader(path);
    if (!reader.IsOpen()) RaiseOpenError(path);
    std::string line;
    // No run can have length -1, so the first one never matches.
    int64_t lineno = 0, blockStart = -1, lastSize = -1;
    int blocksBegun = 0;
    bool inBlock = false;
    while (reader.Next(line)) {
        const int64_t index = lineno++;
        // A blank line neither opens nor closes a run, but its index is already counted, so it
        // adds to the length of a run around it.
        if (IsBlankLine(line)) continue;
        if (LowerAscii(line).find("[molden format]") != std::string::npos) return false;
        if (IsXyzCoordinateLine(line)) {
            if (!inBlock) {
                inBlock = true;
                blockStart = index;
                if (++blocksBegun == 3) return true;
            }
            continue;
        }
        if (inBlock) {
            const int64_t size = index - blockStart;
            if (size == lastSize) return true;
            lastSize = size;
            inBlock = false;
        }
    }
    if (reader.Failed()) return false;
    // The last run has no line after it to close it, so it is compared here, with the line count
    // as its end.
    return inBlock && lineno - blockStart == lastSize;
}

bool XYZfileisMultyStructTurbomole(const std::string& path) {
    using namespace filetype_detail;
    TTextLineReader reader(path);
    if (!reader.IsOpen()) RaiseOpenError(path);
    std::string l0, l1, l2;
    if (!reader.Next(l0) || !reader.Next(l1) || !reader.Next(l2)) return false;
    if (Fields(l0).size() != 1) return false;
    // The length test comes first because "Energy =" fills indexes 1 to 8, and compare() throws
    // when its start lies past the end of the line.
    if (l1.size() < 9 || l1.compare(1, 8, "Energy =") != 0) return false;
    const auto f1 = Fields(l1);
    if (f1.empty() || !IsNumericField(f1.back())) return false;
    return Fields(l2).size() == 8 && CountChar(l2, '.') == 7;
}

namespace filetype_detail {

bool StartsWithLower(std::string_view line, std::string_view lowerprefix) {
    if (line.size() < lowerprefix.size()) return false;
    for (size_t i = 0; i < lowerprefix.size(); ++i) {
        char c = line[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != lowerprefix[i]) return false;
    }
    return true;
}

bool AllFields(std::string_view line, bool (*test)(std::string_view)) {
    const auto f = Fields(line);
    // The emptiness test matters: all_of is true for no fields, so a blank line would otherwise
    // pass.
    return !f.empty() && std::all_of(f.begin(), f.end(), test);
}

// An element symbol as POSCAR and XYZ files write it: a letter first ("Mn", "Mn_pv").
bool IsSymbolField(std::string_view field) {
    return !field.empty() && ((field[0] >= 'A' && field[0] <= 'Z') || (field[0] >= 'a' && field[0] <= 'z')) &&
           IsElementField(field);
}

// The first line that holds text, trimmed; empty when there is none.
std::string_view FirstTextLine(const TFileHead& head) {
    for (int i = 0; i < head.Count(); ++i)
        if (const std::string_view t = CuttenStringView(head.Line(i)); !t.empty()) return t;
    return {};
}

bool FileHoldsLine(const std::string& path, bool (*test)(std::string_view line), uint64_t limit) {
    TTextLineReader reader(path);
    std::string line;
    uint64_t read = 0;
    // The limit is checked before a line is read, so a line that begins inside it is tested whole
    // even if it runs past it.
    while (read < limit && reader.Next(line)) {
        read += line.size() + 1;
        if (test(line)) return true;
    }
    return false;
}

} // namespace filetype_detail

bool FileIsGaussian(const TFileHead& head) {
    // One marker is enough. The double spaces in the fourth text are part of the match and must
    // stay.
    return filetype_detail::HeadHoldsAt(head, {{"Entering Link", 2},
                                               {"Entering Gaussian", 2},
                                               {"This is part of the Gaussian", 2},
                                               {"This  work  is  based  on the Gaussian", 2},
                                               {"This is the Gaussian", 2}});
}

bool FileIsGaussian(const TParserList& list) {
    int found = -1;
    // Searches every line of the list, so a marker beyond the head is found too. The marker texts
    // repeat those of the head test and must change together with them.
    return list.FindCopiesFromTo({{"Entering Link", 2},
                                  {"Entering Gaussian", 2},
                                  {"This is part of the Gaussian", 2},
                                  {"This  work  is  based  on the Gaussian", 2},
                                  {"This is the Gaussian", 2}},
                                 0, list.Count() - 1, found) >= 0;
}

// A file that cannot be read counts as not Gaussian; no error is raised for it here.
bool FileIsGaussianFile(const std::string& path) {
    const auto head = GetFileHead(path);
    return head && FileIsGaussian(*head);
}

TJobFileType WatchFileType(const std::string& path) { return RecogniseFileKind(TFileToRecognise(path)); }
