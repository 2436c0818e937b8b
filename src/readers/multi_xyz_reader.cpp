#include "readers/multi_xyz_reader.h"

#include "foundation/progress_windows.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/chem_data.h"
#include "results/big_file_lines.h"
#include "results/parser_list.h"
#include "results/result_data.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <utility>
#include <vector>
#include "results/file_kind_head.h"

bool CaptionEnergy(std::string_view caption, bool forwardsearch, double& energy) {
    if (caption.find('.') == std::string_view::npos) return false;
    return TryExtractFValueFromString(caption, forwardsearch, energy);
}

namespace multxyz {

// Up to five words of a line (runs of characters above blank); the count of all words.
struct TLineWords {
    std::array<std::string_view, 5> w;
    int count = 0;
};

TLineWords SplitWords(std::string_view s) {
    TLineWords r;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        while (i < n && static_cast<unsigned char>(s[i]) <= 32) ++i;
        if (i >= n) break;
        size_t b = i;
        while (i < n && static_cast<unsigned char>(s[i]) > 32) ++i;
        if (r.count < 5) r.w[static_cast<size_t>(r.count)] = s.substr(b, i - b);
        ++r.count;
    }
    return r;
}

// Exactly four words of which three or four are numbers.
bool IsAtomLine(const TLineWords& w) {
    if (w.count != 4) return false;
    int nums = 0;
    for (int k = 0; k < 4; ++k)
        if (StringCanBeDigit(w.w[static_cast<size_t>(k)])) ++nums;
    return nums >= 3;
}

// A line among the first three: an integer and three numbers, followed by a blank line.
bool IsHeaderLine(const TLineWords& w) {
    return w.count >= 4 && StringCanBeIntDigit(w.w[0]) && StringCanBeDigit(w.w[1]) && StringCanBeDigit(w.w[2]) &&
           StringCanBeDigit(w.w[3]);
}

double Coord(std::string_view w) {
    double v;
    if (TryStrToFloatStd(w, v)) return v;
    return StrToFloat(w); // raises the conversion error
}

// One collected structure; a structure with the elements of the first one keeps no list of its own.
struct TGeomData {
    std::vector<int> atoms;
    TVectsArray coords; // exactly as long as needed; handed to the step as it stands
    std::int64_t sourcestripbeg = 0, sourcestriplast = 0;
    std::string str;
    bool firstatoms = false;
};

// The scan shared by both readers: lines in, closed structures out.
class TMultXYZScanner {
public:
    // wholelist: elements by GetAtomCharge (an unknown label raises); otherwise an unknown
    // label gives the dummy atom.
    explicit TMultXYZScanner(bool wholelist) : FWholeList(wholelist) {}

    // A deque: no copy of all structures when it grows, and taken structures free their room.
    std::deque<TGeomData> structs;
    std::int64_t blockscount = 0;

    // One line (index `l`); nextexists and nextblank describe the line after it.
    void Line(std::int64_t l, std::string_view s, bool nextexists, bool nextblank, const TTrajectoryFilter* filter) {
        TLineWords w = SplitWords(s);
        if (l <= 2 && IsHeaderLine(w) && nextblank && (nextexists || FWholeList)) return;
        const bool atomline = IsAtomLine(w);
        if (!FReading) {
            if (!atomline) {
                if (w.count > 0) FCaption.assign(s);
                return;
            }
            FReading = true;
            FAtoms.clear();
            FCoords.clear();
            FBeg = l;
        } else if (!atomline) {
            Close(l - 1, filter);
            return;
        }
        ReadAtom(w);
    }
    // The end of the file counts as one blank line.
    void End(std::int64_t lastindex, const TTrajectoryFilter* filter) {
        if (FReading) Close(lastindex, filter);
    }

private:
    void ReadAtom(const TLineWords& w) {
        int el = 0;
        const std::string label(w.w[0]);
        if (FWholeList) {
            el = GetAtomCharge(label);
        } else if (!TryGetAtomCharge(label, el) || el < 0 || el > 105) {
            el = 0;
        }
        FAtoms.push_back(el);
        FCoords.push_back(Vector(Coord(w.w[1]), Coord(w.w[2]), Coord(w.w[3])));
    }
    void Close(std::int64_t lastline, const TTrajectoryFilter* filter) {
        FReading = false;
        const std::int64_t num = blockscount++;
        if (filter && !filter->Keeps(num)) return;
        TGeomData& g = structs.emplace_back();
        g.sourcestripbeg = FBeg;
        g.sourcestriplast = lastline;
        g.str = FCaption;
        g.coords.SetCapacity(static_cast<int>(FCoords.size()));
        for (const TVect& v : FCoords) g.coords.Add(v);
        if (structs.size() > 1 && FAtoms == structs.front().atoms)
            g.firstatoms = true;
        else
            g.atoms = FAtoms;
    }

