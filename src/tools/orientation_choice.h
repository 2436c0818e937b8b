#pragma once
// The model of the window "Choose orientation": the candidate orientations of a point group found
// for the current molecule, their order and list lines, and the symmetry elements drawn for one.
#include <string>
#include <vector>

#include "molecule/point_group_search.h"

class TShownVectors;
struct TPicture;

struct TGroupRec {
    double Displ = 0;
    bool StrangeGroup = false;
    bool PossiblyProblematicGroup = false;
    TPointGroup Group;
    int groupnamenum = -1;
    TNumsGroup nums;
};

class TGroupsListCore {
public:
    std::vector<TGroupRec> FGroups;
    TTranslation FPrAxesTranslation;
    TTranslation FUnderTranslation;
    double FMolSize = 0;
    bool FGroupUndefined = false;
    bool FSortByDispl = false;
    TSearchMode FSearchMode = smstan;

    // Searches the molecule under the percent window "Testing point groups". False when
    // cancelled (silently) or when nothing was found (with the message for the name).
    bool InitAll(const TMolData& mol, const std::string& groupname);
    void SortGroups();
    // "1: R=0.00034 [C2v] (?)": position only with two or more records, the name only for auto.
    std::vector<std::string> GroupLines() const;
    // The symmetry elements of record index as shown vectors and planes (the old ones removed).
    void ShowGroupOnMol(TPicture& pic, int index, TShownVectors& vectors, double symplanesize) const;
    void Clear() { FGroups.clear(); }

private:
    // True when a ranks above b.
    bool RanksAbove(const TGroupRec& a, const TGroupRec& b) const;
};

// The text of one list line.
std::string GroupLine(const TGroupRec& rec, int position, int count, bool withname);
