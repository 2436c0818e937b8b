// A job of a GAMESS (US) or Firefly output: type, orientations and atoms, description,
// QM/MM marks and the order of reading; job splitting and registration. Geometry searches
// are in gamess_geometry_search.cpp, normal modes in gamess_modes.cpp.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "foundation/number_format.h"
#include "molecule/chem_data.h"
#include "readers/gamess_job_state.h"
#include "readers/reader_text.h"
#include "results/gamess_columns.h"
#include "results/step_threads.h"
#include "results/result_data.h"
#include "results/job_splitting.h"
#include "orbitals/orbital_table_readers.h"
#include "orbitals/volume_grid.h"
#include "results/file_kind_head.h"
#include "foundation/text_basic.h"

namespace gamjob {

using gamtext::At;
using gamtext::Ch;
using gamtext::Cols;

const int mmcoordpointpos[5] = {16, 21, 14, 14, 16};

void TGamessJobReader::WatchType() {
    job.ftype = jtsingle;
    trudge = false;
    bool known = false;
    const int ctrl = list.FindCopyFromTo("$CONTRL OPTIONS", 6, begline, lastline);
    if (ctrl >= 0) {
        int num = -1;
        const int rl = list.FindCopiesFromTo({{"RUNTYP=", 26}, {"RUNTYP=", 22}}, ctrl, std::min(ctrl + 20, lastline),
                                             num);
        if (rl >= 0) {
            const int col = num == 0 ? 26 : 22;
            const std::string rt = gamtext::Lower(Cols(list.LineView(rl), col + 7, 8));
            struct TRunType {
                const char* text;
                tjobtype type;
                bool trudge;
            };
            // A gradient is computed at the input structure, also by finite differences,
            // whose displaced structures are no steps.
            static const TRunType types[9] = {{"energy", jtsingle, false},  {"gradient", jtsingle, false},
                                              {"hessian", jtfreq, false},   {"raman", jtfreq, false},
                                              {"optimize", jtopt, false},   {"globop", jtopt, false},
                                              {"irc", jtirc, false},        {"trudge", jtopt, true},
                                              {"surface", jtscan, false}};
            for (const TRunType& t : types)
                if (rt.compare(0, std::string(t.text).size(), t.text) == 0) {
                    job.ftype = t.type;
                    trudge = t.trudge;
                    known = true;
                    break;
                }
        }
    }
    if (known) return;
    const int c1 = list.FindCopyFromTo("COORDINATES OF ALL ATOMS ARE (ANGS)", 2, begline, lastline);
    if (c1 >= 0 && list.FindCopyFromTo("COORDINATES OF ALL ATOMS ARE (ANGS)", 2, c1 + 2, lastline) >= 0)
        job.ftype = jtopt;
    // Only this job's lines decide: a frequency table of another job says nothing about this one.
    else if (list.FindCopyFromTo("FREQUENCIES IN CM**-1, IR INTENSITIES IN", 6, begline, lastline) >= 0)
        job.ftype = jtfreq;
}

int GetEFPAtomTypeImpl(std::string label, int nuclcharge, bool zeroallowed) {
    if (nuclcharge >= 1 || (zeroallowed && nuclcharge >= 0)) return nuclcharge;
    // Labels come from fixed columns: blanks around them are not part of the name.
    label = std::string(CuttenStringView(label));
    size_t b = 0;
    while (b < label.size() && label[b] == 'Z') ++b;
    label.erase(0, b);
    while (!label.empty() && label.back() >= '1' && label.back() <= '8') label.pop_back();
    if (label.compare(0, 2, "BO") == 0) return 0;
    const std::string t(CuttenStringView(label));
    if (t.size() < 8) {
        int e = 0;
        if (!TryGetAtomCharge(t, e) || e == 5) return 0;
        return e;
    }
    const std::string part = t.substr(3, 5);
    for (int i = 0; i < static_cast<int>(GamessAtomsNames.size()); ++i)
        if (GamessAtomsNames[static_cast<size_t>(i)].substr(0, 5) == part) return i;
    return 0;
}

void TGamessJobReader::WatchAtoms() {
    int num = -1;
    const int mark = list.FindCopiesFromTo({{"CHARGE         X                   Y                   Z", 12},
                                            {"MULTIPOLE COORDINATES, ELECTRONIC AND NUCLEAR CHARGES", 19},
                                            {"MULTIPOLE COORDINATES, ELECTRONIC AND NUCLEAR CHARGES", 13}},
                                           begline, lastline, num);
    if (mark < 0) return;
    int k = 0;
    int searchfrom = mark;
    if (num == 0) {
        const int blank = list.FindFreeString(mark + 1, lastline);
        if (blank < 0) return;
        TSourceAtomsRec& o0 = job.SourceAtoms(0);
        o0.atoms.Clear();
        for (int l = mark + 1; l < blank; ++l) o0.atoms.Add(ChargeToElement(Cols(list.LineView(l), 12, 5)));
        o0.existing = true;
        o0.orientname = "All atoms";
        k = 1;
        searchfrom = blank - 1;
    }
    int layout = -1;
    int mm = list.FindCopiesFromTo({{"Cartesian Coordinates of Atoms in Bulk Model", 13},
                                    {"COORDINATES OF FRAGMENT MULTIPOLE CENTERS", 2},
                                    {"MULTIPOLE COORDINATES, ELECTRONIC AND NUCLEAR CHARGES", 19},
                                    {"MULTIPOLE COORDINATES, ELECTRONIC AND NUCLEAR CHARGES", 13},
                                    {"Cartesian Coordinates of Atoms in Bulk Model", 12}},
                                   begline, lastline, layout);
    const bool hassteps = job.JobTypeHasOpt();
    if (mm >= 0 && hassteps && (layout == 2 || layout == 3)) {
        const int f = list.FindCopyFromTo("COORDINATES OF FRAGMENT MULTIPOLE CENTERS", 2, mm, lastline);
        if (f >= 0) {
            mm = f;
            layout = 1;
        }
    }
    bool orient1read = false;
    if (hassteps) {
        const int su = list.FindCopyFromTo("COORDINATES OF SYMMETRY UNIQUE ATOMS (ANGS)", 2, searchfrom, lastline);
        if (su >= 0) {
            const int first = su + 3;
            const int end = list.FindCharAbsense('.', 51, first, lastline);
            if (end >= 0) {
                TSourceAtomsRec& o1 = job.SourceAtoms(1);
                o1.atoms.Clear();
                for (int l = first; l < end; ++l) o1.atoms.Add(ChargeToElement(Cols(list.LineView(l), 12, 5)));
                o1.existing = true;
                o1.orientname = "Symmetry unique atoms";
                orient1read = true;
                TIntArray& map = job.StandOrientAtomNums(1);
                map.Clear();
                const int n0 = N();
                const bool same = o1.atoms.fcount == n0;
                for (int i = 0; i < n0; ++i) map.Add(same ? i : -1);
            }
        }
        k = 2;
    }
    if (mm < 0) return;
    k = orient1read ? 2 : 1;
    const int pcol = mmcoordpointpos[layout];
    int first = -1;
    for (int l = mm + 1; l <= mm + 10 && l <= lastline; ++l)
        if (Ch(list, l, pcol) == '.') {
            first = l;
            break;
        }
    if (first < 0) return;
    int end;
    if (layout == 0 || layout == 4)
        end = list.FindCharAbsenseSafe('.', 16, first, lastline);
    else if (layout == 1) {
        end = list.FindFreeString(first, lastline);
        if (end < 0) end = lastline + 1;
    } else
        end = list.FindCharAbsenseSafe('.', 14, first, lastline);
    TSourceAtomsRec& ok = job.SourceAtoms(k);
    ok.atoms.Clear();
    ok.existing = true;
    bool anynonzero = false;
    if (layout == 3)
        for (int l = first; l < end; ++l) {
            const char c = Ch(list, l, 70);
            if (c >= '1' && c <= '9') anynonzero = true;
        }
    for (int l = first; l < end; ++l) {
        const std::string_view line = list.LineView(l);
        switch (layout) {
        case 0:
        case 4:
            ok.atoms.Add(GetAtomCharge(std::string(CuttenStringView(Cols(line, 8, 2)))));
            break;
        case 1: {
            double v = 0;
            if (!gamtext::Float(line, 17, 15, v)) break;
            ok.atoms.Add(job.ElementOrDummy(GetEFPAtomTypeImpl(std::string(Cols(line, 2, 15)), -1, false)));
            break;
        }
        default: {
            double v = 0;
            const int charge = layout == 2 ? (gamtext::Float(line, 64, 9, v) ? static_cast<int>(std::lround(v)) : -1)
                                           : (gamtext::Float(line, 66, 7, v) ? static_cast<int>(std::lround(v)) : -1);
            ok.atoms.Add(job.ElementOrDummy(GetEFPAtomTypeImpl(std::string(CuttenStringView(Cols(line, 2, 8))),
                                                               charge, layout == 3 && anynonzero)));
            break;
        }
        }
    }
    if (k + 1 > MaxOrient) return;
    TSourceAtomsRec& all = job.SourceAtoms(k + 1);
    all.atoms.Assign(job.SourceAtoms(0).atoms);
    for (int i = 0; i < ok.atoms.fcount; ++i) all.atoms.Add(ok.atoms.GetItem(i));
    all.existing = true;
    job.FOrientsCount = k + 2;
    job.SourceAtoms(0).orientname = "QM atoms";
    const bool efp = layout >= 1 && layout <= 3;
    ok.orientname = efp ? "EFP atoms" : "MM atoms";
    all.orientname = efp ? "QM and EFP atoms" : "QM and MM atoms";
    job.FQMMMCoordType = layout;
    TIntArray& m1 = job.StandOrientAtomNums(1);
    m1.Clear();
    for (int i = 0; i < job.SourceAtoms(1).atoms.fcount; ++i) m1.Add(-1);
    TIntArray& m2 = job.StandOrientAtomNums(2);
    m2.Clear();
    for (int i = 0; i < job.SourceAtoms(2).atoms.fcount; ++i) m2.Add(-1);
    for (int i = 0; i < N() && i < m2.fcount; ++i) m2.SetItem(i, i);
}

void TGamessJobReader::ReadDescription() {
    const int card = list.FindCopyFromTo("INPUT CARD>", 2, begline, lastline);
    if (card < 0) return;
    int blankcard = -1;
    bool copied = false;
    for (int l = card; l <= lastline - 2; ++l) {
        if (!At(list, l, "INPUT CARD>", 2)) break;
        const std::string_view line = list.LineView(l);
        // Cards are indented freely: any card with text after the prompt counts.
        const std::string_view text = line.size() > 12 ? line.substr(12) : std::string_view();
        if (!CuttenStringView(text).empty()) {
            job.fdescription.Add(std::string(line.substr(12)));
            job.AddSourceLine(list, l);
            copied = true;
        } else if (copied) {
            blankcard = l;
            break;
        }
    }
    static const std::string starts[5] = {"RUN TITLE", "TOTAL NUMBER OF SHELLS", "TOTAL NUMBER OF BASIS SET SHELLS",
                                          "$CONTRL OPTIONS", "THE MCP RUN REMOVES"};
    static const std::string ends[5] = {"THE ORDER OF THE PRINCIPAL AXIS IS", "THE NUCLEAR REPULSION ENERGY IS",
                                        "THE NUCLEAR REPULSION ENERGY IS", "", "THE ADJUSTED NUCLEAR REPULSION"};
    static const int startcols[5] = {6, 2, 2, 6, 2};
    static const int endcols[5] = {2, 2, 2, 0, 2};
    static const int counts[5] = {4, 10, 10, 0, 5};
    static const int froms[5] = {5, 2, 2, 5, 2};
    static const int tos[5] = {8, 15, 15, 15, 6};
    static const int backoffs[5] = {0, 0, 0, 1, 0};
    const TConspectBlocks blocks{starts, ends, startcols, endcols, counts, froms, tos, backoffs, 5};
    int b = blankcard >= 0 ? blankcard + 1 : begline + 1;
    int l = lastline;
    job.SearchConspectFromToE(list, blocks, 1, false, b, l);
    GetSymFromDescription();
    GetABElCountFromDescription();
}

void TGamessJobReader::GetSymFromDescription() {
    const TParserList& d = job.fdescription;
    const int pg = d.FindCopyFromTo("THE POINT GROUP", 2, 0, d.Count() - 2);
    if (pg < 0) return;
    std::string sym = gamtext::Lower(LastString(d.LineView(pg)));
    const std::string order = LastString(d.LineView(pg + 1));
    int ord = 0;
    if (!TryStrToIntStd(order, ord) || sym == "c1" || sym.empty()) return;
    const size_t np = sym.find('n');
    if (np != std::string::npos) {
        if (order == "0") return;
        sym.replace(np, 1, order);
    }
    sym[0] = static_cast<char>(sym[0] >= 'a' && sym[0] <= 'z' ? sym[0] - 32 : sym[0]);
    job.FPointGroupName = sym;
}

void TGamessJobReader::GetABElCountFromDescription() {
    const TParserList& d = job.fdescription;
    const int last = d.Count() - 1;
    int a, b;
    if (d.FindCopyFromTo("THE MCP RUN REMOVES", 2, 0, last) >= 0) {
        a = b = d.FindCopyFromTo("NUMBER OF OCCUPIED ORBITALS (ALPHA) KEPT IS", 2, 0, last);
    } else {
        a = d.FindCopyFromTo("NUMBER OF OCCUPIED ORBITALS (ALPHA)", 2, 0, last);
        b = d.FindCopyFromTo("NUMBER OF OCCUPIED ORBITALS (BETA )", 2, 0, last);
    }
    if (a < 0 || b < 0) return;
    const std::string_view al = d.LineView(a);
    const size_t eq = al.find('=');
    if (eq == std::string_view::npos) return;
    const int col = static_cast<int>(eq) + 2;
    int na = 0, nb = 0;
    if (!gamtext::Int(al, col, 5, na) || !gamtext::Int(d.LineView(b), col, 5, nb)) return;
    job.FAlphaBetaElectronsCount = TElectronsCountRec{na, nb};
}

// The charge and multiplicity the run prints: "CHARGE OF MOLECULE =" and, on the next lines,
// "SPIN MULTIPLICITY =" (Firefly: "STATE MULTIPLICITY =").
void TGamessJobReader::ReadChargeMult() {
    const int c = list.FindCopyFromTo("CHARGE OF MOLECULE", 2, begline, lastline);
    int num = -1;
    const int m = c >= 0 ? list.FindCopiesFromTo({{"SPIN MULTIPLICITY", 2}, {"STATE MULTIPLICITY", 2}}, c + 1,
                                                  std::min(c + 3, lastline), num)
                         : -1;
    const std::optional<int> charge = m >= 0 ? readertext::WholeNumberAfter(list.LineView(c), "=") : std::nullopt;
    const std::optional<int> mult = m >= 0 ? readertext::WholeNumberAfter(list.LineView(m), "=") : std::nullopt;
    if (charge && mult) job.FChargeMult = TChargeMultRec{*charge, *mult};
}

void TGamessJobReader::MarkQMMM() {
    if (!job.FQMMMCoordType) return;
    if (job.ftype == jtfreq || job.ftype == jtoptfreq) job.FSeveralOrientsForFrequencies = true;
    job.FSeveralOrientsForProps = true;
    const int last = job.FOrientsCount - 1;
    if (last < 0 || last > MaxOrient) return;
    const int n0 = N();
    const int nl = job.SourceAtoms(last).atoms.fcount;
    auto mark = [&](TStepGeometry& g) {
        if (!g.AddProp("QM/MM atoms", last, true)) return;
        TAtomPropRec& p = g.FProps.back();
        p.values.assign(static_cast<size_t>(nl), 1.0);
        for (int i = 0; i < n0 && i < nl; ++i) p.values[static_cast<size_t>(i)] = 2.0;
    };
    if (job.fMainGeometry->existing) mark(*job.fMainGeometry);
    if (job.fStartGeometry->existing) mark(*job.fStartGeometry);
    for (int i = 0; i < job.GeometriesCount(); ++i) mark(*job.Step(i));
}


void TGamessJobReader::ReadBasis() {
    const int h = list.FindCopyFromTo("ATOMIC BASIS SET", 6, begline, lastline);
    if (h >= 0 && job.FBasisData) job.FBasisData->ReadFromGamessList(list, h);
}

void TGamessJobReader::Read() {
    job.Clear();
    WatchType();
    WatchAtoms();
    ReadDescription();
    ReadChargeMult();
    ReadBasis();
    // Searched before the steps are read, while the whole job is still in memory.
    const int anharmhead = list.FindCopyFromTo("MODE  HARMONIC   DIAGONAL     VSCF", 2, begline, lastline);
    const TIntArray grids = list.FindAllCopiesFromTo("NUMBER OF POINTS SELECTED FOR FITTING", 2, begline, lastline);
    ReadGeometries();
    if (job.ftype == jtopt) {
        const int from = searchend >= 0 ? searchend : begline;
        if (list.FindCopyFromTo("FREQUENCIES IN CM**-1, IR INTENSITIES IN", 6, from, lastline) >= 0)
            job.ftype = jtoptfreq;
    }
    MarkQMMM();
    if (job.ftype == jtfreq || job.ftype == jtoptfreq) ReadFreqs();
    ReadAnharm(anharmhead);
    for (int line : grids) ReadGamessGridIntoJob(job, list, line, 1);
    // Coordinates are applied before bonds are perceived from them.
    job.FHasOrients = true;
    job.ApplyOrient(job.GetFirstOrient());
    job.SupplyBonds();
    job.fname = trudge && job.ftype == jtopt ? "Trudge optimization" : JobTypeNames[job.ftype];
    if (job.JobTypeHasOpt()) job.UpdateOptGeometriesNames();
    job.FHasOrients = true;
    job.ApplyOrient(job.GetFirstOrient());
    if (job.JobHasFreq()) {
        job.StandCheckZeroFreqsCount();
        TakeRotationsAndTranslations();
    }
    job.UpdateFreqsNames();
    job.WatchCorrect();
    job.AddReadErrorStringToName();
}

} // namespace gamjob

