// A step as a molecule and back: conversions to and from the molecule data.
#include "results/step_geometry.h"

#include <algorithm>
#include <vector>

#include "molecule/mol_data.h"
#include "molecule/work_molecule.h"
#include "results/job_data.h"

TAdvMolData* TStepGeometry::GetMolData_WithoutBonds() {
    if (FParentJob && fcount != FParentJob->fatoms.fcount) ApplyOrient(FirstOrient());
    auto* mol = new TAdvMolData();
    if (!FParentJob) return mol;
    const int n = std::min(fcount, FParentJob->fatoms.fcount);
    for (int i = 0; i < n; ++i) mol->AddAtom(FParentJob->fatoms.GetItem(i), GetVect(i));
    return mol;
}

TAdvMolData* TStepGeometry::GetMolData() {
    TAdvMolData* mol = GetMolData_WithoutBonds();
    mol->AddBondsOnce(BondsWithin(mol->FAtomsCount));
    return mol;
}

std::vector<TBondInfo> TStepGeometry::BondsWithin(int atomscount) const {
    std::vector<TBondInfo> bonds;
    bonds.reserve(static_cast<size_t>(BondsCount()));
    for (int b = 0; b < BondsCount(); ++b) {
        const TBondRec& r = FBonds[static_cast<size_t>(b)];
        if (r.atom1 < atomscount && r.atom2 < atomscount) bonds.push_back({r.atom1, r.atom2, static_cast<TBondType>(r.bondtype)});
    }
    return bonds;
}

TMolData* TStepGeometry::GetMolData_WithoutBonds(int orient) const {
    auto* mol = new TMolData();
    if (!FParentJob || orient < MinOrient || orient > MaxOrient) return mol;
    const TIntArray& atoms = FParentJob->SourceAtoms(orient).atoms;
    int count = 0;
    const TVect* coords = SourceCoordsData(orient, count);
    const int n = std::min(atoms.fcount, count);
    for (int i = 0; i < n; ++i) mol->AddAtom(atoms.GetItem(i), coords[i]);
    return mol;
}

void TStepGeometry::SetMolData(const TMolData& moldata, int orient) {
    if (orient < MinOrient || orient > MaxOrient) return;
    TSourceCoordsRec& sc = SourceCoords(orient);
    if (moldata.FAtomsCount != static_cast<int>(sc.Coords.size())) return;
    for (int i = 0; i < moldata.FAtomsCount; ++i) sc.Coords[static_cast<size_t>(i)] = moldata.FAtoms[i].Pos;
}

void TStepGeometry::ApplyMolDataCoords(const TMolData& moldata) {
    if (moldata.FAtomsCount != fcount) return;
    for (int i = 0; i < fcount; ++i) SetVect(i, moldata.FAtoms[i].Pos);
}

TMolData* TStepGeometry::GetMolData_AddingGradient(int gradnum, double factor) const {
    auto* mol = new TMolData();
    if (!FParentJob) return mol;
    const int o = FParentJob->FGradOrient;
    if (o < MinOrient || o > MaxOrient) return mol;
    const TIntArray& atoms = FParentJob->SourceAtoms(o).atoms;
    int count = 0;
    const TVect* coords = SourceCoordsData(o, count);
    const bool hasgrad = gradnum >= 0 && gradnum < FGradients.GradsCount;
    const int n = std::min(atoms.fcount, count);
    for (int i = 0; i < n; ++i) {
        TVect p = coords[i];
        if (hasgrad && i < FGradients.Grads[gradnum].fcount)
            p = SumVects(p, MultVect(FGradients.Grads[gradnum].GetVect(i), factor));
        mol->AddAtom(atoms.GetItem(i), p);
    }
    mol->CountBonds(true, true, false);
    return mol;
}
