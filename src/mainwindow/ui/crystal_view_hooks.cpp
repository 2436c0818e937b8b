#include "mainwindow/ui/crystal_view_hooks.h"

#include <QFileDialog>
#include <QLabel>

#include "explorer/ui/crystal_tools_forms.h"
#include "mainwindow/ui/fragments_extractor.h"
#include "explorer/ui/results_tree_window.h"
#include "mainwindow/ui/hint_form.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/picture_input.h"

void InstallCrystalViewHooks(TMainForm& form, Tresultdataform& w) {
    TCrystToolsHooks& h = w.Tree.Cryst.Hooks;
    h.ShowSpecialHint = [](int n) {
        if (THintForm* hint = HintForm()) hint->ShowSpecialHint(n);
    };
    h.FitToWindow = [&form] {
        if (TPictureInput* input = form.PictureInput()) input->ScaleToFit();
    };
    h.SetStatusText = [&form](const std::string& text) {
        if (QLabel* l = form.StatusLabel()) l->setText(QString::fromStdString(text));
    };
    // The overwrite question is the crystal tools' own.
    h.ChooseSaveFile = [&form](const std::string& filter, const std::string& defaultname) {
        const std::string::size_type bar = filter.find('|');
        const QString f = QString::fromStdString(filter.substr(0, bar)) + " (" +
                          QString::fromStdString(bar == std::string::npos ? "*" : filter.substr(bar + 1)) + ")";
        return QFileDialog::getSaveFileName(&form, "Save", QString::fromStdString(defaultname), f, nullptr,
                                            QFileDialog::DontConfirmOverwrite)
            .toStdString();
    };
    h.ChooseSubcells = [&w] { ChooseCrystSubcellsForm().ProceedShow(w.Tree.Cryst); };
    h.ChooseFloatBoundaries = [&w](double, double, double, double, double, double) {
        ChooseCrystFloatBoundariesForm().ProceedShow(w.Tree.Cryst);
    };
    ShowCrystCellParamsForm().UpdateWithData = [&w](int jobnum) { w.UpdateWithData(jobnum); };
    h.BuildCrystData = [&form](const TCrystABCParams& cell, const TMolData& mol) { form.BuildCrystData(cell, mol); };
    h.FragmentsExtractor = [](const TMolData& mol) { FragmentsExtractorForm().ProceedExtraction(&mol); };
    h.ShowCellParams = [](bool hasabc, const TCrystABCParams& abc, TStepGeometry* geom, int jobnum,
                          const TLatticeVects& latvect) {
        ShowCrystCellParamsForm().ShowABCParams(hasabc, abc, geom, jobnum, latvect);
    };
}
