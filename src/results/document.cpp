#include "results/document.h"

#include "molecule/mol_data.h"

bool ChargeMultPossible(const TMolecule& mol, const TChargeMultRec& cm) {
    return mol.GetCurMolData()->ElMultCombinationError(cm.Charge, cm.Multiplicity).empty();
}

TChargeMultRec FittedChargeMult(const TMolecule& mol, TChargeMultRec cm) {
    // An edited structure may no longer have the electron count the pair was given for.
    if (!ChargeMultPossible(mol, cm)) cm.Multiplicity = ChargeMultPossible(mol, {cm.Charge, 1}) ? 1 : 2;
    return cm;
}

TChargeMultRec DocumentChargeMult(const TDocument& doc, int shownjob) {
    std::optional<TChargeMultRec> cm = doc.ChargeMult;
    if (!cm && shownjob >= 0 && shownjob < doc.Results.fjobscount) cm = doc.Results.Job(shownjob)->FChargeMult;
    return FittedChargeMult(doc.Molecule, cm.value_or(TChargeMultRec{}));
}
