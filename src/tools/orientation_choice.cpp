/*
 * Finds the point groups that fit a molecule, ranks them and draws the symmetry elements of one.
 * InitAll must run first: it works on a copy turned to its principal axes and stores the records,
 * the molecule's size and the translations. SortGroups can be called again after FSortByDispl
 * changes, and it changes what an index means to GroupLines and ShowGroupOnMol. ShowGroupOnMol
 * uses the stored size and translation to put the elements onto the shown molecule.
 */
#include "tools/orientation_choice.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "foundation/positions.h"
#include "foundation/progress_windows.h"
#include "foundation/text_basic.h"
#include "molecule/chem_data.h"
#include "platform/notifier.h"
#include "scene/shown_vectors.h"

std::string GroupLine(const TGroupRec& rec, int position, int count, bool withname) {
    std::string s;
    if (count >= 2) s = std::to_string(position) + ": ";
    char buf[64];
    std::snprintf(buf, sizeof buf, "R=%.5f", rec.Displ);
    s += buf;
    if (withname) s += " [" + rec.Group.FName + "]";
    if (rec.PossiblyProblematicGroup || rec.StrangeGroup) {
        s += " (";
        if (rec.PossiblyProblematicGroup) s += "?";
        if (rec.StrangeGroup) s += "??";
        s += ")";
    }
    return s;
}

// Clears the old records before searching, so after a cancelled or fruitless search the list is
// empty. The translations and the sorted order are set only when the search ran to its end.
bool TGroupsListCore::InitAll(const TMolData& mol, const std::string& groupname) {
    Clear();
    std::string low = CuttenString(groupname);
    for (char& c : low) c = char(std::tolower(static_cast<unsigned char>(c)));
    FGroupUndefined = low == "auto";

    TMoldataWithA axes;
    axes.Assign(mol);
    TVect moments = axes.SetPrincipalAxes();
    double radius = 0;
    for (int i = 0; i < axes.FAtomsCount; ++i) {
        const TAtomInfo& a = axes.FAtoms[i];
        // The farthest reach of an atom from the origin of the turned copy, its van der Waals
        // radius included; twice this is the molecule's size, from which planes and axes are
        // scaled.
        radius = std::max(radius, CoordsDist(a.Pos, TVect{}) + VanRadii[TableElementOf(a.AtomType)]);
    }
    FMolSize = 2 * radius;

    TOutProcForm& progress = OutProcForm();
    progress.Prepare("Testing point groups");
    TPointGroupApplInformation info(&axes);
    bool ok;
    {
        // The guard lives only in this block, so it is destroyed before the result is examined and
        // before the message below can appear.
        TFinishGuard<TOutProcForm> finish(progress);
        ok = info.GetGroupsListFromNameAndTest(groupname, {moments.x, moments.y, moments.z}, true, false, FSearchMode,
                                               progress.AsOutProc());
    }
    if (!ok) return false;
    for (int i = 0; i < info.FCount(); ++i) {
        TPointGroupSupplDescr& d = info.Item(i);
        TGroupRec r;
        r.Displ = std::fabs(d.DisplVal);
        r.StrangeGroup = d.BadBonds;
        r.PossiblyProblematicGroup = info.CheckItemHasPossiblyProblematicBonds(i);
        r.Group.Assign(d.group);
        r.nums.Assign(d.Nums);
        FGroups.push_back(std::move(r));
    }
    FPrAxesTranslation = axes.FPrincipalAxesTrans;
    FUnderTranslation = UnderTranslation(FPrAxesTranslation);
    if (FGroups.empty()) {
        qv::GetNotifier().ShowMessage(
            groupname == "Auto" ? "Can't find appropriate axes orientation. Probably the molecule has the C1 symmetry."
                                : "Can't find appropriate axes orientation. The molecular geometry is not enough close "
                                  "to required symmetry.");
        return false;
    }
    SortGroups();
    return true;
}

// Groups with bad bonds go last in either mode. Sorting by displacement then puts doubtful bonds
// after the others and compares Displ, where differences up to 1e-10 count as equal and the higher
// group number wins.
bool TGroupsListCore::RanksAbove(const TGroupRec& a, const TGroupRec& b) const {
    if (a.StrangeGroup != b.StrangeGroup) return !a.StrangeGroup;
    // By group order the highest group within tolerance comes first, doubtful bonds or not.
    if (!FSortByDispl) {
        if (a.groupnamenum != b.groupnamenum) return a.groupnamenum > b.groupnamenum;
        return a.Displ < b.Displ;
    }
    if (a.PossiblyProblematicGroup != b.PossiblyProblematicGroup) return !a.PossiblyProblematicGroup;
    if (std::fabs(a.Displ - b.Displ) <= 1e-10) return a.groupnamenum > b.groupnamenum;
    return a.Displ < b.Displ;
}

