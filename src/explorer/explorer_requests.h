#pragma once
// What the results window asks of the main window, as data. A request names a window of a
// library above the explorer (a graph, a spectrum, a table, a text) and carries what it shows;
// a question carries what a chooser needs and receives the user's answer. The main window
// handles each by its type.
#include <string>
#include <variant>
#include <vector>

#include "foundation/arrays.h"
#include "foundation/geometry.h"
#include "molecule/cell_parameters.h"
#include "molecule/cell_standard.h"
#include "molecule/geometric_parameters.h"
#include "molecule/point_group.h"

class TAdvMolData;
class THessian;
class TMolData;
class TStepGeometry;

using TTableRows = std::vector<std::vector<std::string>>;

// ---- The graph windows
struct TScanGraphRequest {
    int JobNum = 0;
    int GraphType = 0;
};
struct TScanFromParamGraphRequest {
    int JobNum = 0;
    TVariInfo Vari{};
};
struct TScanParamFromStepGraphRequest {
    int JobNum = 0;
    TVariInfo Vari{};
};
struct TOptGraphRequest {
    int JobNum = 0;
    int ScanNum = 0;
    int GraphType = 0;
};
struct TSCFConvergenceGraphRequest {
    int JobNum = 0;
    const TStepGeometry* Geometry = nullptr;
};
struct TBOMDGraphRequest {
    int JobNum = 0;
    int ScanNum = 0;
    int GraphType = 0;
};
struct TBOMDGeomParamGraphRequest {
    int JobNum = 0;
    int ScanNum = 0;
    TVariInfo Vari{};
};
struct TCustomDataGraphRequest {
    TDoubleArray X, Y;
    std::string ChartName, XName, YName;
    bool RecountEnabled = false;
};
struct TCustomGraphRequest {
    TDoubleArray X, Y;
    TBoolArray HasY;
    std::string ChartName, XName, YName;
    int RecountType = 0;
};
struct TScan2dGraphRequest {
    int JobNum = 0;
    int GraphType = 0;
};

// ---- Spectra, the MO diagram and the property tables
struct TVibrSpectrumRequest {
    int JobNum = 0;
    bool IRIntensities = false;
};
struct TAnharmSpectrumRequest {
    int JobNum = 0;
    int SpectrumType = 0;
};
struct TSpectrumRequest {
    std::vector<double> X, Y;
    std::string XName, YName, Caption;
    bool AxisNonInverted = false;
};
struct TTDDFTSpectrumRequest {
    TStepGeometry* Geometry = nullptr;
    int GraphType = 0;
};
struct TMOEnergiesRequest {
    TStepGeometry* Geometry = nullptr;
};
struct TSpinSpinConstsRequest {
    TStepGeometry* Geometry = nullptr;
};
struct TAtomicPropsRequest {
    TStepGeometry* Geometry = nullptr;
    int PropNum = 0;
    bool IsNMR = false;
};

// ---- Tables and texts: the export table (first row the header), the plain table, the
// sized text window and the simple text window
struct TExportTableRequest {
    TTableRows Rows;
    std::string Caption;
};
struct TPlainTableRequest {
    TTableRows Rows;
    std::string Caption;
};
struct TTextRequest {
    std::vector<std::string> Lines;
    int Width = 0, Height = 0;
    std::string Caption;
};
struct TSimpleTextRequest {
    std::vector<std::string> Lines;
    std::string Caption;
};

// ---- Other windows of the main window
struct THelpPageRequest {
    std::string Page;
};
struct TThermoFuncsRequest {
    int JobNum = 0;
};
// The colour-atoms window on a structure with per-atom values (valid during the call).
struct TColorAtomsRequest {
    const TAdvMolData* Mol = nullptr;
};
// The orbital commands on a geometry's orbitals; text format 0: GAMESS $VEC, 1: Gaussian guess cards.
struct TRenderOrbitalsRequest {
    TStepGeometry* Geometry = nullptr;
};
struct TInterpretOrbitalsRequest {
    TStepGeometry* Geometry = nullptr;
};
struct TOrbitalsTextRequest {
    TStepGeometry* Geometry = nullptr;
    int Format = 0;
};
struct TOrbitalsBySelectedAtomsRequest {
    TStepGeometry* Geometry = nullptr;
};

