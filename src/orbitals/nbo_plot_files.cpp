// The plot files of NBO (orbitals of several kinds in the AO basis of the
// FILE31 job) and its ".nbo" output.
#include "orbitals/nbo_plot_files.h"

#include <algorithm>
#include <filesystem>

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "orbitals/orbital_list.h"
#include "results/nbo_analysis.h"
#include "results/job_data.h"
#include "results/result_data.h"

// Both tables are indexed directly by the kind that NBOFileKind returns, so their order is fixed
// and a negative kind must never reach them; FileName turns that case aside first.
const char* const StandardNBOFileNames[14] = {
    "FILE31 (coordinates+basis set)", "FILE32 (PNAOs)", "FILE33 (NAOs)",  "FILE34 (PNHOs)", "FILE35 (NHOs)",
    "FILE36 (PNBOs)",                 "FILE37 (NBOs)",  "FILE38 (PNLMOs)", "FILE39 (NLMOs)", "FILE40 (MOs)",
    "FILE41 (NOs)",                   "FILE42 (AO density matrix)", "FILE43 (RNBOs)", "FILE44 (RNBOs)"};
const char* const StandardNBOOrbNames[14] = {"??",   "PNAO", "NAO", "PNHO", "NHO", "PNBO",       "NBO",
                                             "PNLMO", "NLMO", "MO",  "NO",   "AO Density", "RNBO", "RNBO"};

namespace nboplot {

// Kinds 6, 8, 12 and 13 are the NBO, NLMO and two RNBO entries of the name table. For them
// ReadTableForMatrix looks for occupancies right after the coefficients.
bool KindHasOccupancies(int kind) { return kind == 6 || kind == 8 || kind == 12 || kind == 13; }

std::string FileName(int kind) { return kind < 0 ? "Output file (NBO bonds)" : StandardNBOFileNames[kind]; }

// The mark is compared from the second character on, whatever the first one is. The length test of
// 11 (one skipped plus ten compared) also keeps substr(1) within the line.
bool HasBetaMark(std::string_view l) {
    return l.size() >= 11 && (l.substr(1, 10) == "BETA  SPIN" || l.substr(1, 10) == "beta  spin");
}

// Fills an n by n matrix from lines of five numbers, each orbital starting on a new line. With n =
// 12 an orbital takes L = 3 lines, so the coefficient of AO 7 in orbital 2 is word 2 of line
// begline + 3 * 2 + 1. A short or damaged table keeps the orbitals read in full before the break.
void ReadTableForMatrix(const TParserList& list, int begline, TOrbitalsMatrix& m, const std::string& orbname,
                        bool withocc, bool beta, bool hasbeta, int n, TJobData& job) {
    m.SetCount(n, n);
    const int L = (n - 1) / 5 + 1;
    int count = n;
    for (int i = 0; i < n && count == n; ++i) {
        m.MO(i).orbnum = i;
        std::vector<std::string_view> words;
        int wordsline = -1;
        for (int j = 0; j < n; ++j) {
            const int line = begline + L * i + j / 5;
            // Setting count to i ends both loops: the break leaves the inner one, and the outer
            // one runs only while count equals n.
            if (line >= list.Count()) {
                count = i;
                break;
            }
            // Five successive coefficients share a line, so it is split again only when the line
            // number changes.
            if (line != wordsline) {
                words = SeekStringViews(list.LineView(line), 6);
                wordsline = line;
            }
            double v;
            const size_t w = size_t(j % 5);
            // A word without a decimal point ends the table even if it is a number, which keeps
            // integers from being taken for coefficients.
            if (w >= words.size() || words[w].find('.') == std::string_view::npos || !TryStrToFloat(words[w], v)) {
                count = i;
                break;
            }
            m.Coef(j, i) = v;
        }
    }
    // Storage stays sized for n orbitals while FXCount drops to the complete ones, so a partly
    // filled column lies outside the count.
    m.FXCount = count;
    if (withocc)
        for (int i = 0; i < count; ++i) {
            // Occupancies are sought after the count orbitals actually read, again five to a line.
            // With L = 3 and count = 12 they start at begline + 36, and orbital 7 takes word 2 of
            // the next line.
            const int line = begline + L * count + i / 5;
            if (line >= list.Count()) break;
            double v;
            // An unreadable occupancy is a minor error: it is flagged on the job, the earlier
            // occupancies stay, and the orbitals remain usable.
            if (!TryStrToFloat(GetSubStringViewByNumInString(list.LineView(line), i % 5), v)) {
                m.MO(i).HasOccupiedVal = false;
                job.FNonSignificantReadError = true;
                break;
            }
            m.MO(i).OccupiedVal = v;
            m.MO(i).HasOccupiedVal = true;
        }
    // Names come after the occupancies because they include them, as in "Alpha NBO 3
    // (occ.=1.98000)". The loop runs to n, so the records past FXCount are named too.
    for (int i = 0; i < n; ++i) {
        TMolOrbitalRec& r = m.MO(i);
        r.name = orbname + " " + std::to_string(i + 1);
        if (r.HasOccupiedVal) r.name += " (occ.=" + Format("%.5f", {r.OccupiedVal}) + ")";
        if (hasbeta) r.name = (beta ? "Beta " : "Alpha ") + r.name;
        r.briefname = r.name;
    }
    m.FIsBeta = beta;
    m.MatExisting = true;
    m.FIsNormal = true;
}

} // namespace nboplot