// The group numbers must be filled in before the loop, because RanksAbove reads them. Equality
// within a tolerance is not transitive (0 and 0.8e-10 tie, as do 0.8e-10 and 1.6e-10, but 0 and
// 1.6e-10 do not), so this order does not meet what std::sort requires.
void TGroupsListCore::SortGroups() {
    for (TGroupRec& r : FGroups) r.groupnamenum = PointGroupNumOfName(r.Group.FName);
    // Selection sort: the earliest of equally ranked records comes first.
    for (std::size_t pos = 0; pos < FGroups.size(); ++pos) {
        std::size_t best = pos;
        for (std::size_t k = pos + 1; k < FGroups.size(); ++k)
            if (RanksAbove(FGroups[k], FGroups[best])) best = k;
        if (best != pos) {
            // Moving the record out and inserting it at pos, instead of swapping, keeps the
            // records it passes in their order.
            TGroupRec moved = std::move(FGroups[best]);
            FGroups.erase(FGroups.begin() + std::ptrdiff_t(best));
            FGroups.insert(FGroups.begin() + std::ptrdiff_t(pos), std::move(moved));
        }
    }
}

std::vector<std::string> TGroupsListCore::GroupLines() const {
    std::vector<std::string> r;
    for (std::size_t i = 0; i < FGroups.size(); ++i)
        r.push_back(GroupLine(FGroups[i], int(i) + 1, int(FGroups.size()), FGroupUndefined));
    return r;
}

void TGroupsListCore::ShowGroupOnMol(TPicture& pic, int index, TShownVectors& vectors, double symplanesize) const {
    vectors.ClearVectors();
    vectors.ClearPlanes();
    // An index outside the list, such as -1, just leaves the old elements removed.
    if (index < 0 || index >= int(FGroups.size())) return;
    const TPointGroup& g = FGroups[index].Group;
    // Takes a point from the group's own frame through its matrix and then the stored translation.
    // All drawn points must pass through it to stay aligned with the molecule.
    auto place = [&](const TVect& p) { return MoveRotateVect(RotateVect(p, g.FSpecMatrix), FUnderTranslation); };
    const TVect origin = place(TVect{});
    const double h = FMolSize * 0.5 * symplanesize;
    for (int i = 0; i < g.FMainOperationsCount; ++i) {
        const TPointOperation& op = g.GetMainOperation(i);
        if (op.FType == potPlane) {
            TVect n = NormalizedVect(op.FVect);
            std::array<TVect, 4> c;
            // A normal along z would make the cross product with z vanish, leaving nothing to
            // normalize, so the xy square is used directly.
            if (std::fabs(n.z) > 1 - 1e-9) {
                c = {TVect{-h, -h, 0}, TVect{h, -h, 0}, TVect{h, h, 0}, TVect{-h, h, 0}};
            } else {
                // The square contains z and the direction perpendicular to the normal in xy
                // (for a horizontal normal); otherwise it is the xy square turned onto the normal.
                TVect along = NormalizedVect(VectMult(TVect{0, 0, 1}, n));
                TVect up = NormalizedVect(VectMult(n, along));
                for (int k = 0; k < 4; ++k) {
                    // Walks round the square so that neighbouring corners share an edge. For a
                    // normal along x, along is y and up is z, and h = 5 gives (0,-5,-5), (0,5,-5),
                    // (0,5,5), (0,-5,5).
                    double sa = (k == 1 || k == 2) ? h : -h, su = (k >= 2) ? h : -h;
                    c[k] = SumVects(MultVect(along, sa), MultVect(up, su));
                }
            }
            vectors.AddPlane(place(c[0]), place(c[1]), place(c[2]), place(c[3]), 0, false);
        } else if (op.FType == potAxis || op.FType == potSAxis) {
            TVect d = MultVect(NormalizedVect(op.FVect), h);
            // Subtracting the placed origin removes the shift and leaves only the turned
            // direction, of length h.
            vectors.AddVector(pic, origin, SubstrVects(place(d), origin), vtSymAxes);
        }
    }
}