// ---- The crystal tools
struct TSpecialHintRequest {
    int Number = 0;
};
struct TFitToWindowRequest {};
struct TStatusTextRequest {
    std::string Text;
    // The text follows what the status line says (a note on the change it names).
    bool Appended = false;
};
// A crystal job "Crystal coordinates" from a cell and a Cartesian molecule (valid during the call).
struct TCrystDataRequest {
    TCrystABCParams Cell{};
    const TMolData* Mol = nullptr;
};
// The subcells and floating-boundaries windows on the crystal view's own models.
struct TCrystSubcellsRequest {};
struct TCrystFloatBoundariesRequest {};
struct TCellParamsRequest {
    bool HasABC = false;
    TCrystABCParams ABC{};
    TStepGeometry* Geometry = nullptr;
    int JobNum = 0;
    TLatticeVects LatticeVects{};
};
// The fragments extractor on the molecule shown before the block was built (valid during the call).
struct TFragmentsExtractorRequest {
    const TMolData* Mol = nullptr;
};

// ---- The frame series the animations ask the main window to build (the frames window shows them)
struct TFrequencyFramesRequest {
    int JobNum = 0;
    int FreqNum = 0;
    double Scale = 1;
};
struct TOptFramesRequest {
    int JobNum = 0;
    int ScanNum = 0;
};
struct TScanFramesRequest {
    int JobNum = 0;
};
struct TTrajFramesRequest {};

using TExplorerWindowRequest =
    std::variant<TScanGraphRequest, TScanFromParamGraphRequest, TScanParamFromStepGraphRequest, TOptGraphRequest,
                 TSCFConvergenceGraphRequest, TBOMDGraphRequest, TBOMDGeomParamGraphRequest, TCustomDataGraphRequest,
                 TCustomGraphRequest, TScan2dGraphRequest, TVibrSpectrumRequest, TAnharmSpectrumRequest,
                 TSpectrumRequest, TTDDFTSpectrumRequest, TMOEnergiesRequest, TSpinSpinConstsRequest,
                 TAtomicPropsRequest, TExportTableRequest, TPlainTableRequest, TTextRequest, TSimpleTextRequest,
                 THelpPageRequest, TThermoFuncsRequest, TColorAtomsRequest, TRenderOrbitalsRequest,
                 TInterpretOrbitalsRequest, TOrbitalsTextRequest, TOrbitalsBySelectedAtomsRequest,
                 TSpecialHintRequest, TFitToWindowRequest, TStatusTextRequest, TCrystDataRequest,
                 TCrystSubcellsRequest, TCrystFloatBoundariesRequest, TCellParamsRequest,
                 TFragmentsExtractorRequest, TFrequencyFramesRequest, TOptFramesRequest, TScanFramesRequest,
                 TTrajFramesRequest>;

// ---- Questions: the asker fills the inputs, the window the answer; false when cancelled.
// A text typed by the user, offered DefaultText.
struct TTextQuestion {
    std::string Prompt, DefaultText;
    std::string Text;
};
// Two texts in the two-line input window; First and Second come in as proposals.
struct TTwoStringsQuestion {
    std::string Caption;
    std::string First, Second;
};
// The point-group finder on the current molecule ("Auto" for all groups).
struct TPointGroupQuestion {
    std::string GroupName;
    TPointGroup Group;
    TNumsGroup Nums;
};
// A file to save a multiple XYZ file to, the name proposed; overwriting is confirmed.
struct TXyzSaveFileQuestion {
    std::string DefaultName;
    std::string FileName;
};
// A crystal file to save to (filter as "text|pattern"); the crystal tools confirm overwriting.
struct TCrystSaveFileQuestion {
    std::string Filter, DefaultName;
    std::string FileName;
};
// A molecule file to read atoms from.
struct TAtomsFileQuestion {
    std::string DefaultName;
    std::string FileName;
};
// One display scheme per present ONIOM layer (L, M, H).
struct TLayerSchemesQuestion {
    bool WithL = false, WithM = false, WithH = false;
    int SchemeL = 0, SchemeM = 0, SchemeH = 0;
};
// The isotopes of a molecule for the frequencies computation; the answer is written into Hessian.
struct TIsotopesQuestion {
    const TMolData* Mol = nullptr;
    THessian* Hessian = nullptr;
};
// The check-list chooser: the chosen 0-based indices.
struct TItemsQuestion {
    std::vector<std::string> Items;
    std::string Prompt;
    std::vector<int> Chosen;
};
// The redefinition matrix of a lattice (rows: new a, b, c over the old ones).
struct TRedefMatrixQuestion {
    TLatticeVects Old{};
    TRotMatrixInt Matrix{};
};
// The slab dialog on the found axes.
struct TSlabParamsQuestion {
    TVectorInt A{}, B{}, C{};
    TLatticeVects Old{};
    TCellCutOptions Options{};
};

using TExplorerQuestion =
    std::variant<TTextQuestion, TTwoStringsQuestion, TPointGroupQuestion, TXyzSaveFileQuestion,
                 TCrystSaveFileQuestion, TAtomsFileQuestion, TLayerSchemesQuestion, TIsotopesQuestion, TItemsQuestion,
                 TRedefMatrixQuestion, TSlabParamsQuestion>;
