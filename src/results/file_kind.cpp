// File-kind recognition: extension table, head of a file and the signature chain.
#include "results/file_kind.h"

#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "results/file_kind_head.h"
#include "results/file_kind_registry.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

namespace filetype_detail {

constexpr size_t HeadBytes = 4096;

constexpr std::array<const char*, JobFileTypeCount> JobFileTypeNames = {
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

const char* JobFileTypeName(TJobFileType kind) {
    const int k = int(kind);
    if (k >= 0 && k < JobFileTypeCount) return filetype_detail::JobFileTypeNames[size_t(k)];
    const TFileKind* added = FindFileKind(kind);
    return added && !added->name.empty() ? added->name.c_str() : "jftUnknown";
}

TJobFileType JobFileTypeFromOrdinal(int64_t ordinal) {
    return ordinal >= 0 && ordinal < JobFileTypeCount ? TJobFileType(ordinal) : jftUnknown;
}

TFileHead::TFileHead(std::string text) : FText(std::move(text)) {
    const std::string_view all(FText);
    for (std::string_view line : filetype_detail::SplitLines(all))
        FLines.push_back({size_t(line.data() - all.data()), line.size()});
}

TFileHead StringsFromBuff(std::string_view bytes) {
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
    if (f.bad()) return std::nullopt;
    buf.resize(size_t(f.gcount()));
    return buf;
}

void DropUtf8Mark(std::string& text) {
    if (text.size() >= 3 && uint8_t(text[0]) == 0xEF && uint8_t(text[1]) == 0xBB &&
        uint8_t(text[2]) == 0xBF)
        text.erase(0, 3);
}

// Reads a text file line by line (LF, CR LF; a last line without end kept).
class TTextLineReader {
public:
    explicit TTextLineReader(const std::string& path) : FFile(path, std::ios::binary) {}
    bool IsOpen() const { return bool(FFile); }
    bool Failed() const { return FFile.bad(); }
    bool Next(std::string& line) {
        if (!std::getline(FFile, line)) return false;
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
    if ((numeric == 3 || numeric == 4) && int(f.size()) == numeric + 1 &&
        IsKnownElementSymbol(f[0]))
        return true;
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
    auto bytes = ReadFirstBytes(f, unicode ? 2 * HeadBytes : HeadBytes);
    if (!bytes) return std::nullopt;
    std::string text = unicode ? NarrowUtf16(std::string_view(*bytes).substr(2)) : *bytes;
    if (!unicode) DropUtf8Mark(text);
    return StringsFromBuff(text);
}

bool XYZfileisMultyStruct(const std::string& path) {
    using namespace filetype_detail;
    TTextLineReader reader(path);
    if (!reader.IsOpen()) RaiseOpenError(path);
    std::string line;
    int64_t lineno = 0, blockStart = -1, lastSize = -1;
    int blocksBegun = 0;
    bool inBlock = false;
    while (reader.Next(line)) {
        const int64_t index = lineno++;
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
    return inBlock && lineno - blockStart == lastSize;
}

bool XYZfileisMultyStructTurbomole(const std::string& path) {
    using namespace filetype_detail;
    TTextLineReader reader(path);
    if (!reader.IsOpen()) RaiseOpenError(path);
    std::string l0, l1, l2;
    if (!reader.Next(l0) || !reader.Next(l1) || !reader.Next(l2)) return false;
    if (Fields(l0).size() != 1) return false;
    if (l1.size() < 9 || l1.compare(1, 8, "Energy =") != 0) return false;
    const auto f1 = Fields(l1);
    if (f1.empty() || !IsNumericField(f1.back())) return false;
    return Fields(l2).size() == 8 && CountChar(l2, '.') == 7;
}

bool FileIsGaussianFile(const std::string& path) {
    const auto head = GetFileHead(path);
    return head && FileIsGaussian(*head);
}

namespace filetype_detail {

struct TSignature {
    bool (*test)(const TFileHead&);
    TJobFileType kind;
};

// The signature chain after GAMESS, in its order.
constexpr std::array<TSignature, 20> SignaturesAfterGamess = {{
    {FileIsPriroda, jftpriroda},
    {FileIsNWChemOutput, jftNWChem},
    {FileIsADFOutput, jftADF},
    {FileIsGamPunch, jftGamPunch},
    {FileIsKCED, jftkced},
    {FileIsJaguarOutput, jftJaguar},
    {FileIsMolproOutput, jftMolpro},
    {FileIsDaltonOutput, jftDalton},
    {FileIsOrcaOutput, jftOrca},
    {FileIsTurbomoleOutput, jftTurbomole},
    {FileIsQChemOutput, jftQChem},
    {FileIsCrystalOutput, jftCrystal},
    {FileIsCfourOutput, jftCfour},
    {FileIsVaspCar, jftVaspCar},
    {FileIsVaspOutput, jftVaspOut},
    {FileIsMolcasOutput, jftMolcas},
    {FileIsPSIOutput, jftPSI},
    {FileIsQEspressoOutput, jftQuantumEspresso},
    {fileIsXDatCar, jftVaspXDatCar},
    {FileIsGaussFreqChk, jftGaussFreqChk},
}};

std::optional<TJobFileType> KindByExtension(const std::string& path, const std::string& name,
                                            const std::string& ext) {
    if (ext == ".xtc") return jftGromacsxtc;
    if (ext == ".trr") return jftGromacstrr;
    if (ext == ".off") return jftOFF;
    if (ext == ".qvd") return jftQuorvantaData;
    if (ext.compare(0, 4, ".cub") == 0) return jftCube;
    if (ext == ".t41" || ext == ".t21") return jftt41cube;
    if (ext == ".msi") return jftmsi;
    if (ext == ".molden") return XYZfileisMultyStruct(path) ? jftMultyStructXYZ : jftMolden;
    if (name == "ircdata" || ext == ".irc") return jftGamessBomdIRC;
    if (ext == ".hess") return jftOrcaHess;
    if (ext == ".stl") return jftSTLSurf;
    if (ext == ".xyz") {
        if (const auto head = GetFileHead(path); head && FileIsTinkerXyz(*head)) return jftTinker;
        if (XYZfileisMultyStructTurbomole(path)) return jftMultXYZTurbomole;
        if (!XYZfileisMultyStruct(path)) return jftxyz;
        const auto head = GetFileHead(path);
        return head && XYZfileisMultyStructEmpire(*head) ? jftMultXYZEmpire : jftMultyStructXYZ;
    }
    if (ext == ".31") return jftNBO31;
    if (ext == ".pdb" || ext == ".ent") return jftPDB;
    if (ext == ".hin") return jfthin;
    if (ext == ".gjf") return jftGaussGJF;
    if (ext == ".chk") return jftchk;
    if (ext == ".fch" || ext == ".fchk") return jftFCH;
    if (ext == ".inp" || ext == ".com" || ext == ".nw" || ext == ".in") return jftStandInp;
    if (ext == ".cif") return jftCIF;
    if (ext == ".mfj") return jftMFJ;
    if (ext == ".sdf") return jftSDF;
    // Tinker XYZ files go by several names.
    if (ext == ".tnk" || ext == ".arc" || ext == ".txyz") return jftTinker;
    if (ext == ".opt") return jftCrystalCell;
    if (ext == ".crd") return jftNEBCrd;
    if (ext == ".gro") return jftGromacsgro;
    return std::nullopt;
}

// Contents that a misleading name must not hide: a pw.x output named like an input
// ("relax2.in"), a POSCAR named after what it holds ("POSCAR.cubicbn_direct").
std::optional<TJobFileType> KindByContentOverName(const std::string& path, const std::string& name,
                                                  const std::string& ext) {
    const bool inputname = ext == ".inp" || ext == ".com" || ext == ".nw" || ext == ".in";
    const bool poscarname = name.find("poscar") != std::string::npos || name.find("contcar") != std::string::npos ||
                            (ext.compare(0, 4, ".cub") == 0 && ext != ".cub" && ext != ".cube");
    if (!inputname && !poscarname) return std::nullopt;
    const auto head = GetFileHead(path);
    if (!head) return std::nullopt;
    if (inputname && FileIsQEspressoOutput(*head)) return jftQuantumEspresso;
    if (poscarname && FileHasPoscarLayout(*head)) return jftVaspCar;
    return std::nullopt;
}

// The signature chain of the built-in kinds, in its order; the signature of a registered
// kind is tested just before the built-in one it names (RegisteredKindBySignature).
std::optional<TJobFileType> KindBySignature(const TFileHead& head, const std::string& ext) {
    const auto added = [&head](TJobFileType before) { return RegisteredKindBySignature(head, before); };
    if (const auto kind = added(jftMolden)) return kind;
    if (FileIsMoldenFile(head)) return jftMolden;
    // VESTA and other tools name single structures ".vasp" too.
    if (const auto kind = added(jftVaspMovie)) return kind;
    if (ext == ".vasp") return FileIsVaspCar(head) ? jftVaspCar : jftVaspMovie;
    if (const auto kind = added(jftVaspXML)) return kind;
    if (ext == ".xml" && FileIsVaspxml(head)) return jftVaspXML;
    if (const auto kind = added(jftShellxOut)) return kind;
    if (ext == ".res" && FileIsShellxOutput(head)) return jftShellxOut;
    if (const auto kind = added(jftGauss)) return kind;
    if (FileIsGaussian(head)) return jftGauss;
    if (const auto kind = added(jftxtbGauss)) return kind;
    if (FileIsxtbGauss(head)) return jftxtbGauss;
    if (const auto kind = added(jftGamessUK)) return kind;
    if (FileIsGamessUK(head)) return jftGamessUK;
    if (const auto kind = added(jftGamess)) return kind;
    const TGamessEvidence gamess = GamessEvidence(head);
    if (gamess == TGamessEvidence::Firm) return jftGamess;
    // The bare word "GAMESS" (a citation, a script line) yields to any other
    // program's own banner.
    for (const TSignature& s : SignaturesAfterGamess) {
        if (const auto kind = added(s.kind)) return kind;
        if (s.test(head)) return s.kind;
    }
    if (gamess == TGamessEvidence::Loose) return jftGamess;
    return added(jftUnknown);
}

// The xtb banner between its bars, at column 6.
constexpr std::string_view XtbBanner =
    "|                           x T B                           |";

// The GAMESS-UK banner within the first megabyte: a parallel run may print so many lines
// before it that the head holds only them (and their words look like GAMESS-US).
bool GamessUKBannerFurtherOn(const std::string& path) {
    TTextLineReader reader(path);
    std::string line;
    size_t read = 0;
    while (read < (1u << 20) && reader.Next(line)) {
        read += line.size() + 1;
        if (line.find("===  G A M E S S - U K    ===") != std::string::npos) return true;
    }
    return false;
}

bool LooksLikeNumberedXyzPath(const std::string& path, const TFileHead& head) {
    if (CountChar(path, '.') <= 2 || head.Count() < 3) return false;
    const std::string_view l0 = CuttenStringView(head.Line(0));
    if (l0.empty() || !std::all_of(l0.begin(), l0.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    if (!IsNumericField(CuttenStringView(head.Line(1)))) return false;
    const auto f2 = Fields(head.Line(2));
    return !f2.empty() && IsElementField(f2[0]) && CountChar(head.Line(2), '.') == 3;
}

} // namespace filetype_detail

TJobFileType WatchFileType(const std::string& path) {
    using namespace filetype_detail;
    const std::string fname = std::filesystem::path(path).filename().string();
    const std::string name = LowerAscii(fname);
    const size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);

    if (const auto kind = KindByContentOverName(path, name, ext)) return *kind;
    if (const auto kind = KindByExtension(path, name, ext)) return *kind;
    if (const auto kind = RegisteredKindByExtension(ext)) return *kind;

    const auto head = GetFileHead(path);
    if (!head) return jftUnknown;

    if (ext == ".mol" || ext == ".mdl") {
        if (FileIsMoldrawMol(*head)) return jftMoldraw;
        if (FileIsMDL3000Mol(*head)) return jftMDL3000;
        // A V2000 connection table is read by its counts line.
        if (HeadFindAnywhere(*head, "V2000", 0, 5) >= 0) return jftMDL;
        if (FileIsMDLMol(*head)) return jftMDLMol;
    }
    if (ext == ".mol2") return jftMDLMol2;
    if (ext == ".trj") return TrjFileIsGamessTrj(*head) ? jftGamessTRJ : jftMultyStructXYZ;

    if (const auto kind = KindBySignature(*head, ext))
        return *kind == jftGamess && GamessUKBannerFurtherOn(path) ? jftGamessUK : *kind;

    // Turbomole's data groups, under any name.
    if ((CuttenStringView(name) == "gradient" && HeadFindAnywhereAnyCase(*head, "$grad", 0, 5) >= 0) ||
        FileIsTurbomoleGradient(*head))
        return jftTurbomoleGradient;
    if (FileIsTurbomoleCoord(*head)) return jftxyz;
    const bool outOrLog = ext == ".out" || ext == ".log";
    if (outOrLog && FileIsxtbMultXYZ(*head)) return jftMultyStructXYZ;
    if (outOrLog && HeadFindAt(*head, {{XtbBanner, 6}}) >= 0) return jftxtbout;
    TJobFileType result = jftUnknown;
    if (LooksLikeNumberedXyzPath(path, *head)) result = jftMultyStructXYZ;
    if (ext == ".mol" || ext == ".mdl") result = jftMDL;
    return result;
}
