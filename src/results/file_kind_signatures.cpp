// Content tests of file-kind recognition: signatures in the head of a file.
#include "results/file_kind_head.h"
#include "results/file_kind.h"
#include "results/parser_list.h"
#include "results/rank_labels.h"

#include <algorithm>
#include <string>

namespace ftsig = filetype_detail;


// Recognises which program or format a file comes from by looking at its head. Most tests look for
// a banner text, either at a fixed column counted from 1 or anywhere, and some confine the search
// to a range of line indices counted from 0. Formats without a banner, such as POSCAR, Tinker XYZ
// and MDL mol, are judged by layout: lines are split into fields and the type and number of the
// fields are checked. The tests keep no state, yet their answers can overlap, so the order in
// which a caller tries them decides the kind.
bool FileIsGaussian(const TFileHead& head) {
    return ftsig::HeadHoldsAt(head, {{"Entering Link", 2},
                              {"Entering Gaussian", 2},
                              {"This is part of the Gaussian", 2},
                              {"This  work  is  based  on the Gaussian", 2},
                              {"This is the Gaussian", 2}});
}

// Differs from the "Entering Gaussian" text of FileIsGaussian by the column: here the text starts
// at column 1, there at column 2. Shifting either column would make the two tests answer for each
// other's files.
bool FileIsxtbGauss(const TFileHead& head) {
    return ftsig::HeadHoldsAt(head, {{"Entering Gaussian System", 1}});
}

// A head with this banner normally passes FileIsGamess too, because "GAMESS" is part of
// "GAMESS-UK" and counts there as loose evidence. A caller that must tell the two apart has to try
// this test first.
bool FileIsGamessUK(const TFileHead& head) { return ftsig::HeadHoldsAt(head, {{"GAMESS-UK", 7}}); }

namespace filetype_detail {

// The blank-delimited word of `line` around position `pos` holds a folder
// separator: the occurrence is part of a path, not a program's own text.
bool GamessWordIsPath(std::string_view line, size_t pos) {
    // Widens from the match to the blanks on both sides. In " cd /opt/GAMESS/bin" the match is at
    // 9, b falls back to 4 and e runs to the end, so the word is "/opt/GAMESS/bin" and counts as a
    // path.
    size_t b = pos, e = pos;
    while (b > 0 && !IsBlankChar(line[b - 1])) --b;
    while (e < line.size() && !IsBlankChar(line[e])) ++e;
    const std::string_view word = line.substr(b, e - b);
    return word.find('/') != std::string_view::npos || word.find('\\') != std::string_view::npos;
}

} // namespace filetype_detail

// Grades the evidence instead of answering yes or no: Firm for a banner at its column, Loose for
// the bare word in running text, None otherwise. The banners must be tried first, since a head
// that otherwise names GAMESS only in folder paths would end in None further down.
TGamessEvidence GamessEvidence(const TFileHead& head) {
    if (ftsig::HeadHoldsAt(head, {{"GAMESS VERSION", 21},
                           {"GAMESS VERSION", 24},
                           {"INPUT CARD>", 2},
                           {"Firefly version", 18},
                           {"is running on host", 31},
                           {"rank #     1 is running on host", 19}}))
        return TGamessEvidence::Firm;
    const int first = ftsig::HeadFindAnywhere(head, "GAMESS");
    if (first >= 0) {
        // The word in running text says GAMESS; inside a folder path it does not,
        // and a backslash right after the first occurrence ends the test.
        for (int i = first; i < head.Count(); ++i) {
            // Starts at the first line known to hold the word and goes through each later
            // occurrence, several on one line included, until one stands outside a path.
            const std::string_view line = head.Line(i);
            for (size_t pos = line.find("GAMESS"); pos != std::string_view::npos;
                 pos = line.find("GAMESS", pos + 1)) {
                // 6 is the length of "GAMESS", so this is the position just behind the word. It
                // may equal the line's size, hence the bound test before the character is read.
                const size_t after = pos + 6;
                // Applies to the very first occurrence in the head only. With "C:\GAMESS\run"
                // there the answer is None at once, even if a later line has the word in running
                // text; a backslash after a later occurrence merely makes that word a path.
                if (i == first && pos == line.find("GAMESS") && after < line.size() &&
                    line[after] == '\\')
                    return TGamessEvidence::None;
                if (!filetype_detail::GamessWordIsPath(line, pos)) return TGamessEvidence::Loose;
            }
        }
        // Every occurrence was part of a path. The "Grand Master" banner below is not consulted in
        // this case; it counts only for a head without the word "GAMESS".
        return TGamessEvidence::None;
    }
    if (ftsig::HeadHoldsAt(head, {{"Grand Master is running on host", 20}})) return TGamessEvidence::Firm;
    return TGamessEvidence::None;
}

