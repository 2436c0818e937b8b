#pragma once
// User vectors, planes and free labels shown with a structure (displacements, forces, dipole,
// axes, crystal vectors and cells, user constructions), turned into figures at every scene
// build; and their plain-text form.
#include "foundation/geometry.h"
#include "platform/canvas.h"
#include "render/colors_materials.h"
#include "render/display_scheme.h"
#include "results/step_constructions.h"

#include <cstdint>
#include <string>
#include <vector>

struct TPicture;
struct TScene;
class TMolecule;
class TResultData;

enum TVectEndType : std::uint8_t { vetNoArrows = 0, vetOneArrow = 1, vetBothArrows = 2 };

std::string VectTypeName(TVectType vecttype);

struct TVectStyleData {
    tSurface surf;
    double width = 0;       // shaft radius (angstrom)
    double arrowwidth = 0;  // head radius
    double arrowlength = 0; // head length
};

struct TShownVector : TConstructionVector {
    TVectType vecttype = vtDispl;
    std::string caption;
    double captionpos = 0;
    double captionrad = 0;
    double captionbackrad = 0;
    TFont captionfont;
    bool StandardStyle = false;
    TVectEndType endtype = vetNoArrows;
    TVectStyleData styledata;
    bool FixedCaptionRad = false;

    void Initialize(const TFont& font);
    void Finalize() {}
    void Clear() { caption.clear(); }
    void Assign(const TShownVector& other) { *this = other; }
};

struct TShownPlane : TConstructionPlane {
    int planetype = 0;
    bool IsVary = false;
    bool StandardStyle = false;
    tSurface surf;
};

struct TShownLabel {
    TVect pos;
    double rad = 0;
    double backrad = 0;
    std::string text;
};

class TShownVectors {
public:
    int FLabelsCount = 0;
    std::vector<TShownLabel> FLabels;
    double FCurMolSize = 0;
    int FVectorsCount = 0;
    std::vector<TShownVector> FVectors;
    int FPlanesCount = 0;
    std::vector<TShownPlane> FPlanes;
    int FLastAddedPlanesCount = 0;
    // Counts the changes of the contents.
    std::uint64_t Edits = 0;

    TShownVector& Vector(int i) { return FVectors[static_cast<std::size_t>(i)]; }
    const TShownVector& Vector(int i) const { return FVectors[static_cast<std::size_t>(i)]; }
    TShownPlane& Plane(int i) { return FPlanes[static_cast<std::size_t>(i)]; }
    const TShownPlane& Plane(int i) const { return FPlanes[static_cast<std::size_t>(i)]; }
    const TShownLabel& Label(int i) const { return FLabels[static_cast<std::size_t>(i)]; }

    void AddVector(TPicture& pic, const TVect& pos1, const TVect& vect, TVectType vecttype, const std::string& caption, double captionpos,
                   double captionrad, double captionbackrad);
    void AddVector(TPicture& pic, const TVect& pos1, const TVect& vect, TVectType vecttype);
    void AddCustomVector(TPicture& pic, const TVect& pos1, const TVect& pos2, bool standardstyle, TVectEndType endtype, double width,
                         double arrowsize, const tSurface& surf);
    void AddCustomVector(TPicture& pic, const TVect& pos1, const TVect& pos2, TVectEndType endtype, double width, double arrowlength,
                         double arrowwidth, const tSurface& surf);
    void AddLabeledSimpleCustomVector(TPicture& pic, const TVect& pos1, const TVect& vect, const std::string& caption);
    void AddStandCustomVectorWithLabel(TPicture& pic, const TVect& pos1, const TVect& pos2, const std::string& caption);
    void AddStandCustomVector(TPicture& pic, const TVect& pos1, const TVect& pos2);
    void AddStandCustomVector(TPicture& pic, const TConstructionVector& vect);
    void AddPlane(const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& pos4, int planetype, bool isvary);
    void AddCustomNonStPlane(const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& pos4, const tSurface& surf);
    void AddCustomNonStPlane(TPicture& pic, const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& pos4);
    void AddCustomNonStPlane(TPicture& pic, const TConstructionPlane& plane);
    void AddLabel(const TVect& pos, double rad, double maxbackrad, const std::string& text);
    void AddLabel(const TVect& pos, double rad, const std::string& text) { AddLabel(pos, rad, 0.5, text); }
    int GetLastAddedPlanesCount() const { return FLastAddedPlanesCount == 0 ? 1 : FLastAddedPlanesCount; }

    void Clear();
    void ClearVectors();
    void ClearPlanes() {
        ++Edits;
        FPlanesCount = 0;
    }
    void ClearVaryPlanes();
    // Copies vectors and planes; the labels are not copied (the receiver ends with none).
    void Assign(const TShownVectors& othervectors);
    void Append(const TShownVectors& othervectors);
    // Replaces the vectors and planes with a step's constructions in the custom styles (the
    // labels go, the count of the last added planes stays).
    void AssignConstructions(TPicture& pic, const TStepConstructions& constructions);
    bool Empty() const { return FVectorsCount == 0 && FPlanesCount == 0 && FLabelsCount == 0; }

    // Drawn start and end of a vector, and with them its shaft radius, head radius and length.
    void GetVectorCoords(TPicture& pic, int vectnum, TVect& pos1, TVect& pos2) const;
    void GetVectorCoordsAndWidths(TPicture& pic, int vectnum, TVect& pos1, TVect& pos2, double& cwid, double& pwid, double& plen) const;
    // The material a vector is drawn with.
    tSurface GetVectorSurface(TPicture& pic, int vectnum) const;

    // Adds the figures of the vectors, planes and labels to the picture's scene list.
    void Generate(TPicture& pic, TScene& scene, const TMolecule& mol);
    void GenerateVector(TPicture& pic, TScene& scene, int vectnum);

    // Text form: every object as drawn, one per line; reading replaces the contents.
    void AddFromVectors(TPicture& pic, std::vector<std::string>& lines) const;
    // Raises EQuorvantaError "Incorrect substring in line" (or a number error) at a bad line; the
    // objects of the lines before stay.
    void UpdateFromText(TPicture& pic, const std::vector<std::string>& lines);

private:
    // A new vector with the caption font of the picture's scheme.
    TShownVector& NewVector(TPicture& pic);
    void CopyVector(const TShownVector& v);
    TShownPlane& NewPlane();
};

// At the start of a build: the shown vectors go when the molecule was cleared (ClearMolecule)
// since the last build and they were not changed since, as they belong to the former atoms.
void DropVectorsOfClearedMolecule(TScene& scene, const TMolecule& mol);
// The shown vectors belong to the former atoms of a molecule cleared since the last build: the
// next build drops them.
bool VectorsOfClearedMolecule(const TScene& scene, const TMolecule& mol);
// Shows the constructions of each step applied from these results in the scene's vectors.
void InstallStepConstructions(TPicture& pic, TScene& scene, TResultData& results);
// The text form of the scene's vectors: those that survive a change of structure, then the others.
std::vector<std::string> ShownVectorsText(TPicture& pic, const TScene& scene);
// The text form of an example: five arrows, a plane and a label.
std::string ShownObjectsExampleText();
