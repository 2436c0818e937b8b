/*
 * Builds the list of ions for one formula or structure and turns a chosen ion into an isotope
 * pattern or a structure file. ShowByMolData sets the structure and formula, Calculate fills Ions
 * through the AddFound helpers, and AddIon decides which candidates become lines. The text of a
 * line doubles as data: its key detects repeats, and SelectedIon parses formula and charge back
 * out of it, so the line format and these readers must change together. Selected indexes Ions, so
 * it is reset to -1 wherever the list is emptied.
 */
#include "tools/mass_spectrum.h"

#include "foundation/number_format.h"
#include "foundation/progress_windows.h"
#include "foundation/text_numbers.h"
#include "molecule/isotopes.h"
#include "platform/notifier.h"
#include "readers/molecule_text.h"
#include "results/molecule_series.h"

#include <algorithm>
#include <cmath>

std::string IonChargeText(int charge) { return charge == 1 ? "+" : std::to_string(charge) + "+"; }

// The key is formula plus charge, such as "C6H6(2+)", and leaves out the mass. A line without ")"
// is its own key.
std::string TMassSpecIon::Key() const {
    const std::size_t p = line.find(')');
    return p == std::string::npos ? line : line.substr(0, p + 1);
}

void TMassSpecAnalyzer::ShowByMolData(const TMolData& moldata) {
    FMolData.Clear();
    FMolData.AssignMolData(moldata);
    // Runs from the last atom down, so a deletion does not shift the indices still to be visited.
    for (int i = FMolData.AtomsCount() - 1; i >= 0; --i)
        if (FMolData.Atom(i).AtomType == 0) FMolData.DeleteAtom(i);
    BruttoForm = FMolData.GetBruttoArrayCompact().GetAsStr();
    Ions.clear();
    Selected = -1;
}

void TMassSpecAnalyzer::IsotopesFileHasChanged() {
    Ions.clear();
    Selected = -1;
}

void TMassSpecAnalyzer::CustomBruttoClick() {
    if (!SetCustomBrutto) BruttoForm = FMolData.GetBruttoArrayCompact().GetAsStr();
}

TMassSpecEnabled TMassSpecAnalyzer::Enabled() const {
    TMassSpecEnabled e;
    e.BruttoForm = SetCustomBrutto;
    const bool sel = Selected >= 0 && Selected < int(Ions.size());
    e.Spectrum = !Ions.empty() && sel;
    e.Filter = WhatToDo != 0;
    e.Peak = WhatToDo == 2;
    e.CustomizeBonds = FilterType == 3 && WhatToDo != 0;
    e.AddSameIons = FilterType != 0;
    e.Images = sel && Ions[std::size_t(Selected)].mol != nullptr;
    return e;
}

// The list shows mass over charge: 78.11184 with charge 2 gives 39.05592, and the peak window is
// compared with that value too. A repeated key is refused unless the ion brings a structure and
// AddSameIons is on, so ions made from a bare formula appear once per charge. The structure is
// copied, as the caller's fragment may be gone after the call.
bool TMassSpecAnalyzer::AddIon(const std::string& formula, double mass, int charge, const TMolData* mol) {
    const double v = mass / charge;
    if (FPeakTest && std::abs(v - FPeakPos) > FPeakErr) return false;
    const std::string key = formula + "(" + IonChargeText(charge) + ")";
    const bool exists = std::any_of(Ions.begin(), Ions.end(), [&](const TMassSpecIon& i) { return i.Key() == key; });
    if (exists && (!mol || !AddSameIons)) return false;
    TMassSpecIon ion;
    ion.line = key + ": " + ShownValueText(v, TShownQuantity::Mass) + " DA";
    if (mol) ion.mol = std::make_unique<TMolData>(*mol);
    Ions.push_back(std::move(ion));
    return true;
}

bool TMassSpecAnalyzer::AddFoundIonByBrutto(const TBruttoArrayCompact& brutto, int charge) {
    if (brutto.GetSumAtCount() == 0) return false;
    return AddIon(brutto.GetAsStr(), brutto.GetStandMass(), charge, nullptr);
}

