#include "mainwindow/ui/graph_hooks.h"

#include "charts/ui/chart_dialogs.h"
#include "charts/ui/mad_calculator_form.h"
#include "charts/ui/peak_area_form.h"
#include "charts/ui/graph_digitizer_form.h"
#include "charts/ui/scan_2d_form.h"
#include "charts/ui/scan_graph_form.h"
#include "charts/ui/spectrum_window.h"
#include "foundation/ui/widget_helpers.h"
#include "platform/notifier.h"
#include "explorer/results_tree.h"
#include "explorer/ui/results_tree_window.h"
#include "foundation/ui/table_grid.h"
#include "foundation/ui/small_dialogs.h"
#include "mainwindow/ui/explorer_windows.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/symmetry_menu.h"
#include "molecule/point_group.h"
#include "tools/ui/orientation_choice_form.h"

#include <QFileDialog>
#include <QMenu>
#include <QFileInfo>
#include <QMessageBox>

#include "foundation/text_numbers.h"

namespace graphhooks_detail {
std::string ChooseXyzSaveFile(QWidget* parent, const std::string& defaultname) {
    QString name = QFileDialog::getSaveFileName(parent, "Save", QString::fromStdString(defaultname),
                                                ".xyz files (*.xyz);;All files  (*.*)", nullptr,
                                                QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty()) return {};
    if (QFileInfo(name).suffix().isEmpty()) name += ".xyz";
    if (QFileInfo::exists(name) &&
        QMessageBox::question(parent, "Quorvanta", "File \"" + name + "\" already exists. Overwrite it?",
                              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return {};
    return name.toStdString();
}

// Selects the node of the job's step in the results window, as a click there would.
void ShowStepNode(int jobnum, int geometry) {
    Tresultdataform* w = resultdataform();
    if (!w) return;
    for (TTreeNode* n : w->Tree.Nodes()) {
        if (!n->Data || n->Data->Kind() != TNodeKind::Step) continue;
        const auto* step = static_cast<const TStepNodeData*>(n->Data);
        if (step->fjobnum == jobnum && step->fstepnum == geometry) return w->ClickNode(n);
    }
}
} // namespace graphhooks_detail

void ConnectScanGraphSteps() { ScanGraphForm().ShowStep = graphhooks_detail::ShowStepNode; }

bool TExplorerWindows::operator()(const TScanGraphRequest& r) const {
    ScanGraphForm().ViewScanGraph(FForm.Core.Doc.Results, r.JobNum, r.GraphType);
    return true;
}
bool TExplorerWindows::operator()(const TScanFromParamGraphRequest& r) const {
    ScanGraphForm().ViewScanFromParamGraph(FForm.Core.Doc.Results, r.JobNum, r.Vari);
    return true;
}
bool TExplorerWindows::operator()(const TScanParamFromStepGraphRequest& r) const {
    ScanGraphForm().ViewScanParamFromStepGraph(FForm.Core.Doc.Results, r.JobNum, r.Vari);
    return true;
}
bool TExplorerWindows::operator()(const TOptGraphRequest& r) const {
    ScanGraphForm().ViewOptGraph(FForm.Core.Doc.Results, r.JobNum, r.ScanNum, r.GraphType);
    return true;
}
bool TExplorerWindows::operator()(const TSCFConvergenceGraphRequest& r) const {
    ScanGraphForm().ViewSCFConvergenceGraph(r.JobNum, r.Geometry);
    return true;
}
bool TExplorerWindows::operator()(const TBOMDGraphRequest& r) const {
    ScanGraphForm().ViewBOMDGraph(FForm.Core.Doc.Results, r.JobNum, r.ScanNum, r.GraphType);
    return true;
}
bool TExplorerWindows::operator()(const TBOMDGeomParamGraphRequest& r) const {
    ScanGraphForm().ViewBOMD1GeomParamGraph(FForm.Core.Doc.Results, r.JobNum, r.ScanNum, r.Vari);
    return true;
}
bool TExplorerWindows::operator()(const TCustomDataGraphRequest& r) const {
    ScanGraphForm().ViewCustomDataGraph(r.X, r.Y, r.ChartName, r.XName, r.YName, r.RecountEnabled);
    return true;
}
bool TExplorerWindows::operator()(const TCustomGraphRequest& r) const {
    ScanGraphForm().ViewCustomGraph(r.X, r.Y, r.HasY, r.ChartName, r.XName, r.YName, r.RecountType);
    return true;
}
bool TExplorerWindows::operator()(const TScan2dGraphRequest& r) const {
    Scan2dGraphForm().ViewScanGraph(FForm.Core.Doc.Results, r.JobNum, r.GraphType);
    return true;
}

bool TExplorerWindows::operator()(const TExportTableRequest& r) const {
    TExportDataForm& f = ExportDataForm();
    size_t cols = 1;
    for (const auto& row : r.Rows) cols = std::max(cols, row.size());
    f.OriginGrid1->SetColCount(static_cast<int>(cols));
    f.OriginGrid1->SetRowCount(std::max<int>(2, static_cast<int>(r.Rows.size())));
    f.OriginGrid1->SetFixedRows(1);
    for (size_t i = 0; i < r.Rows.size(); ++i)
        for (size_t c = 0; c < r.Rows[i].size(); ++c)
            f.OriginGrid1->SetCells(static_cast<int>(c), static_cast<int>(i), r.Rows[i][c]);
    f.setWindowTitle(QString::fromStdString(r.Caption));
    f.ShowSimpleExport(0);
    return true;
}

bool FindPointGroup(TMolecule& mol, TPicture& pic, TScene& scene, TPointGroupQuestion& q) {
    UpdatePointGroupsSearchMode();
    TTranslation translation;
    return GroupsListForm().ShowGroupsListForNums(mol, pic, scene, q.GroupName, false, q.Group, q.Nums, translation);
}

bool TExplorerWindows::operator()(TPointGroupQuestion& q) const {
    return FindPointGroup(FForm.Core.Doc.Molecule, FForm.Core.Picture, FForm.Core.Scene, q);
}
bool TExplorerWindows::operator()(TTwoStringsQuestion& q) const {
    return Get2StringsForm().Get2Strings(q.First, q.Second, "Parameter1", "Parameter1", q.Caption);
}
bool TExplorerWindows::operator()(TXyzSaveFileQuestion& q) const {
    q.FileName = graphhooks_detail::ChooseXyzSaveFile(&FForm, q.DefaultName);
    return !q.FileName.empty();
}

namespace graphhooks_detail {
// The data-table window as an empty editable grid with the given headers; true after "Ok",
// with the table in FResultTable and its filled rows in FLastRowCount.
bool EditCustomTable(const std::vector<const char*>& headers, int width) {
    TExportDataForm& f = ExportDataForm();
    TOriginGrid& g = *f.OriginGrid1;
    g.SetColCount(static_cast<int>(headers.size()));
    g.SetRowCount(11);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    g.ClearCells();
    for (size_t c = 0; c < headers.size(); ++c) g.SetCells(static_cast<int>(c), 0, headers[c]);
    f.resize(width, f.height());
    return f.ShowEditing(0, true, true, true, true, true);
}
} // namespace graphhooks_detail

void CreateCustom3dGraph() {
    if (!graphhooks_detail::EditCustomTable({"X1", "X2", "Y"}, 421)) return;
    const TExportDataForm& f = ExportDataForm();
    std::vector<TSource3dValsElement> vals;
    const TOriginGridCells& t = f.FResultTable;
    for (int r = 1; r < f.FLastRowCount && r < t.RowCount(); ++r) {
        TSource3dValsElement e;
        e.hasx1 = TryStrToFloatFree(t.Cells(0, r), e.x1);
        e.hasx2 = TryStrToFloatFree(t.Cells(1, r), e.x2);
        e.hasy = TryStrToFloatFree(t.Cells(2, r), e.y);
        vals.push_back(e);
    }
    Scan2dGraphForm().ViewCustomGraph(vals, "Custom 3d graph", "X1", "X2", "Y", 0);
}

void CreateCustomSpectrum() {
    if (!graphhooks_detail::EditCustomTable({"X", "Y"}, 294)) return;
    const TExportDataForm& f = ExportDataForm();
    TDoubleArray x;
    TDoubleArray y;
    const TOriginGridCells& t = f.FResultTable;
    try {
        for (int r = 1; r < f.FLastRowCount && r < t.RowCount(); ++r) {
            x.Add(FreeStrToFloat(t.Cells(0, r)));
            y.Add(FreeStrToFloat(t.Cells(1, r)));
        }
    } catch (const EQuorvantaError& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return;
    }
    SpectrumForm().ViewSpectrum(x, y, "x", "y", "Custom spectrum", false);
}

void BuildGraphToolsMenu(QWidget* parent, QMenu* tools) {
    // The calculators may have made "Simple utilities" already: one submenu for both.
    auto submenu = [tools](const QString& title) { return TPopupSimpleHelper::hfSubMenu(*tools, title); };
    auto item = [parent](QMenu* m, const char* name, const QString& caption, auto&& f) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        QObject::connect(a, &QAction::triggered, parent, f);
    };
    QMenu* simple = submenu("Simple utilities");
    item(simple, "Createcustom3dgraph1", "Create custom 3d graph", [] { CreateCustom3dGraph(); });
    item(simple, "Calculatemeanabsolutedeviationsforalinearfit1", "Calculate mean absolute deviations for a linear fit",
         [] { MAECalculatorForm().Proceed(); });
    QMenu* graphs = submenu("Utilities for working with custom graphs");
    item(graphs, "Oldgraphsdatadigitizer1", "Old graphs digitizer", [] {
        OldGraphsReaderForm().show();
        OldGraphsReaderForm().raise();
    });
    item(graphs, "Graphanalyzercalculatetheareaofapeakonacustomspectrum1",
         "Graph analyzer (calculate the area of a peak on a custom spectrum)",
         [] { SpectrumPeakAreaCalcForm().Proceed(); });
}
