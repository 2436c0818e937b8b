#pragma once
// The display scheme: element and bond styles, lights, background, fog, outlines,
// the default label style, isosurface, parameter and vector styles, planes and the
// rules of the 2D (structural-formula) style. A new scheme is a blank template;
// usable schemes come from scheme files or copies.
#include "foundation/geometry.h"
#include "foundation/atom_bond_styles.h"
#include "render/colors_materials.h"
#include "render/captions.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TStamp;
class TStream;

constexpr int SchemeElementsCount = 106;
constexpr int SchemeBondTypesCount = 5;
// Build number written as the first field of scheme files.
constexpr int SchemeBuildNum = 816;

// Kinds of shown vectors.
enum TVectType : std::uint8_t {
    vtDispl = 0,
    vtForce = 1,
    vtDipole = 2,
    vtAxes = 3,
    vtSymAxes = 4,
    vtCrystAxes = 5,
    vtCrystCell = 6,
    vtcustom = 7
};
constexpr int VectTypesCount = 8;

struct TIsoStyle {
    TIsoStyleType Style = istriangles;
    tSurface Surf1 = SurfaceFromColor(0xE66450, true);
    tSurface surf2 = SurfaceFromColor(InvertIntColor(0xE66450), true);
    std::array<tSurface, 5> mapsurfaces = {SurfaceFromColor(0xFF0000, true), SurfaceFromColor(0xE6E600, true),
                                           SurfaceFromColor(0x00FF00, true), SurfaceFromColor(0x00C8C8, true),
                                           SurfaceFromColor(0x0000FF, true)};
    IntColor Color1 = 0x781464;
    IntColor Color2 = InvertIntColor(0x781464);
    bool Transp = false;
};
constexpr int IsoStyleRawSize = 808;

struct TCavityStyle {
    TIsoStyleType Style = ispoints;
    tSurface Surf;
    IntColor Col = 0;
    bool Transp = false;
};

struct TPcmSpheresStyle {
    tSurface surf;
};

// Style of shown distances, angles and dihedrals.
struct TVariesStyle {
    TFont Font;
    TPen Pen;
    TPen ArcPen;
    int DigNumLen = 3;
    int DigNumAng = 2;
};

struct TVectorStyle {
    double Length = 0;
    bool LengthRelToMolSize = false;
    double Thickness = 0;
    bool ThicknessRelToMolSize = false;
    double RelPointerThickness = 0;
    double RelPointerLength = 0;
    tSurface surf;
    bool BothSided = false;
};
constexpr int VectorStyleRawSize = 168;

namespace schemedefaults {
// Defaults of a new scheme (inline: the renderer and the molecule make schemes too).
inline TFont BoldFont(std::int64_t height) {
    TFont f;
    f.name = "Courier New";
    f.bold = true;
    f.SetHeight(height);
    return f;
}
inline TFont SizedFont(std::int64_t points) {
    TFont f;
    f.SetSize(points);
    return f;
}
inline TPen MakePen(TColor color, qv::PenStyle style, std::int64_t width) {
    TPen p;
    p.color = color;
    p.style = style;
    p.width = width;
    return p;
}
inline TVariesStyle StructParams() {
    return {SizedFont(12), MakePen(0x969696, qv::PenStyle::Dot, 1), MakePen(0x969696, qv::PenStyle::Solid, 2), 3, 2};
}
inline TVariesStyle IntParams() {
    return {SizedFont(12), MakePen(0x7A7A7A, qv::PenStyle::Solid, 3), MakePen(0, qv::PenStyle::Solid, 3), 3, 2};
}
inline std::array<TVectorStyle, VectTypesCount> VectorStyles() {
    std::array<TVectorStyle, VectTypesCount> v{};
    tSurface dipole = VectsBlueSurface();
    dipole.ambient = {0.1, 0.4, 0.5};
    v[vtDispl] = {1.4, false, 0.02, false, 2.5, 4.0, VectsBlueSurface(), true};
    v[vtForce] = {0.9, false, 0.0151, false, 2.5, 4.0, VectsBlueSurface(), false};
    v[vtDipole] = {0.7, true, 0.07, false, 2.5, 4.0, dipole, true};
    v[vtAxes] = {0.2, true, 0.005, true, 2.5, 4.0, VectsGreenSurface(), false};
    v[vtSymAxes] = {0.9, true, 0.045, false, 2.5, 4.0, VectsBlueSurface(), true};
    return v;
}
} // namespace schemedefaults

