#pragma once
// The basis-set library: named GAMESS-form and Gaussian-form basis sets kept as text, each
// analysed once into the line ranges of every element's shells and effective core potential,
// and the file basissets1.txt that holds them. Storage grows as needed.
#include <memory>
#include <string>
#include <vector>

enum TBasisesType { btGauss = 0, btGamess = 1 };

constexpr int kBasisElementsCount = 106;

struct TBasisStrip {
    int beg = 0, last = 0; // 0-based, inclusive
};

struct TBasisFuncsText {
    std::string HeadLine;             // the element line that opened the first strip
    std::vector<TBasisStrip> ustrips; // every block of the element, in text order
    int ustripscount() const { return static_cast<int>(ustrips.size()); }
};

struct TBasisEcpText {
    bool hasecp = false;
    std::string HeadLine; // GAMESS: the ECP head line
    int brieflen = 0;     // leading characters of the head that name the ECP briefly
    int HeadBeg = 0;      // Gaussian: the element line that opens the ECP block
    int begline = 0, lastline = 0;
};

struct TBasisAtomRecord {
    TBasisFuncsText funcstext;
    TBasisEcpText ecptext;
};

// The ordering key of an element's functions in one set.
struct TBasisFuncKey {
    int minfunc = 4, maxfunc = 4;
    double maxfuncexp = 1;
};

// One basis set: its name, its text verbatim and the analysis of the text.
class TBasisSource {
public:
    TBasisSource(std::string name, std::vector<std::string> text);
    virtual ~TBasisSource() = default;

    std::string FName;
    std::vector<std::string> ftext;
    std::vector<TBasisAtomRecord> FAtoms = std::vector<TBasisAtomRecord>(kBasisElementsCount);

    virtual TBasisesType Kind() const = 0;
    // Analyses the text again after it was replaced.
    void TextChanged();
    bool HasFuncs(int atomtype) const;
    bool HasEcp(int atomtype) const;
    // The lines of every strip of the element, strip after strip.
    std::vector<std::string> GetFuncsStrings(int atomtype) const;
    // The element's ECP; without one the line NoneEcpString.
    virtual std::vector<std::string> GetECPStrings(int atomtype) const = 0;
    TBasisFuncKey GetHighestFunc(int atomtype) const;

protected:
    virtual void AnalyzeText() = 0;
    void ClearAnalysis();
    bool ValidAtom(int atomtype) const { return atomtype >= 0 && atomtype < kBasisElementsCount; }
};

class TBasisSourceGamess final : public TBasisSource {
public:
    TBasisSourceGamess(std::string name, std::vector<std::string> text);
    TBasisesType Kind() const override { return btGamess; }
    std::vector<std::string> GetECPStrings(int atomtype) const override;
    // " " and the first brieflen characters of the ECP head.
    std::string GetECPBriefLine(int atomtype) const;

protected:
    void AnalyzeText() override;
};

class TBasisSourceGauss final : public TBasisSource {
public:
    TBasisSourceGauss(std::string name, std::vector<std::string> text);
    TBasisesType Kind() const override { return btGauss; }
    bool FSignificantReadError = false;
    std::vector<std::string> GetECPStrings(int atomtype) const override;
    // The lines between the ECP block's element line and its potentials (the ECP head).
    std::vector<std::string> GetECPBriefLines(int atomtype) const;

protected:
    void AnalyzeText() override;
};

// The library of both kinds.
class TBasisSourceList {
public:
    std::vector<std::unique_ptr<TBasisSourceGamess>> FGamessBasises;
    std::vector<std::unique_ptr<TBasisSourceGauss>> FGaussBasises;
    // What the last Load had to say (an unreadable file); empty when it read cleanly.
    std::string FLoadMessage;

    int FGamessBasisesCount() const { return static_cast<int>(FGamessBasises.size()); }
    int FGaussBasisesCount() const { return static_cast<int>(FGaussBasises.size()); }
    int Count(TBasisesType kind) const { return kind == btGamess ? FGamessBasisesCount() : FGaussBasisesCount(); }
    TBasisSource* Get(TBasisesType kind, int num) const;

    void Initialize() { Load(); }
    // The user's copy of basissets1.txt when present, else the shipped one; a missing file is
    // an empty library.
    void Load();
    void LoadFromFile(const std::string& path);
    void LoadFromLines(const std::vector<std::string>& lines);
    // Writes the user's copy.
    void Save() const;
    void SaveToFile(const std::string& path) const;
    std::vector<std::string> GetFileLines() const;

    void AddGamessBasis(const std::string& name, const std::vector<std::string>& lines);
    void AddGaussBasis(const std::string& name, const std::vector<std::string>& lines);
    void AddBasis(TBasisesType kind, const std::string& name, const std::vector<std::string>& lines);
    void DeleteGamessBasis(int num);
    void DeleteGaussBasis(int num);
    void DeleteBasis(TBasisesType kind, int num);
    // Swaps sets num and num + 1 of one kind.
    void SwapBasises(TBasisesType kind, int num);
    void Clear();
    // GAMESS sets by name, ordinal comparison; Gaussian sets keep their order.
    void SortBasises();
};

constexpr const char* kBasisLibraryFileName = "basissets1.txt";

std::string NoneEcpString(int atomtype);
std::string UnknownEcpString(int atomtype);

// Line tests of the analysis.
bool BasisLineSkipped(const std::string& line);
bool StringIsGamessFuncLine(const std::string& line);
bool StringIsGamessECPLine(const std::string& line);
bool StringIsGaussFuncLine(const std::string& line);
bool StringIsGaussECPLine(const std::string& line, const std::string& prevline);
// The "-ecp" head: true with the element read by `reader` and the brief length.
bool StringIsEcpHead(const std::string& line, bool gausselement, int& atomtype, int& brieflen);

// The shells of one element, read for the ordering key.
class TAtomBasis {
public:
    struct TShell {
        int PrimType = 0; // 0 S, 1 P, 2 D, 3 F, 4 G, -1 L (S and P)
        std::vector<double> Exponents;
    };
    std::vector<TShell> FStrips;
    int FStripsCount() const { return static_cast<int>(FStrips.size()); }
    // Lines that are neither a shell head nor one of its primitives are passed over.
    void ReadFromText(const std::vector<std::string>& lines);
    TBasisFuncKey GetHighestFunc() const;
};