// The extension is lowercased first, so case doesn't matter. ".32" to ".41" map to 1 to 10 by
// position; anything unlisted, ".31" and ".42" included, gives 0.
int NBOFileKind(const std::string& filename) {
    std::string ext = std::filesystem::path(filename).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".nbo") return -1;
    static const char* exts[] = {".32", ".33", ".34", ".35", ".36", ".37", ".38", ".39", ".40", ".41"};
    for (int i = 0; i < 10; ++i)
        if (ext == exts[i]) return i + 1;
    if (ext == ".43") return 12;
    if (ext == ".44") return 13;
    return 0;
}

// The argument checks come before NewJob, so a call refused there leaves data as it was. Past that
// point the new job stays in data even when the result is false.
bool AddNBOCubeFromList(TResultData& data, const TParserList& list, int basicjobnum, int nbofiletype) {
    if (list.Count() <= 4 || basicjobnum < 0 || basicjobnum >= data.fjobscount) return false;
    TJobData& basic = *data.Job(basicjobnum);
    TJobData& job = *data.NewJob();
    job.ftype = jtsingle;
    job.FRole = TJobRole::Addition;
    job.fatoms.Assign(basic.fatoms);
    job.fMainGeometry->Assign(*basic.fMainGeometry);
    job.fMainGeometry->WatchExisting();
    job.fMainGeometry->Name = nboplot::FileName(nbofiletype);
    job.fname = job.fMainGeometry->Name;
    TMainGeometry& main = *job.fMainGeometry;
    // An ".nbo" output holds an analysis and no coefficient table, so this branch returns before
    // any basis or matrix is touched.
    if (nbofiletype < 0) {
        job.WatchCorrect();
        job.UnderAssignCoords();
        int beg = 0, last = list.Count() - 1;
        const bool res = FindReadNBO(main, list, beg, last);
        for (int i = 1; i <= 4 && i < list.Count(); ++i) main.Description.Add(list.LineView(i));
        return res;
    }
    // The fields are held through base classes; the casts succeed on the objects that the
    // orbitalhooks functions create. A failed cast or a null pointer ends the read.
    auto* basis = dynamic_cast<TBasisData*>(job.FBasisData.get());
    const auto* basicbasis = dynamic_cast<const TBasisData*>(basic.FBasisData.get());
    auto* orbs = dynamic_cast<TOrbitalsMatrixList*>(main.forbitals.get());
    if (!basis || !basicbasis || !orbs) return false;
    basis->Assign(*basicbasis);
    // Set after Assign, so that the copied basis names its new job as parent.
    basis->FParentJob = &job;
    int betaline = -1;
    for (int i = 0; i < list.Count(); ++i)
        if (nboplot::HasBetaMark(list.LineView(i))) {
            betaline = i;
            break;
        }
    const bool hasbeta = betaline >= 0;
    // Starts below the heading, one line lower when there is a beta part, and moves on to the
    // first line with a decimal point. The limit at the last line keeps the index valid in a short
    // list.
    int alpha = std::min(hasbeta ? 4 : 3, list.Count() - 1);
    while (alpha < list.Count() - 1 && list.LineView(alpha).find('.') == std::string_view::npos) ++alpha;
    const std::string_view third = list.LineView(2);
    if (third.size() < 6 || third.substr(1, 5) != "-----") alpha = 0;
    // The table doesn't state its own size; the AO count of the copied basis gives both its
    // dimensions.
    const int n = basis->GetAOsCount();
    orbs->SetCount(hasbeta ? 2 : 1);
    const std::string orbname = StandardNBOOrbNames[nbofiletype];
    const bool occ = nboplot::KindHasOccupancies(nbofiletype);
    nboplot::ReadTableForMatrix(list, alpha, *orbs->GetMatrix(0), orbname, occ, false, hasbeta, n, job);
    if (hasbeta) nboplot::ReadTableForMatrix(list, betaline + 1, *orbs->GetMatrix(1), orbname, occ, true, true, n, job);
    orbs->FName = orbname + "s";
    orbs->GetMatrix(0)->FSecName = orbs->FName;
    if (hasbeta) {
        orbs->GetMatrix(1)->FSecName = "Beta " + orbs->FName;
        orbs->GetMatrix(0)->FSecName = "Alpha " + orbs->FName;
    }
    if (alpha != 0)
        for (int i = 0; i < 2 && i < list.Count(); ++i) main.Description.Add(list.LineView(i));
    job.WatchCorrect();
    job.UnderAssignCoords();
    job.SupplyBonds();
    orbs->FOrbExisting = true;
    orbs->SetSourceData(&main, job.fatoms, basis);
    orbs->AssignNBOBasisData();
    job.AddReadErrorStringToMainGeometryName();
    return true;
}

// The kind is handed back through nbofiletype before loading, so the caller has it even when
// nothing can be read.
bool AddNBOCubeFromFile(TResultData& data, const std::string& filename, int basicjobnum, int& nbofiletype) {
    nbofiletype = NBOFileKind(filename);
    TParserList list;
    list.LoadFromFile(filename);
    return AddNBOCubeFromList(data, list, basicjobnum, nbofiletype);
}