// Loose evidence is enough here; a caller that needs to know how sure the answer is should ask
// GamessEvidence.
bool FileIsGamess(const TFileHead& head) { return GamessEvidence(head) != TGamessEvidence::None; }

bool FileIsPriroda(const TFileHead& head) { return ftsig::HeadFindAnywhere(head, "Priroda") >= 0; }

bool FileIsNWChemOutput(const TFileHead& head) {
    if (ftsig::HeadHoldsAt(head, {{"== echo of input deck ==", 29},
                            {"Northwest Computational Chemistry Package", 15},
                            {"Northwest Computational Chemistry Package", 14},
                            {"Processor list", 1},
                            {"map size mismatch; abort", 1}}))
        return true;
    // A parallel run may label every line with the number of its process.
    const int banner = ftsig::HeadFindAnywhere(head, "Northwest Computational Chemistry Package");
    // A process label shifts the banner away from the fixed columns above, so it is searched
    // anywhere. The label is then required, otherwise any text that merely mentions the package
    // would pass.
    return banner >= 0 && RankLabelOf(head.Line(banner)).has_value();
}

bool FileIsADFOutput(const TFileHead& head) {
    if (ftsig::HeadHoldsAt(head, {{"A D F", 39}, {"D I R A C", 37}, {"A M S", 39}})) return true;
    if (ftsig::HeadFindAnywhere(head, "Amsterdam Density Functional") >= 0) return true;
    // Neither text is enough alone: "(INPUT FILE)" must stand at the very top and "title", in any
    // case, just below it.
    if (ftsig::HeadFindAnywhere(head, "(INPUT FILE)", 0, 2) >= 0 &&
        ftsig::HeadFindAnywhereAnyCase(head, "title", 1, 4) >= 0)
        return true;
    return ftsig::HeadHoldsAt(head,
                       {{"Parallel Execution: Process Information", 2}, {"Rank   Node Name", 2}});
}

// "$DATA" as GAMESS writes it (column 2) or at column 1 (PC GAMESS).
bool FileIsGamPunch(const TFileHead& head) { return ftsig::HeadHoldsAt(head, {{" $DATA", 1}, {"$DATA", 1}}, 0, 3); }

bool FileIsKCED(const TFileHead& head) {
    return ftsig::HeadFindAnywhere(head, "PASSWORD  BASI ") >= 0 ||
           ftsig::HeadFindAnywhere(head, "NUMBER OF INDEPENDENT DISTANCES =") >= 0;
}

bool FileIsJaguarOutput(const TFileHead& head) {
    return ftsig::HeadHoldsAt(head, {{"Jaguar version", 6}});
}

bool FileIsMolproOutput(const TFileHead& head) {
    return ftsig::HeadHoldsAt(head, {{"Primary working directories", 2},
                              {"Secondary working directories", 2},
                              {"Using default tuning parameters", 2},
                              {"default implementation of scratch files", 2},
                              {"MOLPRO", 62},
                              {"NR  ATOM    CHARGE       X              Y              Z", 2}});
}

bool FileIsDaltonOutput(const TFileHead& head) {
    return ftsig::HeadHoldsAt(head, {{"DALTON", 18}, {"DALTON", 20}, {"Dalton", 22}});
}

