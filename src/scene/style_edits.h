#pragma once
// What the style windows change: the scheme editor's control conversions and the application
// of an edited scheme (only the sphere maps the change needs are renewed), individual and
// element-wide atom and bond styles, the surface styles, the labels of atoms and bonds and the
// style of shown parameters. The windows only show and collect values.
#include "render/display_scheme.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

struct TPicture;
struct TScene;
class TMolecule;

// ---- Scheme editor: control positions of scheme values (Round halves to even)
int IntensityTrackPosition(double value);       // 0..20 for 0..2
double IntensityFromTrack(int position);        // position * 2 / 20
double MainAmbientFromTrack(int position);      // the same, but below 0.001 in magnitude 0.001
bool FogChecked(int fogkoef);
int FogTrackPosition(int fogkoef);              // |FogKoef| - 1
int FogFromControls(bool checked, int position); // position + 1, negated when unchecked
int BorderTrackPosition(double width);          // width * 12
double BorderFromTrack(int position);
int SoftingTrackPosition(double kintercolor, int steps); // 40 steps in the editor, 100 in the bond window
double SoftingFromTrack(int position, int steps);
// Shine of a surface as a grey specular colour on a bar of max steps.
int ShineTrackPosition(const fColor& specular, int max);
fColor ShineSpecular(int position, int max);
// Label size factor: the track 0..15 stands for 0..1.5; the edit's number wins when it holds one.
int SizeTrackPosition(double sizekoef);
double SizeFromTrack(int position);
double SizeFromControls(const std::string& edit, int position);
// "+" and "-" of a count edit: the edit's integer + delta within lo..hi; the text unchanged when
// the edit holds no integer.
std::string StepCountText(const std::string& edit, int delta, int lo, int hi);
// Light directions are shown and typed with z negated.
TVect LightShown(const TVect& stored);
TVect LightStored(const TVect& shown);

// Marks of an editing session: controls that affect every sphere map, edited element materials.
struct TSchemeEditMarks {
    bool lightcolchanged = false;
    std::array<bool, SchemeElementsCount> atomsurfchanged{};
    void Clear() {
        lightcolchanged = false;
        atomsurfchanged.fill(false);
    }
};

// Copies the working copy into the edited scheme; labels take a changed label style; when the
// edited scheme is the current one, renews all sphere maps after light changes or only those of
// the marked elements (and clears the marks); restyles the shown parameters.
void ApplySchemeEdit(TPicture& pic, TScene& scene, TMolecule& mol, TScheme& edited, const TScheme& working, TSchemeEditMarks& marks);
// "Save": the edited scheme's file.
void SaveEditedScheme(const TScheme& edited);

// ---- Atom and bond style windows (0-based numbers)
// "Apply to clicked atom" (toall false): the atom's individual style. "Apply to all": the
// individual style dropped and the current scheme's element style replaced, its maps renewed.
void ApplyAtomStyle(TPicture& pic, TScene& scene, TMolecule& mol, int atomnum, const TAtomTypeInfo& style, bool toall);
void RestoreAtomStyle(TMolecule& mol, int atomnum);
void ApplyBondStyle(TPicture& pic, TMolecule& mol, int bondnum, const TBondTypeInfo& style, bool toall);
void RestoreBondStyle(TMolecule& mol, int bondnum);
// The cylinder count a bond style is applied with: the typed count when multi-cylinder, else 1.
int BondCylindersFromControls(bool multicylinder, const std::string& edit);
// Index of the line list shown for a 2D line type (0 for types below 2).
int LineListIndex(T2dLineType linetype);

// ---- Surface styles of the current scheme
// The isosurface style built from the window's colours: lit materials of the surface and map
// colours, both lobes with the shine's grey specular colour.
TIsoStyle IsoStyleFromColors(TIsoStyleType kind, const std::array<TColor, 2>& linecolors,
                             const std::array<TColor, 2>& surfcolors, const std::array<TColor, 5>& mapcolors,
                             int shine, int shinemax, bool transparent);
// Stores it in the current scheme and the isosurface data and tells the results window.
void ApplyIsoStyle(TPicture& pic, TScene& scene, TMolecule& mol, const TIsoStyle& style);
TCavityStyle CavityStyleFromColors(TIsoStyleType kind, TColor linecolor, TColor surfcolor, int shine, int shinemax,
                                   bool transparent);
void ApplyCavityStyle(TPicture& pic, TScene& scene, TMolecule& mol, const TCavityStyle& style);

// ---- Labels and parameter styles
// The atom window: every listed atom takes the element typed (case-insensitive, blanks around
// ignored; "Incorrect atom name" otherwise, nothing changed) and the label.
void ApplyAtomProps(TMolecule& mol, const std::vector<int>& atomnums, const std::string& typetext, const TCaptionData& caption);
// The bond window: the bond type named ("Incorrect Bond name" otherwise) and the label.
void ApplyBondProps(TMolecule& mol, int bondnum, const std::string& typetext, const TCaptionData& caption);
void DeleteBondFromWindow(TPicture& pic, TScene& scene, TMolecule& mol, int bondnum);
// The default-labels window: the current scheme's label style; every label keeps its text.
void ApplyAllLabelsStyle(TPicture& pic, TMolecule& mol, const TCaptionData& style);
// The parameter style window: the current scheme's style of shown parameters.
void ApplyVariesStyle(TPicture& pic, TScene& scene, TMolecule& mol, const TFont& font, const TPen& pen, const TPen& arcpen,
                      const std::string& diglen, const std::string& digang);
