#pragma once
// Labels of atoms and bonds drawn: their size and bitmap, small-digit run splitting and the edge
// tables with which a label is painted onto a sphere or cylinder.
#include "foundation/caption_data.h"
#include "platform/canvas.h"
#include "render/scene_bitmap.h"
#include "render/colors_materials.h"

#include <string>
#include <vector>

constexpr int scnormal = 0;
constexpr int scdigit = 1;
constexpr int scsign = 2;

int DetermineSepChar(char c);
bool StringHasSomeDigChars(const std::string& s);
bool StringHasAnyDigCharsAnyway(const std::string& s);
std::vector<std::string> GetSepStrings(const std::string& s);

// Drawing a label: its size in pixels as a canvas measures it, its text on a canvas, and its text
// in black or white on a bitmap of 80-pixel letters (the source of labels painted on spheres and
// cylinders).
TPoint CaptionSize(const TCaptionData& caption, qv::Canvas& canvas);
void DrawCaptionOnCanvas(const TCaptionData& caption, qv::Canvas& canvas, TPoint begpos);
TBitmap32 GetBitmapFromCaption(const TCaptionData& caption);
// The label's material from its font colour.
void UpdateSurfaceByFont(TCaptionData& caption);

struct TFloatLine {
    double y = 0;
    bool firsttrue = false;
    std::vector<float> edges;
};

class TFloatArr {
public:
    std::vector<TFloatLine> farr;
    virtual ~TFloatArr() = default;
    // The text colour is the pixel colour that counts as text.
    void ObtainFromBitmap(const TBitmap32& bitmap, double actualwidth, IntColor textcolor);
    virtual void GetOnSphere(const TBitmap32& bitmap, double sizekoef, IntColor textcolor);
    virtual void GetOnCylinder(const TBitmap32& bitmap, double sizekoef, double cyllength, double cylrad, IntColor textcolor);
    void GetOnSphereFromCaption(const TCaptionData& caption, double sizekoef);
    void GetOnCylinderFromCaption(const TCaptionData& caption, double sizekoef, double cyllength, double cylrad);
    bool boolvalue(double x, double y, bool& istext) const;
    void setlinesnum(int n) { farr.resize(std::max(0, n)); }
    int watchlinesnum() const { return static_cast<int>(farr.size()); }
    void Clear() { farr.clear(); }
};

class TsurfMap : public TFloatArr {
public:
    tSurface surf;
    TsurfMap();
    static TsurfMap CreateOnSphereFromCaption(const TCaptionData& caption);
    // Inside the mapped span: true, and on text the material becomes surf.
    bool surface(double x, double y, tSurface& material) const;
    void SetRandomSurfaces();
};