bool FileIsOrcaOutput(const TFileHead& head) {
    return ftsig::HeadHoldsAt(head,
                       {{"O   R   C   A", 36}, {"O   R   C   A", 43}, {"Job execution start:", 1}});
}

bool FileIsTurbomoleOutput(const TFileHead& head) {
    // The banner "program(host) : TURBOMOLE" puts the word where the host name ends.
    return ftsig::HeadHoldsAt(head, {{"TURBOMOLE", 21},
                              {"TURBOMOLE", 24},
                              {"TURBOMOLE", 22},
                              {"T U R B O M O L E", 30}}) ||
           ftsig::HeadFindAnywhere(head, " : TURBOMOLE") >= 0;
}

bool FileIsQChemOutput(const TFileHead& head) {
    return ftsig::HeadHoldsAt(head, {{"Welcome to Q-Chem", 19}, {"Q-Chem Developers:", 2}});
}

bool FileIsShellxOutput(const TFileHead& head) {
    // TITL and CELL among the first lines that are not REM lines (SHELXL writes the file name
    // and date in REM lines above them).
    bool titl = false, cell = false;
    // Counts only the lines that are neither REM nor blank. With twelve REM lines followed by TITL
    // and CELL, seen reaches just 2 and the file is accepted; a plain limit of ten lines would
    // have missed both.
    int seen = 0;
    for (int i = 0; i < head.Count() && seen < 10; ++i) {
        const std::string_view line = head.Line(i);
        // The carriage return is among the blanks so that empty lines of a file with Windows line
        // ends are skipped as well.
        if (line.starts_with("REM") || line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        ++seen;
        titl = titl || line.starts_with("TITL");
        cell = cell || line.starts_with("CELL");
    }
    // Both cards are needed, in either order.
    return titl && cell;
}

bool FileIsCrystalOutput(const TFileHead& head) {
    return ftsig::HeadHoldsAt(head, {{"CRYSTAL", 1}, {"CRYSTAL", 35}, {"CRYSTAL", 34}});
}

bool FileIsCfourOutput(const TFileHead& head) { return ftsig::HeadHoldsAt(head, {{"CFOUR", 8}}); }

namespace filetype_detail {

// Only the characters of the line are folded to lower case, and only ASCII letters. The prefix
// must therefore be given in lower case: one with a capital would never match.
bool StartsWithLower(std::string_view line, std::string_view lowerprefix) {
    if (line.size() < lowerprefix.size()) return false;
    for (size_t i = 0; i < lowerprefix.size(); ++i) {
        char c = line[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != lowerprefix[i]) return false;
    }
    return true;
}

} // namespace filetype_detail

namespace filetype_detail {

bool AllFields(std::string_view line, bool (*test)(std::string_view)) {
    const auto f = Fields(line);
    // The test for emptiness matters because all_of is true for an empty range; without it a blank
    // line would pass as a line of numbers or symbols.
    return !f.empty() && std::all_of(f.begin(), f.end(), test);
}

// An element symbol as POSCAR and XYZ files write it: a letter first ("Mn", "Mn_pv").
bool IsSymbolField(std::string_view field) {
    return !field.empty() && ((field[0] >= 'A' && field[0] <= 'Z') || (field[0] >= 'a' && field[0] <= 'z')) &&
           IsElementField(field);
}

} // namespace filetype_detail

// The layout of a POSCAR/CONTCAR: title, scale, three lattice lines, counts (VASP 5 puts the
// element symbols above them), an optional "Selective dynamics" line and the mode line.
bool FileHasPoscarLayout(const TFileHead& head) {
    using namespace filetype_detail;
    // Eight lines make the fixed indices below valid: the counts stand at index 5, or at 6 when
    // symbols precede them, and the line after them is at 7 at most.
    if (head.Count() < 8) return false;
    const auto scale = Fields(head.Line(1));
    // One to three numbers are accepted as the scale.
    if (scale.empty() || scale.size() > 3 || !AllFields(head.Line(1), IsNumericField)) return false;
    for (int i = 2; i <= 4; ++i)
        if (Fields(head.Line(i)).size() != 3 || !AllFields(head.Line(i), IsNumericField)) return false;
    int l = 5;
    // A counts line such as "4 8" is not mistaken for symbols, as IsSymbolField wants a letter
    // first. With "Ga As" at index 5 the counts are expected at 6.
    if (AllFields(head.Line(l), IsSymbolField)) ++l;
    if (!AllFields(head.Line(l), IsIntegerField)) return false;
    ++l;
    // The first letter alone decides, in either case, after trimming.
    if (l < head.Count() && StartsWithLower(CuttenStringView(head.Line(l)), "s")) ++l;
    // With both optional lines present l goes 5, 6, 7, 8, so a head of exactly eight lines has no
    // mode line left to read.
    if (l >= head.Count()) return false;
    // "Direct configuration=" opens the frames of an XDATCAR.
    const std::string_view mode = CuttenStringView(head.Line(l));
    // Without this, "Direct configuration= 1" would pass the test for "d" below.
    if (mode.find("configuration") != std::string_view::npos) return false;
    return StartsWithLower(mode, "d") || StartsWithLower(mode, "c") || StartsWithLower(mode, "k");
}

// Tries the strict layout first, then a looser one that counts decimal points instead of fields.
// Coordinates run together, as in "10.5-11.2-12.3", are a single field and fail the first, but
// still show three points.
bool FileIsVaspCar(const TFileHead& head) {
    if (FileHasPoscarLayout(head)) return true;
    // The comparison below reads the line at index 5, so at least six lines are needed.
    if (head.Count() <= 5) return false;
    for (int i = 5; i < head.Count(); ++i) {
        const std::string_view line = head.Line(i);
        if (!filetype_detail::StartsWithLower(line, "direct") &&
            !filetype_detail::StartsWithLower(line, "cart"))
            continue;
        // The first line that starts with "direct" or "cart" settles the answer; later ones are
        // not tried. Expected are one point in the scale, three in each lattice line, none at
        // index 5 and three in the first coordinate line.
        return ftsig::CountChar(head.Line(1), '.') == 1 && ftsig::CountChar(head.Line(2), '.') == 3 &&
               ftsig::CountChar(head.Line(3), '.') == 3 && ftsig::CountChar(head.Line(4), '.') == 3 &&
               ftsig::CountChar(head.Line(5), '.') == 0 && ftsig::CountChar(head.Line(i + 1), '.') == 3;
    }
    return false;
}

bool FileIsVaspOutput(const TFileHead& head) { return ftsig::HeadHoldsAt(head, {{"vasp", 2}}, 0, 3); }

bool FileIsVaspxml(const TFileHead& head) { return ftsig::HeadFindAnywhere(head, "vasp", 0, 10) >= 0; }

bool FileIsMolcasOutput(const TFileHead& head) {
    // OpenMolcas starts with the line of its driver; Molcas 8 prints its logo
    // after the licence lines, at a column of its own.
    return ftsig::HeadHoldsAt(head, {{"M O L C A S", 64}, {"MOLCA", 17}}, 0, 10) ||
           ftsig::HeadHoldsAt(head, {{"This run of MOLCAS is using the pymolcas driver", 4}}, 0, 10) ||
           ftsig::HeadFindAnywhere(head, "M O L C A S") >= 0;
}

bool FileIsPSIOutput(const TFileHead& head) {
    return ftsig::HeadHoldsAt(head, {{"PSI", 11}}, 0, 4) ||
           ftsig::HeadHoldsAt(head, {{"An Open-Source Ab Initio Electronic Structure Package", 17}}, 0, 6);
}

bool FileIsQEspressoOutput(const TFileHead& head) {
    return ftsig::HeadHoldsAt(head, {{"Quantum ESPRESSO", 46}}, 0, 14) ||
           ftsig::HeadHoldsAt(head, {{"Program PWSCF", 6}}, 0, 14);
}

namespace filetype_detail {

// The first line that holds text, trimmed; empty when there is none.
std::string_view FirstTextLine(const TFileHead& head) {
    for (int i = 0; i < head.Count(); ++i)
        if (const std::string_view t = CuttenStringView(head.Line(i)); !t.empty()) return t;
    // An empty view fails the prefix tests of both callers below, so a head without text is
    // neither of the two Turbomole files.
    return {};
}

} // namespace filetype_detail

bool FileIsTurbomoleCoord(const TFileHead& head) {
    const std::string_view first = ftsig::FirstTextLine(head);
    // "$coord" must be a whole word: "$coord natoms=3" has a blank at index 6 and passes,
    // "$coordinates" has an "i" there and does not.
    return first.size() >= 6 && ftsig::StartsWithLower(first, "$coord") &&
           (first.size() == 6 || IsBlankChar(first[6]));
}

bool FileIsTurbomoleGradient(const TFileHead& head) {
    const std::string_view first = ftsig::FirstTextLine(head);
    // Here the prefix may go on, so "$grad" and "$gradient" both pass; the "cycle =" line near the
    // top is what confirms the file.
    return ftsig::StartsWithLower(first, "$grad") && ftsig::HeadFindAnywhere(head, "cycle =", 0, 5) >= 0;
}

// Tinker XYZ: the atom count (and title), an optional periodic-box line of six numbers, then
// atom lines: number, label, x, y, z, force-field type and the numbers of bonded atoms.
bool FileIsTinkerXyz(const TFileHead& head) {
    using namespace filetype_detail;
    if (head.Count() < 2) return false;
    const auto count = Fields(head.Line(0));
    if (count.empty() || !IsIntegerField(count[0])) return false;
    int l = 1;
    const auto box = Fields(head.Line(l));
    // An atom without bonds also has six fields, but its label is not numeric, so it is not
    // skipped as a box line.
    if (box.size() == 6 && AllFields(head.Line(l), IsNumericField)) ++l;
    // At most four atom lines are examined: indices 1 to 4 without a box line, 2 to 5 with one,
    // fewer when the head is shorter.
    const int last = std::min(head.Count() - 1, l + 3);
    // Happens when the box line is the last one. The loop would then run zero times and the file
    // would be accepted without a single atom line.
    if (l > last) return false;
    for (; l <= last; ++l) {
        const auto f = Fields(head.Line(l));
        // The label must not be a number, while the type must be an integer. An ordinary XYZ atom
        // line, with a symbol and three coordinates, already fails on the number of fields.
        if (f.size() < 6 || !IsIntegerField(f[0]) || IsNumericField(f[1]) || !IsNumericField(f[2]) ||
            !IsNumericField(f[3]) || !IsNumericField(f[4]) || !IsIntegerField(f[5]))
            return false;
        for (size_t k = 6; k < f.size(); ++k)
            if (!IsIntegerField(f[k])) return false;
    }
    return true;
}

bool fileIsXDatCar(const TFileHead& head) {
    return ftsig::HeadHoldsAt(head, {{"Direct configuration=", 1}}, 0, 50);
}

bool FileIsGaussFreqChk(const TFileHead& head) {
    return ftsig::HeadHoldsAt(head, {{"Center     Atomic                     Coordinates", 2}}, 0, 5);
}

bool FileIsMoldrawMol(const TFileHead& head) { return ftsig::HeadHoldsAt(head, {{"COORD", 1}}, 0, 5); }

// Column 8 is where the word falls in the V3000 line "M  V30 BEGIN CTAB".
bool FileIsMDL3000Mol(const TFileHead& head) { return ftsig::HeadHoldsAt(head, {{"BEGIN", 8}}, 0, 8); }

// Looks for one atom line among the first 21 lines, such as "0.0 0.0 0.0 C 0 0 0 0": three
// coordinates, an element, then integers. Lines that do not fit, like the title and the counts,
// are passed over rather than ending the test.
bool FileIsMDLMol(const TFileHead& head) {
    const int last = std::min(20, head.Count() - 1);
    for (int i = 0; i <= last; ++i) {
        const auto f = ftsig::Fields(head.Line(i));
        if (f.size() < 8) continue;
        if (ftsig::IsNumericField(f[0]) && ftsig::IsNumericField(f[1]) && ftsig::IsNumericField(f[2]) &&
            ftsig::IsElementField(f[3]) && ftsig::IsIntegerField(f[4]) && ftsig::IsIntegerField(f[5]) &&
            ftsig::IsIntegerField(f[6]))
            return true;
    }
    return false;
}

bool TrjFileIsGamessTrj(const TFileHead& head) {
    return ftsig::HeadFindAnywhere(head, "PARTICLE COORDINATES FOR $DATA GROUP") >= 0;
}

bool FileIsMoldenFile(const TFileHead& head) {
    for (int i = 0; i < head.Count(); ++i) {
        // 15 is the length of "[molden format]", so the trimmed line must hold the tag and nothing
        // else. The first such line decides, and the sections are searched only below it.
        if (!filetype_detail::StartsWithLower(CuttenStringView(head.Line(i)), "[molden format]") ||
            CuttenStringView(head.Line(i)).size() != 15)
            continue;
        // Frequency and optimisation files (psi4, ORCA) hold no [Atoms] section.
        return ftsig::HeadFindAnywhereAnyCase(head, "[atoms]", i + 1) >= 0 ||
               ftsig::HeadFindAnywhereAnyCase(head, "[fr-coord]", i + 1) >= 0 ||
               ftsig::HeadFindAnywhereAnyCase(head, "[geometries]", i + 1) >= 0;
    }
    return false;
}

// Checks the first structure alone: an atom count, a second line with at least one digit in it,
// then atom lines of an element and three coordinates. Whether more structures follow is not
// looked at.
bool FileIsxtbMultXYZ(const TFileHead& head) {
    if (head.Count() < 3) return false;
    const std::string_view first = CuttenStringView(head.Line(0));
    if (!ftsig::IsIntegerField(first)) return false;
    long long n = 0;
    bool neg = false;
    size_t k = 0;
    if (k < first.size() && first[k] == '-') neg = true, ++k;
    if (k == first.size()) return false;
    for (; k < first.size(); ++k) {
        if (first[k] < '0' || first[k] > '9') return false;
        n = n * 10 + (first[k] - '0');
        // Tested after each digit, so n is refused as soon as it passes the largest 32-bit int and
        // a long run of digits cannot overflow the long long.
        if (n > 2147483647LL) return false;
    }
    if (neg) n = -n;
    const std::string_view second = head.Line(1);
    bool digit = false;
    for (char c : second) digit = digit || (c >= '0' && c <= '9');
    if (!digit) return false;
    const long long last = std::min<long long>({n + 1, head.Count() - 1, 22});
    for (long long i = 2; i <= last; ++i) {
        const auto f = ftsig::Fields(head.Line(int(i)));
        if (f.size() < 4 || !ftsig::IsElementField(f[0]) || !ftsig::IsNumericField(f[1]) ||
            !ftsig::IsNumericField(f[2]) || !ftsig::IsNumericField(f[3]))
            return false;
    }
    return true;
}

// The first of the lines at index 1 and 2 that holds a colon decides. "Step: 1" has the two fields
// wanted, and the line below it must then show four numeric fields.
bool XYZfileisMultyStructEmpire(const TFileHead& head) {
    for (int i = 1; i <= 2; ++i) {
        const std::string_view line = head.Line(i);
        if (line.find(':') == std::string_view::npos) continue;
        return ftsig::Fields(line).size() == 2 && ftsig::NumericFieldCount(head.Line(i + 1)) == 4;
    }
    return false;
}

// The same test on the loaded lines of a file, searched from first to last instead of in the head
// alone. Its texts and columns repeat those of the overload for TFileHead, so a change to one list
// belongs in the other too.
bool FileIsGaussian(const TParserList& list) {
    // Needed as an argument of the search only; the answer comes from the returned value.
    int found = -1;
    return list.FindCopiesFromTo({{"Entering Link", 2},
                                  {"Entering Gaussian", 2},
                                  {"This is part of the Gaussian", 2},
                                  {"This  work  is  based  on the Gaussian", 2},
                                  {"This is the Gaussian", 2}},
                                 0, list.Count() - 1, found) >= 0;
}
