#pragma once
// The main window's side of the results window's requests and questions: one overload per type
// of explorer/explorer_requests.h, each returning false when nothing was shown or the user
// cancelled. The graph windows are opened in graph_hooks.cpp, the spectra, property tables and
// chooser in launcher_hooks.cpp, the crystal tools in crystal_view_hooks.cpp and crystal_menu.cpp,
// the frame series in animations_menu.cpp, the rest in results_window.cpp.
#include "explorer/explorer_requests.h"

class TMainForm;
class Tresultdataform;

class TExplorerWindows {
public:
    TExplorerWindows(TMainForm& form, Tresultdataform& window) : FForm(form), FWindow(window) {}
    // The window of the request's type shows it; the chooser of the question's type answers it.
    bool Open(const TExplorerWindowRequest& request) const { return std::visit(*this, request); }
    bool Ask(TExplorerQuestion& question) const { return std::visit(*this, question); }

    // graph_hooks.cpp
    bool operator()(const TScanGraphRequest& r) const;
    bool operator()(const TScanFromParamGraphRequest& r) const;
    bool operator()(const TScanParamFromStepGraphRequest& r) const;
    bool operator()(const TOptGraphRequest& r) const;
    bool operator()(const TSCFConvergenceGraphRequest& r) const;
    bool operator()(const TBOMDGraphRequest& r) const;
    bool operator()(const TBOMDGeomParamGraphRequest& r) const;
    bool operator()(const TCustomDataGraphRequest& r) const;
    bool operator()(const TCustomGraphRequest& r) const;
    bool operator()(const TScan2dGraphRequest& r) const;
    bool operator()(const TExportTableRequest& r) const;
    bool operator()(TPointGroupQuestion& q) const;
    bool operator()(TTwoStringsQuestion& q) const;
    bool operator()(TXyzSaveFileQuestion& q) const;

    // launcher_hooks.cpp
    bool operator()(const TVibrSpectrumRequest& r) const;
    bool operator()(const TAnharmSpectrumRequest& r) const;
    bool operator()(const TSpectrumRequest& r) const;
    bool operator()(const TTDDFTSpectrumRequest& r) const;
    bool operator()(const TMOEnergiesRequest& r) const;
    bool operator()(const TSpinSpinConstsRequest& r) const;
    bool operator()(const TAtomicPropsRequest& r) const;
    bool operator()(const TSimpleTextRequest& r) const;
    bool operator()(TItemsQuestion& q) const;

    // results_window.cpp
    bool operator()(const TPlainTableRequest& r) const;
    bool operator()(const TTextRequest& r) const;
    bool operator()(const THelpPageRequest& r) const;
    bool operator()(const TThermoFuncsRequest& r) const;
    bool operator()(const TColorAtomsRequest& r) const;
    bool operator()(const TRenderOrbitalsRequest& r) const;
    bool operator()(const TInterpretOrbitalsRequest& r) const;
    bool operator()(const TOrbitalsTextRequest& r) const;
    bool operator()(const TOrbitalsBySelectedAtomsRequest& r) const;
    bool operator()(TTextQuestion& q) const;
    bool operator()(TAtomsFileQuestion& q) const;
    bool operator()(TLayerSchemesQuestion& q) const;
    bool operator()(TIsotopesQuestion& q) const;

    // crystal_view_hooks.cpp
    bool operator()(const TSpecialHintRequest& r) const;
    bool operator()(const TFitToWindowRequest& r) const;
    bool operator()(const TStatusTextRequest& r) const;
    bool operator()(const TCrystDataRequest& r) const;
    bool operator()(const TCrystSubcellsRequest& r) const;
    bool operator()(const TCrystFloatBoundariesRequest& r) const;
    bool operator()(const TCellParamsRequest& r) const;
    bool operator()(const TFragmentsExtractorRequest& r) const;
    bool operator()(TCrystSaveFileQuestion& q) const;

    // crystal_menu.cpp
    bool operator()(TRedefMatrixQuestion& q) const;
    bool operator()(TSlabParamsQuestion& q) const;

    // animations_menu.cpp
    bool operator()(const TFrequencyFramesRequest& r) const;
    bool operator()(const TOptFramesRequest& r) const;
    bool operator()(const TScanFramesRequest& r) const;
    bool operator()(const TTrajFramesRequest& r) const;

private:
    TMainForm& FForm;
    Tresultdataform& FWindow;
};
