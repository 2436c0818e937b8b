#pragma once
// File-kind recognition: the kind of a file from its extension and from
// signatures in its head (at most the first 4096 bytes).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TParserList;

// The kind-number table: kinds of files. The numbers are stored in the jobs archive and
// switched on: none is ever moved or reused. The table is closed: a kind added since takes a
// number of its own from FirstAddedFileKind on and declares it, with its name, in its reader
// file (TFileKind, file_kind_registry.h).
enum TJobFileType : int32_t {
    jftGauss = 0,
    jftGamess = 1,
    jftGamessUK = 2,
    jftGaussOrGamess = 3,
    jftMoldraw = 4,
    jftpriroda = 5,
    jftkced = 6,
    jftCube = 7,
    jftt41cube = 8,
    jftPDB = 9,
    jftFCH = 10,
    jftchk = 11,
    jftGamPunch = 12,
    jftADF = 13,
    jftNWChem = 14,
    jftMultyStructXYZ = 15,
    jftmsi = 16,
    jftxyz = 17,
    jfthin = 18,
    jftNBO31 = 19,
    jftCIF = 20,
    jftGaussGJF = 21,
    jftStandInp = 22,
    jftJaguar = 23,
    jftDalton = 24,
    jftMolpro = 25,
    jftOrca = 26,
    jftOrcaHess = 27,
    jftTurbomole = 28,
    jftQChem = 29,
    jftMolden = 30,
    jftSpartanOut = 31,
    jftCrystal = 32,
    jftCfour = 33,
    jftVaspCar = 34,
    jftVaspOut = 35,
    jftMFJ = 36,
    jftShellxOut = 37,
    jftMultXYZTurbomole = 38,
    jftMultXYZEmpire = 39,
    jftSDF = 40,
    jftTinker = 41,
    jftCrystalCell = 42,
    jftMolcas = 43,
    jftMDL = 44,
    jftMDL3000 = 45,
    jftPSI = 46,
    jftOFF = 47,
    jftVaspMovie = 48,
    jftVaspXML = 49,
    jftTurbomoleGradient = 50,
    jftQuantumEspresso = 51,
    jftMDLMol = 52,
    jftMDLMol2 = 53,
    jftGaussFreqChk = 54,
    jftVaspXDatCar = 55,
    jftNEBCrd = 56,
    jftxtbout = 57,
    jftxtbGauss = 58,
    jftGromacsgro = 59,
    jftGromacsxtc = 60,
    jftGromacstrr = 61,
    jftGamessBomdIRC = 62,
    jftGamessTRJ = 63,
    jftSTLSurf = 64,
    jftQuorvantaData = 65,
    jftUnknown = 66,
};

// The numbers of the kinds added after the table (the jobs archive keeps a kind in one byte).
constexpr int FirstAddedFileKind = 67;
constexpr int LastAddedFileKind = 255;

// The enumerator's name ("jftGauss" ...); beyond the table the name of a registered kind
// (file_kind_registry.h), else "jftUnknown".
const char* JobFileTypeName(TJobFileType kind);
// The kind of an ordinal read from a file: a number of the table or of a registered kind;
// jftUnknown for any other.
TJobFileType JobFileTypeFromOrdinal(int64_t ordinal);
// The kind of that name (of the table or registered); nothing when no kind has it.
std::optional<TJobFileType> FileKindNamed(std::string_view name);

// ---- Head of a file -------------------------------------------------------

// The first lines of a file: at most the first 4096 bytes (or 4096 UTF-16
// code units, narrowed to one byte each), cut at the first zero byte and split
// at CR, LF and CR LF. A last line without a line end is kept.
class TFileHead {
public:
    TFileHead() = default;
    explicit TFileHead(std::string text);

    int Count() const { return int(FLines.size()); }
    // The line; empty for an index out of range.
    std::string_view Line(int index) const {
        if (index < 0 || index >= Count()) return {};
        const TSpan& s = FLines[size_t(index)];
        return std::string_view(FText).substr(s.beg, s.len);
    }
    const std::string& Text() const { return FText; }

private:
    struct TSpan {
        size_t beg, len;
    };
    std::string FText;
    std::vector<TSpan> FLines;
};

// The head of a file from its bytes: the text ends at the first zero byte or
// after 4096 bytes.
TFileHead StringsFromBuff(std::string_view bytes);
// The head of a file, or nothing when it cannot be opened or read.
std::optional<TFileHead> GetFileHead(const std::string& path);

// ---- Recognition ----------------------------------------------------------

// The kind of the file by the recognition tests of the registered kinds (file_kind_registry.h).
// Opens the file only when a content test needs it; raises EQuorvantaError when it must open
// the file and cannot.
TJobFileType WatchFileType(const std::string& path);

// Gaussian output: on a head, on a whole loaded list, or on a file's head.
bool FileIsGaussian(const TFileHead& head);
bool FileIsGaussian(const TParserList& list);
bool FileIsGaussianFile(const std::string& path);

// Tests that read the file itself line by line; false on any read error.
bool XYZfileisMultyStruct(const std::string& path);
bool XYZfileisMultyStructTurbomole(const std::string& path);