class TScheme {
public:
    std::string name;
    std::string sourcefilename;
    int OldCCBuildNum = 0;
    bool enablelighting = false;
    bool drawshadows = false;
    IntColor backcolor = 0;
    std::array<TAtomTypeInfo, SchemeElementsCount> atomsinfo{};
    std::array<TBondTypeInfo, SchemeBondTypesCount> bondsinfo{};
    TVect lightvect;
    TVect secondlightvect;
    TLightData mainlight;
    TLightData secondlight;
    int FogKoef = 0;
    double AtomsEdgesWidth = 0;
    bool drawsecondlight = false;
    bool GridOnAtoms = false;
    bool RotateGrid = false;
    bool DrawAtomsEdges = false;
    bool Monochrome = false;
    bool fixededgewidth = false;
    TIsoStyle isostyle;
    TCavityStyle CavityStyle;
    TPcmSpheresStyle PCMSpheresStyle;
    TCaptionData captionstyle;
    TVariesStyle StructParamsStyle = schemedefaults::StructParams();
    TVariesStyle IntParamsStyle = schemedefaults::IntParams();
    std::array<TVectorStyle, VectTypesCount> VectsStyle = schemedefaults::VectorStyles();
    TFont AxesLabelsFont = schemedefaults::BoldFont(10);
    bool AxesLabelDraggable = false;
    fColor SymPlaneColor{0.8, 1.0, 0.6};
    bool SymPlaneTransp = true;
    double SymPlaneSize = 1.0;
    double AtomPropLabelsSizeCoef = 0.22;
    bool AutoLabelsOnAtoms = false;
    bool AddHydrogensToLabels = false;
    std::vector<int> AddAtomToLabelsTypes;
    bool AddHydrogensToCarbonsOnly = false;
    bool HideCertainCaptionsOnAtoms = false;
    std::vector<std::string> CertainCaptionsOnAtomsToHide;
    bool HideCertainFragments = false;
    std::vector<std::string> CertainFrasgmentsToHide;
    bool SelectAtomsWithBorder = false;
    bool FAddThicknessToCrystVect = false;

    bool Is2dStyle() const { return AutoLabelsOnAtoms; }

    // Copies everything but the file name, the derived surface styles, the
    // demonstration-parameter style, the axes-label drag switch, the plane
    // transparency and the crystal-vector thickness switch.
    void Assign(const TScheme& otherscheme);
    void AssignWithSourceFileName(const TScheme& otherscheme);
    double GetVectFinalLengthCoef(TVectType vecttype, double curmolsize) const;
    double GetVectFinalWidth(TVectType vecttype, double curmolsize) const;
    void SetRandomColors();

    // The scheme file. LoadFromFile raises EQuorvantaError for a file that cannot
    // be opened or that ends before its last field, and then keeps what it held.
    void LoadFromFile(const std::string& filename);
    void SaveToFile(int ccbuildnum) const;
    // The same layout on a stream; reading raises on a short stream and leaves the
    // scheme as it was then.
    void WriteToStream(TStream& stream, int ccbuildnum) const;
    void ReadFromStream(TStream& stream);
    // The fields the file leaves out, in the file's encodings: the name, file name and build
    // number read, the elements' ellipse switches, the label style's text, the cavity and PCM
    // sphere styles, the internal-parameter style and the crystal-vector thickness switch. A
    // field of the scheme is written either in its file or here (the unused buffers of the
    // element and bond records aside): the scheme's stamp is made of both.
    void WriteFieldsKeptInMemory(TStream& stream) const;
    std::string SaveToBytes(int ccbuildnum) const;
    void LoadFromBytes(const std::string& bytes);

    // The bond style count of parallel cylinders kept within what can be drawn.
    static int SafeBondNumber(int number);
};

// The scheme and its styles stamped through the writer of their file: the scheme's stream
// (WriteToStream) and the fields the file leaves out (WriteFieldsKeptInMemory), so that a field
// added to either is stamped without another list.
void AddToStamp(TStamp& stamp, const TIsoStyle& style);
void AddToStamp(TStamp& stamp, const TVariesStyle& style);
void AddToStamp(TStamp& stamp, const TVectorStyle& style);
void AddToStamp(TStamp& stamp, const TScheme& scheme);

// Cavity and PCM-sphere styles follow the isosurface style when a file is read.
TCavityStyle CavityStyleFromIso(const TIsoStyle& iso);