bool TMassSpecAnalyzer::AddFoundIonByMolData(const TMolData& mol, int charge) {
    if (mol.AtomsCount() == 0) return false;
    const TBruttoArrayCompact b = mol.GetBruttoArrayCompact();
    return AddIon(b.GetAsStr(), b.GetStandMass(), charge, &mol);
}

// WhatToDo 0 lists only the whole molecule, 2 keeps only ions inside the peak window, and other
// values list all fragments. FilterType 0 splits the formula alone; the other filters need atoms
// and bonds, which is why they are refused with a custom formula. Returns before Ions.clear()
// leave the previous list in place.
void TMassSpecAnalyzer::Calculate() {
    const int task = WhatToDo;
    FPeakTest = task == 2;
    const int filter = FilterType;
    qv::Notifier& note = qv::GetNotifier();
    if (filter != 0 && SetCustomBrutto) {
        note.ShowMessage("With custom molecular formulas. the filters like \"Exclude rearrangement ions\" are not possible.");
        return;
    }
    EnsureIsotopesDataLoaded();
    const TBruttoArrayCompact brutto = GetBruttoArrayCompFromString(BruttoForm, false);
    if (brutto.GetSumAtCount() == 0) return;
    // IsTableElement must be tested first, because the atom type is then used as an index into
    // IsotopesData.
    for (int i = 0; i < brutto.FCount; ++i)
        if (brutto.fAtoms[std::size_t(i)].atcount > 0 &&
            (!IsTableElement(brutto.fAtoms[std::size_t(i)].atomtype) ||
             IsotopesData[std::size_t(brutto.fAtoms[std::size_t(i)].atomtype)].IsotopesCount == 0)) {
            note.ShowMessage("The molecule contains atoms for which the data on isotopes is not provided.");
            return;
        }
    // Converted before the list is cleared, so a bad charge field keeps the old ions. A bad peak
    // field is met later and leaves the list empty.
    const int maxcharge = StrToInt(MaxCharge);
    Ions.clear();
    Selected = -1;
    if (FPeakTest) {
        FPeakPos = StrToFloat(PeakPos);
        FPeakErr = StrToFloat(PeakErr);
    }
    // The structure enumerations are started and advanced on this copy, so FMolData is not the
    // object they run on.
    std::unique_ptr<TAdvMolData> copy;
    if (filter != 0) {
        if (FMolData.HasMoreThanOneMolecule(false)) {
            note.ShowMessage("Your molecule contains several isolated fragments.");
            return;
        }
        if (FMolData.AtomsCount() > 50 && filter != 3) {
            note.ShowMessage("Your molecule is too big and the number of possible atoms combinations is extremely large, so "
                             "they can't be enumerated by this algorithm (but the option \"Recombine ions after bonds removal\" "
                             "must work).");
            return;
        }
        copy = std::make_unique<TAdvMolData>(FMolData);
    }
    if (task == 0) {
        for (int z = 1; z <= maxcharge; ++z) AddFoundIonByBrutto(brutto, z);
        return;
    }
    // The whole molecule goes in ahead of the fragments, so declining the question below or
    // stopping early still leaves it listed if it passes the peak test.
    for (int z = 1; z <= maxcharge; ++z) {
        if (filter == 0) AddFoundIonByBrutto(brutto, z);
        else AddFoundIonByMolData(*copy, z);
    }
    std::int64_t variants = 0;
    TBruttoArrayCompact enumsource = brutto;
    if (filter == 0) enumsource.StartEnumeratingFragments(variants);
    else if (filter == 1 || filter == 2) copy->StartEnumeratingFragmentsBoolAt(variants);
    else copy->StartEnumeratingFragmentsRemBonds(variants);
    if (double(variants) > AskAboveVariants &&
        !note.AskYesNo("The search goes through " + FormatFloat("#,##0", double(variants)) +
                           " variants and may take very long. Start it?",
                       false))
        return;
    TProgressShowForm* form = nullptr;
    TPercentOutProc progress = Progress;
    if (!progress) {
        form = &ProgressShowForm();
        form->Prepare(1, 4);
        form->SetTempCaption("Enumerating " + FormatFloat("#,##0", double(variants)) + " variants", "Stop");
        progress = form->AsOutProc();
    }
    // The destructor closes the progress window on every way out of the loop, an exception
    // included. With a caller's own Progress the pointer is null and nothing is closed.
    struct TFinish {
        TProgressShowForm* f;
        ~TFinish() {
            if (f) f->Finish();
        }
    } finish{form};
    std::int64_t counter = 0;
    // At least 1, so the fraction stays defined when the variant count is zero.
    const double total = std::max<double>(1.0, double(variants));
    for (;;) {
        ++counter;
        // Progress is asked once per 100 variants to keep its cost low. Stopping keeps the ions
        // found so far.
        if (counter % 100 == 0 && progress(double(counter) / total)) break;
        if (filter == 0) {
            TBruttoArrayCompact frag;
            if (!enumsource.NextEnumFragment(frag)) break;
            for (int z = 1; z <= maxcharge; ++z) AddFoundIonByBrutto(frag, z);
        } else if (filter == 1 || filter == 2) {
            std::unique_ptr<TMolData> frag = copy->NextEnumFragmentBoolAtSafe(filter == 2);
            if (!frag) break;
            for (int z = 1; z <= maxcharge; ++z) AddFoundIonByMolData(*frag, z);
        } else {
            std::unique_ptr<TMolDatasList> frags = copy->NextEnumFragmentsRemBonds();
            if (!frags) break;
            for (const TMolData& m : frags->Items)
                for (int z = 1; z <= maxcharge; ++z) AddFoundIonByMolData(m, z);
        }
    }
}