    bool FWholeList;
    bool FReading = false;
    std::string FCaption;
    // The structure being read (the buffers are reused from one structure to the next).
    std::vector<int> FAtoms;
    std::vector<TVect> FCoords;
    std::int64_t FBeg = 0;
};

bool Identical(const std::deque<TGeomData>& s) {
    if (s.size() < 2) return false;
    for (size_t i = 1; i < s.size(); ++i)
        if (!s[i].firstatoms) return false;
    return true;
}

const std::vector<int>& AtomsOf(const std::deque<TGeomData>& s, const TGeomData& g) {
    return g.firstatoms ? s.front().atoms : g.atoms;
}

TIntArray ToIntArray(const std::vector<int>& v) {
    TIntArray a;
    a.SetCapacity(static_cast<int>(v.size()));
    for (int x : v) a.Add(x);
    return a;
}

// Builds the jobs of the collected structures; `list` is the whole file or nullptr.
void Assemble(TResultData& data, std::deque<TGeomData>& structs, bool onejob, const TParserList* list) {
    bool anycaption = false;
    for (const auto& s : structs)
        if (StringFilled(s.str)) {
            anycaption = true;
            break;
        }
    if (!anycaption)
        for (size_t k = 0; k < structs.size(); ++k) structs[k].str = "Geometry " + std::to_string(k + 1);

    if (onejob && !structs.empty()) {
        TJobData* job = data.NewJob();
        job->ftype = jtopt;
        job->fatoms = ToIntArray(structs[0].atoms);
        job->SetGeometriesCapacity(static_cast<int>(structs.size()));
        // Each structure is dropped once its step holds it.
        for (; !structs.empty(); structs.pop_front()) {
            TGeomData& s = structs.front();
            TStepGeometry* g = job->AddStep();
            static_cast<TVectsArray&>(*g) = std::move(s.coords);
            if (list)
                g->AddSourceLineStrip(*list, static_cast<int>(s.sourcestripbeg), static_cast<int>(s.sourcestriplast));
            g->Name = std::move(s.str);
        }
        SanitizeJobAtoms(*job);
        job->WatchCorrect();
        job->UnderAssignCoords();
        // Bonds are perceived once, on the first step, and handed to the others.
        job->Step(0)->CountBonds();
        job->SupplyBonds();
        job->SetStandScanBorders();
        job->fScanBorders[0].name = "XYZ geometries";
        job->fname = "Multiple XYZ files";
        std::string first = job->Step(0)->Name;
        std::transform(first.begin(), first.end(), first.begin(), [](unsigned char c) { return std::tolower(c); });
        const bool xtb = first.find("energy") != std::string::npos && first.find("xtb") != std::string::npos;
        for (int i = 0; i < job->fGeometriesCount; ++i) {
            TStepGeometry* g = job->Step(i);
            if (g->FHasEnergy) continue;
            double e = 0;
            g->FHasEnergy = CaptionEnergy(g->Name, xtb, e);
            if (g->FHasEnergy) g->FEnergy = e;
        }
    } else {
        for (auto& s : structs) {
            TJobData* job = data.AddSimpleStructureJob(s.str, ToIntArray(AtomsOf(structs, s)), s.coords);
            if (list)
                job->fMainGeometry->AddSourceLineStrip(*list, static_cast<int>(s.sourcestripbeg),
                                                       static_cast<int>(s.sourcestriplast));
            job->fMainGeometry->Description.Add(s.str);
        }
        TryGetEnergiesFromMultXYZFileCaptions(data);
        if (data.fjobscount > 1) data.FShowAsUpNode = true;
    }
    data.fName = "Multiple XYZ files";
}

} // namespace multxyz

