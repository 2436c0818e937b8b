#pragma once
// Point-group search over orientations of a nearly symmetric molecule, and the quick
// identification of a molecule's group number.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/simple_helpers.h"
#include "molecule/mol_data_principal_axes.h"
#include "molecule/point_group.h"

// smfew: few random orientations, for the group of an optimised structure without a window.
enum TSearchMode : std::uint8_t { smstan, smironman, smquick, smfew };

// The largest average displacement (angstrom) of a group that AutoPointGroupNum takes.
constexpr double kAutoGroupMaxDispl = 0.02;

// Random orientations tried per group in each mode.
int RandomTrialsOfMode(TSearchMode mode);

// The candidates found for one molecule (placed in its principal axes; not owned).
class TPointGroupApplInformation {
public:
    explicit TPointGroupApplInformation(TMoldataWithA* moldata) : FMolData(moldata) {}

    TMoldataWithA* FMolData;
    std::vector<TPointGroupSupplDescr> FItems;

    int FCount() const { return int(FItems.size()); }
    TPointGroupSupplDescr& Item(int i) { return FItems[i]; }

    // ---- Searches; false when the progress callback stopped it (the list is then empty).
    // inertvalues: the principal moments in the order of the molecule's axes.
    bool GetGroupsListFromNameAndTest(const std::string& groupname, const std::array<double, 3>& inertvalues,
                                      bool discarding, bool unused, TSearchMode searchmode,
                                      const TPercentOutProc& progress);
    bool GetGroupsListFromNameAndTest_NoAuto(const std::string& groupname, const std::array<double, 3>& inertvalues,
                                             bool discardbadbonds, TSearchMode searchmode,
                                             bool randomgeommodifications, bool loosekriteria,
                                             const TPercentOutProc& progress, double progressbeg,
                                             double progressrange);
    // The group number of the molecule (-1 C1, 99 Cinfv, 100 Dinfh, 101 one atom).
    int GetGroupsListQuick() const;

    bool FindAndDeleteEqualGroups(bool applyfornormal, bool applyforbadbonds, const TPercentOutProc& progress,
                                  double progressbeg, double progressrange);
    bool FineTuneGroups(bool applyfornormal, bool applyforbadbonds, const TPercentOutProc& progress,
                        double progressbeg, double progressrange);

    // ---- List maintenance
    void AddItem(const TPointGroupSupplDescr& item);
    void AddList(const TPointGroupApplInformation& other);
    void Assign(const TPointGroupApplInformation& other);
    void AssignWithoutDeleted(const TPointGroupApplInformation& other);
    void RemoveDeletedItems();
    void Clear() { FItems.clear(); }
    int ItemsWithBadBondsCount() const;
    int ItemsWithNotBadBondsCount() const;
    int GetNotDeletedItemsCount() const;
    void DeleteItemsWithBadBonds();
    void FindMoreItemsWithBadBonds();
    double GetMinGroupDispl() const;
    bool HasItem(int index, double maxpossibledispl) const;
    bool CheckItemHasPossiblyProblematicBonds(int index) const;

private:
    bool TakesPart(const TPointGroupSupplDescr& d, bool applyfornormal, bool applyforbadbonds) const {
        return (applyfornormal || d.BadBonds) && (applyforbadbonds || !d.BadBonds);
    }
    void AddTestGroup(const TPointGroup& basegroup, const TRotMatrix& testmatrix, bool discardbadbonds,
                      bool randomgeommodifications, bool loosekriteria);
    // Starts discarding candidates with bad bonds; true when it started.
    bool StartDiscarding();
};

// The quick identification of a molecule's group number, for callers without a search list.
int QuickPointGroupNum(const TMolData& mol);

// The group number of a structure from the "Auto" search (quick mode), whose tolerance suits
// optimised structures that are symmetric to a few thousandths of an angstrom only: the first
// candidate in the order of the groups window (good bonds, then the larger group number, then
// the smaller displacement) whose average displacement is at most maxdispl angstrom. One atom,
// linear molecules, and molecules the search finds no such group for get the quick answer.
int AutoPointGroupNum(const TMolData& mol, double maxdispl = kAutoGroupMaxDispl);