// For "C6H6(2+): ..." the text between the brackets is "2+", which becomes 2 once the plus is
// dropped. "(+)" leaves no digits and means charge 1. The outputs are not touched when no line is
// selected.
bool TMassSpecAnalyzer::SelectedIon(TBruttoArrayCompact& brutto, int& charge) const {
    if (Selected < 0 || Selected >= int(Ions.size())) return false;
    const std::string& s = Ions[std::size_t(Selected)].line;
    const std::size_t open = s.find('(');
    if (open == std::string::npos) return false;
    const std::size_t close = s.find(')', open);
    std::string digits = s.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    if (!digits.empty() && digits.back() == '+') digits.pop_back();
    charge = digits.empty() ? 1 : StrToInt(digits);
    brutto = GetBruttoArrayCompFromString(s.substr(0, open), false);
    return true;
}

// Works in a local list, so res keeps its old content when the calculation is stopped.
bool ComputeIonPattern(const TBruttoArrayCompact& brutto, int charge, bool reltomax, const std::function<bool()>& stop,
                       TMassPoints& res) {
    TMassPoints pts;
    if (!brutto.GetMassSpectrum(stop, pts)) return false;
    if (charge > 1)
        for (TMassPoint& p : pts) p.x *= 1.0 / charge;
    // The cut is made on the raw intensities, before any scaling. Written as a negated comparison,
    // it also drops points whose intensity is not a number.
    pts.erase(std::remove_if(pts.begin(), pts.end(), [](const TMassPoint& p) { return !(p.y > 1e-10); }), pts.end());
    if (reltomax) {
        // Starting at 1e-10 rather than zero keeps the divisor positive.
        double mx = 1e-10;
        for (const TMassPoint& p : pts) mx = std::max(mx, p.y);
        for (TMassPoint& p : pts) p.y /= mx;
    }
    res = std::move(pts);
    return true;
}

std::string WriteFragmentFile(const std::filesystem::path& folder, const TMolData& mol) {
    if (mol.AtomsCount() == 0) return {};
    const std::string name = (folder / "molfragment.xyz").string();
    SaveToXYZFile(mol, name);
    return name;
}

std::string WriteAllFragmentsFile(const std::filesystem::path& folder, const std::vector<TMassSpecIon>& ions) {
    TBasGeomsTrajectory traj;
    for (std::size_t i = 0; i < ions.size(); ++i) {
        if (!ions[i].mol) continue;
        TMoldataAndName item;
        item.FMolData = std::make_unique<TMolData>(*ions[i].mol);
        item.FName = "Mol " + std::to_string(i + 1);
        traj.FItems.push_back(std::move(item));
    }
    if (traj.FItems.empty()) return {};
    const std::string name = (folder / "molfragment.xyz").string();
    traj.SaveToMultXYZFile(name, nullptr);
    return name;
}
