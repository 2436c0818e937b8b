/*
 * Fills and copies a job's force constants and its choice of masses. CreateByData has to come
 * before ReadFromFCHFile, which takes the expected count from FCoordsCount and writes into the
 * FValues already allocated.
 */
#include "results/hessian_u.h"

#include "results/fchreader_u.h"

void TAtomsIsotopesData::Assign(const TAtomsIsotopesData& other) {
    fAtomMassesBaseType = other.fAtomMassesBaseType;
    FAtoms.Assign(other.FAtoms);
    FExplicMasses.Assign(other.FExplicMasses);
}

void TAtomsIsotopesData::SetAtomMassesBaseType(TAtomsMassesBaseType newtype) {
    fAtomMassesBaseType = newtype;
    // The count comes from FAtoms, so the atoms must be set before switching to explicit masses.
    if (newtype == ambExplicVals) FExplicMasses.SetCount(FAtoms.fcount);
}

void THessian::CreateByData(const TIntArray& atomsofparentjob) {
    FAtoms.Assign(atomsofparentjob);
    FCoordsCount = 3 * FAtoms.fcount;
    FValues.assign(static_cast<size_t>(FCoordsCount) * static_cast<size_t>(FCoordsCount), 0.0);
    FAtomsIsotopesData.fAtomMassesBaseType = ambTypeIsotopes;
    FAtomsIsotopesData.FAtoms.Assign(FAtoms);
    FAtomsIsotopesData.FExplicMasses.SetCount(0);
}

void THessian::Assign(const THessian& other) {
    FAtoms.Assign(other.FAtoms);
    FCoordsCount = other.FCoordsCount;
    FValues = other.FValues;
    FAtomsIsotopesData.Assign(other.FAtomsIsotopesData);
}

bool THessian::ReadFromFCHFile(TFCHReader& reader) {
    const int s = reader.FindSection("Cartesian Force Constants");
    if (s < 0) return false;
    const TFCHSectionRec& sec = reader.FSections[static_cast<size_t>(s)];
    const long long n = FCoordsCount;
    // Two atoms give n = 6 and need 21 values; a mismatch returns before the matrix is touched.
    if (!sec.IsRational || static_cast<long long>(sec.RValues.size()) != n * (n + 1) / 2 ||
        sec.ItemsCount != n * (n + 1) / 2)
        return false;
    size_t k = 0;
    for (int i = 0; i < FCoordsCount; ++i)
        for (int j = 0; j <= i; ++j) {
            // Each value fills both triangles: k = 1 goes to (1, 0) and (0, 1).
            Value(i, j) = sec.RValues[k];
            Value(j, i) = sec.RValues[k];
            ++k;
        }
    return true;
}
