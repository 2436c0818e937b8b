// Orientation lists of the results window and the rules that switch the
// orientation when data of one orientation only are shown.
#include <algorithm>

#include "explorer/results_tree.h"
#include "molecule/current_molecule.h"
#include "results/main_geometry.h"
#include "results/result_data.h"
#include "render/camera_lighting.h"
#include "scene/molecule_view.h"

int TResultDataTree::CurOrient() const {
    const TComboState& c = Charges.OrientsCombo;
    if (c.Enabled && c.HasItem()) return c.CurObject();
    return fdata && fdata->fType == jftGauss && fdata->HasOptJobs() && !fdata->HasFreqJobs() ? 1 : 0;
}

void TResultDataTree::SetPossibleOrients(TStepGeometry* geom) {
    TComboState& c = Charges.OrientsCombo;
    if (!geom || !geom->FParentJob) return;
    TJobData& job = *geom->FParentJob;
    const int n = std::min(job.GetOrientsCount(), MaxOrient + 1);
    const int prev = CurOrient();
    c.Clear();
    for (int q = 0; q < n; ++q)
        if (geom->HasOrient(q)) c.Add(job.SourceAtoms(q).orientname, q);
    c.ItemIndex = c.Count() - 1;
    for (int i = 0; i < c.Count(); ++i)
        if (c.Objects[static_cast<size_t>(i)] == prev) c.ItemIndex = i;
}

bool TResultDataTree::SetOrient(int neworient) {
    TComboState& c = Charges.OrientsCombo;
    for (int i = 0; i < c.Count(); ++i)
        if (c.Objects[static_cast<size_t>(i)] == neworient) {
            c.ItemIndex = i;
            OrientsComboClick();
            return true;
        }
    return false;
}

bool TResultDataTree::CanUseInputOrientForAtProps() const {
    if (!fdata || fdata->fType != jftGauss || !selectednode) return false;
    const TJobData* job = selectednode->Job();
    if (!job) return false;
    const TSourceAtomsRec& o0 = job->SourceAtoms(0);
    const TSourceAtomsRec& o1 = job->SourceAtoms(1);
    if (!o1.existing) return false;
    return !o0.existing || o0.atoms.Count() == o1.atoms.Count();
}

void TResultDataTree::CheckOrientForAtomicProps() {
    if (!CanUseInputOrientForAtProps() && CurOrient() != 0) SetOrient(0);
}

void TResultDataTree::CheckOrientForAtomicProps(int propnum) {
    if (propnum == -1) propnum = 0;
    if (fdata && fdata->fType == jftGamess) {
        if (TMainNodeData* g = SelectedGeometryNode(); g && g->FGeom && propnum >= 0 &&
                                                       propnum < static_cast<int>(g->FGeom->FProps.size()) &&
                                                       g->FGeom->FProps[static_cast<size_t>(propnum)].Orient) {
            const int o = *g->FGeom->FProps[static_cast<size_t>(propnum)].Orient;
            if (o != CurOrient()) SetOrient(o);
            return;
        }
    }
    CheckOrientForAtomicProps();
}

void TResultDataTree::OrientsComboClick() {
    TChargesPanelControls& c = Charges;
    const int neworient = CurOrient();
    TJobData* job = selectednode ? selectednode->Job() : nullptr;
    if (c.ShowGradCheck.Checked && job && neworient != job->FGradOrient) {
        c.ShowGradCheck.Checked = false;
        ShowGradientClick();
    }
    if (c.ShowDipCheck.Checked && neworient != 0) {
        c.ShowDipCheck.Checked = false;
        ShowDipoleClick();
    }
    TMainNodeData* geom = SelectedGeometryNode();
    bool compatible = false;
    if (geom && geom->FGeom && c.ShowPropsCheck.Checked && c.PropsCombo.HasItem() &&
        c.PropsCombo.ItemIndex < static_cast<int>(geom->FGeom->FProps.size())) {
        const TAtomPropRec& p = geom->FGeom->FProps[static_cast<size_t>(c.PropsCombo.ItemIndex)];
        compatible = p.Orient == neworient;
    }
    if (!compatible && !CanUseInputOrientForAtProps() && (c.ShowPropsCheck.Checked || c.ShowBondPropsCheck.Checked) &&
        neworient != 0) {
        if (c.ShowPropsCheck.Checked) {
            c.ShowPropsCheck.Checked = false;
            PropsComboClick();
        }
        if (c.ShowBondPropsCheck.Checked) {
            c.ShowBondPropsCheck.Checked = false;
            BondPropsComboClick();
        }
    }
    if (selectednode && selectednode->Kind() == TNodeKind::Freq) {
        if (job) {
            job->SetOrient(neworient);
            ApplyViewRequest(Picture, Molecule, job->ApplyMainGeometry(Molecule, neworient));
            UpdateShownKoordinates(Picture, Molecule, SurfaceCentre(Scene));
        }
    } else if (selectednode) {
        selectednode->ApplyGeom();
        if (geom && c.ShowBondPropsCheck.Checked && c.BondPropsCombo.HasItem()) geom->ShowBondProps(c.BondPropsCombo.ItemIndex);
    }
    NodeShown();
}

void TResultDataTree::OrientsCombo1Click() {
    Charges.OrientsCombo.ItemIndex = OptCtl.OrientsCombo1.ItemIndex;
    OrientsComboClick();
}

void TResultDataTree::OrientsCombo2Click() {
    Charges.OrientsCombo.ItemIndex = FreqCtl.OrientsCombo2.ItemIndex;
    OrientsComboClick();
}