void TryGetEnergiesFromMultXYZFileCaptions(TResultData& data) {
    for (int j = 0; j < data.fjobscount; ++j) {
        TStepGeometry* g = data.Job(j)->GetMainGeometry();
        if (!g || g->FHasEnergy) continue;
        double e = 0;
        g->FHasEnergy = CaptionEnergy(g->Name, false, e);
        if (g->FHasEnergy) g->FEnergy = e;
    }
}

void AddMultXYZFromList(TResultData& data, const TParserList& list, bool autoselectsinglemultiplejobs) {
    multxyz::TMultXYZScanner scan(true);
    const int count = list.Count();
    for (int l = 0; l < count; ++l) {
        const bool nextexists = l + 1 < count;
        const bool nextblank = !nextexists || !StringFilled(list.GetLine(l + 1));
        scan.Line(l, list.GetLine(l), nextexists, nextblank, nullptr);
    }
    scan.End(count - 1, nullptr);
    const bool onejob = multxyz::Identical(scan.structs) || !autoselectsinglemultiplejobs;
    multxyz::Assemble(data, scan.structs, onejob, &list);
}

void AddMultXYZFromListReader(TResultData& data, const TParserList& list, int, int) {
    AddMultXYZFromList(data, list, true);
}

void AddMultXYZFromBigFile(TResultData& data, const std::string& filename, bool& showsource,
                           const TTrajectoryFilter& filter) {
    // The scan reads each line once, in order, with the one after it: a small ring holds enough.
    constexpr std::int64_t ringlines = 3 * 4096;
    TBigFilesParser parser(filename, data.FSourceFileSize, ringlines);
    TOutProcNoPercentForm& progress = OutProcNoPercentForm();
    progress.Prepare("Reading the trajectory from .xyz file");
    multxyz::TMultXYZScanner scan(false);
    {
        TFinishGuard<TOutProcNoPercentForm> guard(progress);
        // Two lines are held: the current one and the next (for the header exception).
        std::string cur, next;
        bool haveCur = parser.GetStr(0, cur);
        std::int64_t l = 0;
        bool stopped = false;
        while (haveCur) {
            if (l % 100 == 0 && progress.OutProc()) {
                stopped = true;
                break;
            }
            const bool haveNext = parser.GetStr(l + 1, next);
            scan.Line(l, cur, haveNext, !haveNext || !StringFilled(next), &filter);
            std::swap(cur, next);
            haveCur = haveNext;
            ++l;
        }
        if (!stopped) scan.End(l - 1, &filter);
    }
    const bool whole = parser.SimplyKeepingParserList();
    multxyz::Assemble(data, scan.structs, multxyz::Identical(scan.structs), whole ? parser.ParserList() : nullptr);
    data.FDoNotShowSource = !whole;
    showsource = !data.FDoNotShowSource;
}

namespace {

// Numbered structure files named with several dots ("run.1.2.out"): a count, an energy and an
// atom line.
std::optional<TJobFileType> MultiXyzByNumberedName(const TFileToRecognise& file) {
    using namespace filetype_detail;
    const TFileHead& head = *file.Head();
    if (CountChar(file.Path(), '.') <= 2 || head.Count() < 3) return std::nullopt;
    const std::string_view l0 = CuttenStringView(head.Line(0));
    if (l0.empty() || !std::all_of(l0.begin(), l0.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    if (!IsNumericField(CuttenStringView(head.Line(1)))) return std::nullopt;
    const auto f2 = Fields(head.Line(2));
    if (f2.empty() || !IsElementField(f2[0]) || CountChar(head.Line(2), '.') != 3) return std::nullopt;
    return jftMultyStructXYZ;
}

} // namespace

TFileKind MultiXyzFileKind() {
    return {.kind = jftMultyStructXYZ,
            .recognition = {{7500, MultiXyzByNumberedName}},
            .containerReader = AddMultXYZFromListReader,
            .fileReader = [](TResultData& into, const std::string& file, const std::string&,
                             const TTrajectoryFilter& filter,
                             bool& showsource) { AddMultXYZFromBigFile(into, file, showsource, filter); },
            .readByParts = true};
}
