// Cube nodes and the cube panel: isosurfaces, mapped spheres and planes,
// kept surfaces, the contour steps, the colour legend and the column
// export and import, without widgets.
#include <cmath>
#include <exception>

#include "explorer/results_tree.h"
#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "molecule/current_molecule.h"
#include "molecule/bond_table.h"
#include "orbitals/volume_grid.h"
#include "platform/notifier.h"
#include "render/draw_frame.h"
#include "results/main_geometry.h"
#include "results/result_data.h"
#include "scene/isosurface_figures.h"
#include "scene/overlay_objects.h"
#include "scene/color_scale_legend.h"
#include "scene/grid_surfaces.h"
#include "scene/overlay_labels.h"
#include "render/camera_lighting.h"
#include "scene/molecule_view.h"
#include "scene/scene.h"

namespace withresultdatacubes {

// A panel value read as a number; the conversion error is shown and false returned otherwise.
bool PanelNumber(const std::string& text, double& value) {
    try {
        value = StrToFloat(text);
        return true;
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
}

int FindLegend(const TScene& scene) {
    for (int i = 0; i < scene.ObjectsCount; ++i)
        if (dynamic_cast<TPutingColorMap*>(scene.Objects[i])) return i;
    return -1;
}

} // namespace withresultdatacubes

int CubeJobNum(const TResultData& data, int cubenum) {
    if (cubenum < 0) return -1;
    for (int q = 0; q < data.fjobscount; ++q)
        if (data.Job(q)->ftype == jtcube && cubenum-- == 0) return q;
    return -1;
}

TSurfGeometry* TSurfNodeData::Grid() const {
    auto* mg = dynamic_cast<TMainGeometry*>(FGeom);
    return mg && mg->IsGrid() ? static_cast<TSurfGeometry*>(mg) : nullptr;
}

bool TSurfNodeData::ShowSurface() {
    using withresultdatacubes::PanelNumber;
    TSurfGeometry* g = Grid();
    const TSurfPanelControls& c = ftree->SurfCtl;
    double value = 0;
    if (!g || !PanelNumber(c.surfvaledit.Text, value)) return false;
    const bool both = c.DoubleSignedButton.Checked;
    if (c.OtherCubsText.empty()) {
        GenerateSurface(ftree->Picture, ftree->Scene, *g, value, nullptr, false, 0, 0, true, both);
        return true;
    }
    int n = 0;
    if (!TryStrToInt(c.OtherCubsText, n)) {
        qv::GetNotifier().ShowMessage("'" + c.OtherCubsText + "' is not a valid integer value", qv::MessageKind::Error);
        return false;
    }
    double lo = 0, hi = 0;
    if (!PanelNumber(c.MinValEdit.Text, lo) || !PanelNumber(c.MaxValEdit.Text, hi)) return false;
    const int q = CubeJobNum(*ftree->Data(), n - 1);
    const auto* other = q < 0 ? nullptr : dynamic_cast<const TSurfGeometry*>(ftree->Data()->Job(q)->fMainGeometry.get());
    if (!other) {
        ftree->Scene.IsoData.FullClear();
        return true;
    }
    GenerateSurface(ftree->Picture, ftree->Scene, *g, value, other, false, lo, hi, true, both);
    return true;
}

bool TSurfNodeData::ShowBear() {
    using withresultdatacubes::PanelNumber;
    TSurfGeometry* g = Grid();
    const TSurfPanelControls& c = ftree->SurfCtl;
    double k = 0, lo = 0, hi = 0;
    if (!g || !PanelNumber(c.BearScaleText(), k) || !PanelNumber(c.MinValEdit.Text, lo) ||
        !PanelNumber(c.MaxValEdit.Text, hi))
        return false;
    GenerateMappedBear(ftree->Picture, ftree->Scene, *g, k, false, lo, hi);
    return true;
}

bool TSurfNodeData::ShowPlane() {
    using withresultdatacubes::PanelNumber;
    TSurfGeometry* g = Grid();
    const TSurfPanelControls& c = ftree->SurfCtl;
    double lo = 0, hi = 0;
    if (!g || !PanelNumber(c.MinValEdit.Text, lo) || !PanelNumber(c.MaxValEdit.Text, hi)) return false;
    GenerateMappedPlane(ftree->Picture, ftree->Scene, *g, ftree->FPlanePos, ftree->FPlaneNorm, false, lo, hi);
    return true;
}

void TSurfNodeData::SaveToFile(const std::string& filename) {
    if (TSurfGeometry* g = Grid()) g->SaveCubeToFile(filename);
}

TSurfNodeData* TResultDataTree::SelectedSurfNode() const {
    return selectednode && selectednode->Kind() == TNodeKind::Surf ? static_cast<TSurfNodeData*>(selectednode) : nullptr;
}

void TResultDataTree::ShowSurfaceButtonClick() {
    TSurfPanelControls& c = SurfCtl;
    if (c.ShowSurfaceButton.Checked) {
        c.ShowBearButton.Checked = c.ShowPlaneButton.Checked = false;
        c.BearScaleCombo.Enabled = false;
        if (TSurfNodeData* n = SelectedSurfNode()) n->ShowSurface();
    } else {
        Scene.IsoData.FullClear();
    }
}

void TResultDataTree::ShowBearButtonClick() {
    TSurfPanelControls& c = SurfCtl;
    c.BearScaleCombo.Enabled = c.ShowBearButton.Checked;
    if (c.ShowBearButton.Checked) {
        c.ShowSurfaceButton.Checked = c.ShowPlaneButton.Checked = false;
        if (TSurfNodeData* n = SelectedSurfNode()) n->ShowBear();
    } else {
        Scene.IsoData.FullClear();
    }
}

void TResultDataTree::ShowPlaneButtonClick() {
    TSurfPanelControls& c = SurfCtl;
    if (c.ShowPlaneButton.Checked) {
        c.ShowSurfaceButton.Checked = c.ShowBearButton.Checked = false;
        c.BearScaleCombo.Enabled = false;
        if (TSurfNodeData* n = SelectedSurfNode()) n->ShowPlane();
    } else {
        // The mesh goes; the grid's plane distances stay for the next plane.
        Scene.IsoData.Clear();
    }
}

void TResultDataTree::DoubleSignedButtonClick() {
    if (SurfCtl.ShowSurfaceButton.Checked) ShowSurfaceButtonClick();
}
void TResultDataTree::surfvaleditKeyDown() { DoubleSignedButtonClick(); }
void TResultDataTree::OtherCubsComboChange() {
    const TComboState& o = SurfCtl.OtherCubsCombo;
    SurfCtl.OtherCubsText = o.HasItem() ? o.Items[static_cast<size_t>(o.ItemIndex)] : std::string();
    DoubleSignedButtonClick();
}
void TResultDataTree::BearScaleComboClick() {
    if (SurfCtl.ShowBearButton.Checked) ShowBearButtonClick();
}
void TResultDataTree::MinValEditKeyDown() {
    if (SurfCtl.ShowSurfaceButton.Checked) ShowSurfaceButtonClick();
    if (SurfCtl.ShowBearButton.Checked) ShowBearButtonClick();
    if (SurfCtl.ShowPlaneButton.Checked) ShowPlaneButtonClick();
}

void TResultDataTree::HideAtomsButtonClick() {
    Molecule.SceneParams.ShowAtoms = !SurfCtl.HideAtomsButton.Checked;
    Molecule.SceneParams.ShowBonds = !SurfCtl.HideAtomsButton.Checked;
}

void TResultDataTree::ClearSurface() {
    SurfCtl.ShowSurfaceButton.Checked = SurfCtl.ShowBearButton.Checked = SurfCtl.ShowPlaneButton.Checked = false;
    SurfCtl.BearScaleCombo.Enabled = false;
    Scene.IsoData.FullClear();
}

bool TResultDataTree::SpeedButton1Click() {
    if (OtherIsoDataCount(Scene) >= MaxKeptIsoData) {
        qv::GetNotifier().ShowMessage("At most " + std::to_string(MaxKeptIsoData) +
                                          " surfaces can be kept. Press \"Clear all\" to make room.",
                                      qv::MessageKind::Warning);
        return false;
    }
    KeepIsoData(Scene, Scene.IsoData, DrawScheme(Picture).isostyle);
    ClearSurface();
    return true;
}

void TResultDataTree::SpeedButton4Click() {
    ClearKeptIsoData(Scene);
    ClearSurface();
}

namespace withresultdatacubes {
void StepContour(TResultDataTree& t, bool up) {
    double v = 0;
    if (!TryStrToFloat(t.SurfCtl.surfvaledit.Text, v)) return;
    v = up ? v * 1.2 : v / 1.2;
    t.SurfCtl.surfvaledit.Text = Format("%.6f", {v});
    if (!t.SurfCtl.ShowSurfaceButton.Checked) return;
    if (TSurfNodeData* n = t.SelectedSurfNode()) n->ShowSurface();
}
} // namespace withresultdatacubes

void TResultDataTree::SpeedButton6Click() { withresultdatacubes::StepContour(*this, true); }
void TResultDataTree::SpeedButton7Click() { withresultdatacubes::StepContour(*this, false); }

void TResultDataTree::DrawMapButtonClick() {
    TPicture& pic = Picture;
    if (SurfCtl.DrawMapButton.Checked) {
        if (withresultdatacubes::FindLegend(Scene) < 0) {
            const double w = pic.ImageWidth, h = pic.ImageHeight;
            auto* legend = new TPutingColorMap({static_cast<int>(std::lround(0.35 * w)), static_cast<int>(std::lround(0.1 * h))},
                                               {static_cast<int>(std::lround(0.65 * w)), static_cast<int>(std::lround(0.2 * h))});
            TFont font;
            font.name = "Tahoma";
            font.SetHeight(std::lround(0.1 * h));
            auto* l1 = new TStaticLabel(pic, SurfCtl.MinValEdit.Text, font, {0, 0});
            auto* l2 = new TStaticLabel(pic, SurfCtl.MaxValEdit.Text, font, {0, 0});
            if (AddObject(Scene, legend)) {
                const bool a1 = AddObject(Scene, l1), a2 = AddObject(Scene, l2);
                legend->SetCaptions(a1 ? l1 : nullptr, a2 ? l2 : nullptr);
            } else {
                delete l1;
                delete l2;
            }
            UniteOverlays(pic, Scene);
            if (Hooks.LegendAdded) Hooks.LegendAdded();
        }
    } else if (const int i = withresultdatacubes::FindLegend(Scene); i >= 0) {
        RemoveObject(pic, Scene, i);
    }
}

void TResultDataTree::LoadAtomsForCube(const std::string& filename) {
    TSurfNodeData* n = SelectedSurfNode();
    TJobData* job = n ? n->Job() : nullptr;
    if (!job || filename.empty()) return;
    if (!LoadJobAtomsFromFile(*job, filename)) return;
    if (TSurfGeometry* g = n->Grid()) g->FAtomsPointers.Assign(job->fatoms);
    ApplyViewRequest(Picture, Molecule, job->ApplyMainGeometry(Molecule, 0));
    SurfCtl.LoadAtomsButton.Enabled = false;
}

std::vector<double> TResultDataTree::ExportCubeColumn() const {
    const TSurfNodeData* n = SelectedSurfNode();
    const TSurfGeometry* g = n ? n->Grid() : nullptr;
    return g ? g->fValues : std::vector<double>{};
}

bool TResultDataTree::ImportCubeColumn(const std::vector<double>& values) {
    TSurfNodeData* n = SelectedSurfNode();
    TSurfGeometry* g = n ? n->Grid() : nullptr;
    if (!g) return false;
    if (static_cast<std::int64_t>(values.size()) != g->PointsCount()) {
        qv::GetNotifier().ShowMessage("The number of points in the table differs from the number of points in current cube.",
                                      qv::MessageKind::Information);
        return false;
    }
    g->fValues = values;
    g->SetMinMax();
    UpdateWithData(0);
    return true;
}
