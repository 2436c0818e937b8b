#pragma once
// The element-pair bond table (up to five bond kinds per pair of elements) and the
// options of bond perception, with their file bonds5.bin.
#include <array>
#include <string>
#include <vector>

#include "molecule/chem_data.h"

constexpr int kMaxBondKinds = 5;
// Size of a bonds5.bin whose pairs all hold the default kind.
constexpr int kDefaultBondsFileSize = 4 + 5671 * 2 + 77;

struct TPossibleBondTypeData {
    TBondType typ = btSingle;
    double standardvalue = 0; // angstrom; negative: no standard length
    double maxvalue2 = 0;     // largest bonded distance, squared (angstrom^2)
};

struct TPossibleBondData {
    int typescount = 0;
    double maxvalue = 0;
    double maxvalue2 = 0;
    std::array<TPossibleBondTypeData, kMaxBondKinds> types{};
};

class TPossibleBondsDataList {
public:
    bool CalculateBonds = false;
    bool CountHBonds = false;
    bool UseAngleCutoffForBondsCounting = false;
    bool UseAngleCutoffForHBondsCounting = false;
    double AngleCutoffMin = 0;       // radians
    double AngleCutoffMinHBonds = 0; // radians
    bool AdjustBondsByValences = false;
    bool AdjustSettongDoubleBonds = false;
    bool DoNotComputeHBondsForBigMols = false;
    bool UseShortContactsMethod = false;
    bool DoNotIdentifyIntramHBonds = false;
    bool DoNotIdentifyHBondsForProtonsAttachedToC = false;
    bool fSavedOptionCalculateBonds = false;

    // Every pair starts empty; the pairs' storage is made at the first change, so a table that
    // is never filled (and the start of the program) costs no memory.
    TPossibleBondsDataList() = default;

    TPossibleBondData& Bonds(int type1, int type2) {
        if (FBonds.empty()) FBonds.resize(kElementsCount * kElementsCount);
        return FBonds[type1 * kElementsCount + type2];
    }
    const TPossibleBondData& Bonds(int type1, int type2) const {
        return FBonds.empty() ? NoPair() : FBonds[type1 * kElementsCount + type2];
    }

    // Every option off, both angles 0 and every pair empty.
    void ResetAll();
    void CopyOptionsFrom(const TPossibleBondsDataList& other);
    bool OptionsEqual(const TPossibleBondsDataList& other) const;
    bool PairsEqual(const TPossibleBondsDataList& other) const;

    TBondType PossibleBond(TAtomType type1, TAtomType type2, double range2) const;
    bool StandardBondLength(int type1, int type2, TBondType bondtype, double& res) const;
    double StandardBondLength(int type1, int type2, TBondType bondtype) const;
    double FindBondLength(int typ1, int typ2, TBondType bondtype) const;

    void AddPossibleBond(int type1, int type2, TBondType typ, double length);
    void AddPossibleBondWithoutExpand(int type1, int type2, TBondType typ, double length);
    void AddBondsFromCovRadii();
    void Finish(); // defaults from radii, mirror, sort, maxima
    // The longest bonded distance of any pair of the given elements (angstrom).
    double LongestBondLength(const std::vector<int>& elements) const;

    // Binary form of bonds5.bin; Read raises EQuorvantaError for a truncated file or a count above 5
    // and leaves this table unchanged then.
    std::string WriteToBytes() const;
    void ReadFromBytes(const std::string& bytes);

    void SaveOptionCalculateBonds();
    void RestoreOptionCalculateBonds();

private:
    static const TPossibleBondData& NoPair();
    std::vector<TPossibleBondData> FBonds; // 106 x 106, [type1][type2]; empty while every pair is
};

extern TPossibleBondsDataList PossibleBondsData;
extern TPossibleBondsDataList ShortContactsData;

double StandBondLenFromMoldenRad(int atom1, int atom2);
void DiagExtendBondsData(TPossibleBondsDataList& data);
void SortBondsData(TPossibleBondData& possdata);
void FinalizeBondsData(TPossibleBondData& possdata);

// Operations on PossibleBondsData.
TBondType PossibleBond(TAtomType type1, TAtomType type2, double range2);
bool StandardBondLength(int type1, int type2, TBondType bondtype, double& res);
double StandardBondLength(int type1, int type2, TBondType bondtype);
double FindBondLength(int typ1, int typ2, TBondType bondtype);
void AddPossibleBond(int type1, int type2, TBondType typ, double length);
void AddPossibleBondWithoutExpand(int type1, int type2, TBondType typ, double length);
void AddBondsFromCovRadii();
void FinishPossibleBondsData();
// Reads a bonds5.bin into PossibleBondsData and finishes it; raises on a missing or broken file.
void LoadBondsData(const std::string& filename);
void LoadBondsData(); // the shipped or user copy of bonds5.bin
void SaveBondsData(const std::string& filename);
void SaveBondsData(); // to the user data folder
// Start-up entry: the tables of the elements, then bonds5.bin; a missing or broken file gives
// the table built from the program's own bond source, said once. Returns true when the file was used.
bool LoadAndPrepareBondsData();
// Makes sure PossibleBondsData is ready: LoadAndPrepareBondsData on first use when nothing has
// loaded a table yet.
void EnsureBondsDataReady();