int GetEFPAtomType(std::string label, int nuclcharge, bool zeroallowed) {
    return gamjob::GetEFPAtomTypeImpl(std::move(label), nuclcharge, zeroallowed);
}

void ReadFromGamessList(TJobData& job, const TParserList& list, int begline, int lastline) {
    gamjob::TGamessJobReader r(job, list, begline, lastline);
    r.Read();
}

namespace gamessrecognition {

// The blank-delimited word of `line` around position `pos` holds a folder
// separator: the occurrence is part of a path, not a program's own text.
bool GamessWordIsPath(std::string_view line, size_t pos) {
    size_t b = pos, e = pos;
    while (b > 0 && !IsBlankChar(line[b - 1])) --b;
    while (e < line.size() && !IsBlankChar(line[e])) ++e;
    const std::string_view word = line.substr(b, e - b);
    return word.find('/') != std::string_view::npos || word.find('\\') != std::string_view::npos;
}

// The GAMESS-UK banner within the first megabyte: a parallel run may print so many lines
// before it that the head holds only them (and their words look like GAMESS-US).
bool GamessUKBannerFurtherOn(const std::string& path) {
    return filetype_detail::FileHoldsLine(
        path, [](std::string_view line) { return line.find("===  G A M E S S - U K    ===") != std::string_view::npos; },
        1u << 20);
}

std::optional<TJobFileType> GamessOrUK(const TFileToRecognise& file) {
    return GamessUKBannerFurtherOn(file.Path()) ? jftGamessUK : jftGamess;
}

// A banner at its column says GAMESS before any other program's signature ...
std::optional<TJobFileType> GamessByBanner(const TFileToRecognise& file) {
    if (GamessEvidence(*file.Head()) != TGamessEvidence::Firm) return std::nullopt;
    return GamessOrUK(file);
}

// ... the bare word "GAMESS" (a citation, a script line) yields to their banners.
std::optional<TJobFileType> GamessByWord(const TFileToRecognise& file) {
    if (GamessEvidence(*file.Head()) != TGamessEvidence::Loose) return std::nullopt;
    return GamessOrUK(file);
}

} // namespace gamessrecognition

