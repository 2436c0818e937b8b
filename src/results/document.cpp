#include "results/document.h"

#include <algorithm>

#include "molecule/charge_multiplicity.h"
#include "molecule/mol_data.h"

TChargeMultRec FittedChargeMult(const TMolecule& mol, TChargeMultRec cm) {
    // An edited structure may no longer have the electron count the pair was given for: a charge
    // beyond its electrons leaves none, and the multiplicity is the lowest the electrons left allow.
    const int electrons = mol.GetCurMolData()->GetFullNumberOfElectrons();
    if (ChargeMultiplicityError(electrons, cm.Charge, cm.Multiplicity).empty()) return cm;
    cm.Charge = std::min(cm.Charge, electrons);
    cm.Multiplicity = LowestMultiplicity(electrons - cm.Charge);
    return cm;
}

TChargeMultRec DocumentChargeMult(const TDocument& doc, int shownjob) {
    std::optional<TChargeMultRec> cm = doc.ChargeMult;
    if (!cm && shownjob >= 0 && shownjob < doc.Results.fjobscount) cm = doc.Results.Job(shownjob)->FChargeMult;
    return FittedChargeMult(doc.Molecule, cm.value_or(TChargeMultRec{}));
}
