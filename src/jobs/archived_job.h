#pragma once
// One archived calculation job: the fields kept in the archive file and the
// texts derived from them, by which the archive window groups, sorts and
// filters the jobs.
#include <array>
#include <string>
#include <vector>

#include "results/job_info_fields.h"

class TStream;
class TMolecule;

enum TFilterCategory { fcBrutto = 0, fcDate = 1, fcEnergy = 2, fcChargeSpin = 3, fcType = 4 };
constexpr int FilterCategoriesCount = 5;

class TJobInfo : public TJobInfoFields {
public:
    int Number = 0; // position in its catalogue
    // Derived (UpdateAll).
    std::string MethString;        // MethodString before the first "/"
    std::string BasString;         // after it
    std::string BruttoText;        // gross formula without dummy atoms
    std::string ComplexBruttoText; // formulas of the bonded fragments joined by "+"
    std::string ChargeSpinText;    // "0,1" or "?,?"
    std::array<std::string, FilterCategoriesCount> FilterData;
    std::vector<int> OrigAtoms;    // non-dummy atoms in canonical order
    std::vector<TVect> OrigCoords;

    void Clear();
    // Copies the stored fields and the description, and ChargeSpinText (not Number,
    // not the other derived texts).
    void Assign(const TJobInfo& job);
    void AssignFields(const TJobInfoFields& job);

    // One record in the archive file's layout; the description takes no bytes.
    void AddToStream(TStream& s) const;
    // Raises EQuorvantaError on a record that cannot be right (cut short, counts that
    // do not fit, kinds or element numbers out of range, atoms without coordinates).
    void ReadFromStream(TStream& s);

    void UpdateAll();
    void UpdateBrutto();
    void UpdateOrigAtoms();
    void UpdateMethBas();
    void UpdateFilterData();

    // Whether another record's canonical atoms describe a structure similar to this one's.
    bool StructSimilar(const std::vector<int>& origatoms, const std::vector<TVect>& origcoords) const;
    // Replaces mol by this record's structure (bonds perceived).
    void PutToMolecule(TMolecule& mol) const;
};

// Energies in bands of 0.1 hartree: -78.5874 -> "-0078.6", 0.04 -> "+0000.0".
std::string JobEnergyText(double energy);
// "2012/03/05".
std::string JobDateText(double datetime);
// The job type's name, with " (incomplete)" for an optimisation that did not complete.
std::string JobTypeText(tjobtype jobtype, bool optimized);
// Canonical order of the non-dummy atoms: element, then distance from the first of
// them in bands of 0.15 A, then record order (indexes into atoms).
std::vector<int> CanonicalAtomOrder(const std::vector<int>& atoms, const std::vector<TVect>& coords);