TGamessEvidence GamessEvidence(const TFileHead& head) {
    if (filetype_detail::HeadHoldsAt(head, {{"GAMESS VERSION", 21},
                                            {"GAMESS VERSION", 24},
                                            {"INPUT CARD>", 2},
                                            {"Firefly version", 18},
                                            {"is running on host", 31},
                                            {"rank #     1 is running on host", 19}}))
        return TGamessEvidence::Firm;
    const int first = filetype_detail::HeadFindAnywhere(head, "GAMESS");
    if (first >= 0) {
        // The word in running text says GAMESS; inside a folder path it does not,
        // and a backslash right after the first occurrence ends the test.
        for (int i = first; i < head.Count(); ++i) {
            const std::string_view line = head.Line(i);
            for (size_t pos = line.find("GAMESS"); pos != std::string_view::npos;
                 pos = line.find("GAMESS", pos + 1)) {
                const size_t after = pos + 6;
                if (i == first && pos == line.find("GAMESS") && after < line.size() &&
                    line[after] == '\\')
                    return TGamessEvidence::None;
                if (!gamessrecognition::GamessWordIsPath(line, pos)) return TGamessEvidence::Loose;
            }
        }
        return TGamessEvidence::None;
    }
    if (filetype_detail::HeadHoldsAt(head, {{"Grand Master is running on host", 20}})) return TGamessEvidence::Firm;
    return TGamessEvidence::None;
}

bool FileIsGamess(const TFileHead& head) { return GamessEvidence(head) != TGamessEvidence::None; }

TFileKind GamessFileKind() {
    // One job per run ("EXECUTION OF GAMESS BEGUN"); the only job is dropped when empty.
    const TJobSplitter split = [](TResultData& data, const TParserList& list, int begline, int lastline,
                                  TJobListReader reader) {
        SplitAtMarkerLines(data, list, begline, lastline, reader, {{"EXECUTION OF GAMESS BEGUN", 2}});
    };
    return {.kind = jftGamess,
            .recognition = {{4700, gamessrecognition::GamessByBanner}, {5000, gamessrecognition::GamessByWord}},
            .jobReader = ReadFromGamessList,
            .split = split,
            .orbitalsReader = ReadGamessOrbitalTables,
            .stateOrbitalsReader = ReadGamessQdptOrbitalTables};
}
