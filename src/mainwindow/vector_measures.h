#pragma once
// Measurements between the user's planes and vectors of the current structure and a selected
// atom, shown as lines in the text window; and the commands that show the structure's
// distances, bond lengths and bond angles as parameters in the picture.
#include <string>
#include <vector>

class TMainWindowCore;
struct TVect;
struct TShownPlane;
struct TShownVector;
struct TScene;

inline constexpr const char* ParamsHelpPage = "help/paramscalculator.html";

// Refusal texts built from the scene's counts (planes, vectors, selected atoms).
std::string PlaneAtomCountsText(int planes, int vectors, int selatoms);
std::string VectorAtomCountsText(int planes, int vectors, int selatoms);
std::string PlaneVectorCountsText(int planes, int vectors);
std::string TwoPlanesCountsText(int planes, int vectors);
std::string TwoVectorsCountsText(int planes, int vectors);

// The result lines of each measurement.
std::vector<std::string> PlaneAtomDistanceLines(const TShownPlane& plane, const TVect& atom);
std::vector<std::string> VectorAtomDistanceLines(const TShownVector& vector, const TVect& atom);
std::vector<std::string> PlaneVectorLines(const TShownPlane& plane, const TShownVector& vector);
std::vector<std::string> TwoPlanesLines(const TShownPlane& plane1, const TShownPlane& plane2);
std::vector<std::string> TwoVectorsLines(const TShownVector& vector1, const TShownVector& vector2);

// The menu commands on the current molecule and ShownVectors.
void Distancebetweenaplaneandaselectedatom1Click(TMainWindowCore& core);
void Angleanddistancebetweenaplaneandavector1Click(TMainWindowCore& core);
void Distancebetweenavectorandaselectedatom1Click(TMainWindowCore& core);
void Angleanddistancebetweentwoplanes1Click(TMainWindowCore& core);
void Angleanddistancebetweentwovectors1Click(TMainWindowCore& core);
void Showallinteratomicdistances1Click(TMainWindowCore& core);
void Showallbondlengths1Click(TMainWindowCore& core);
void Showallbondanges1Click(TMainWindowCore& core);
void ShowstatisticsonatomtypesbondtypesnumberofHbondsetc1Click(TMainWindowCore& core);

// Degenerate objects: the text naming the object, or "" when it has a direction.
std::string DegeneratePlaneText(const TShownPlane& plane, const std::string& name);
std::string DegenerateVectorText(const TShownVector& vector, const std::string& name);
// The only plane of the scene when it has a direction; otherwise says why and gives nullptr.
const TShownPlane* SoundOnlyPlane(const TScene& scene);
