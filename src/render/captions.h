#pragma once
// Labels of atoms and bonds: the caption record, small-digit run splitting
// and the edge tables with which a label is painted onto a sphere or cylinder.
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

class TCaptionData {
public:
    std::string ftext;
    TFont ffont;
    TPen flinepen;
    tSurface fsurf;
    bool fwithlineto = true;
    bool fOnAtom = true;
    bool fstyle3d = false;
    double fSizeKoef = 0.6;
    bool fpropsize = true;
    bool FSmallDigits = false;
    bool FFilledBackground = false;

    TCaptionData();
    void Assign(const TCaptionData& other);
    void AssignPropsOnly(const TCaptionData& other);
    bool IsNil() const { return ftext.empty(); }
    TPoint CaptionSize() const;
    void DrawOnCanvas(qv::Canvas& canvas, TPoint begpos) const;
    TBitmap32 GetBitmapFromCaption() const;
    bool StyleEqual(const TCaptionData& other) const;
    void UpdateSurfaceByFont();
    // The caption style stream (everything but the text), little-endian.
    void WriteStyleToStream(std::string& out) const;
    // Reads the style at pos and advances pos; false when the bytes run out.
    bool ReadStyleFromStream(const std::string& in, std::size_t& pos);
};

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
