#pragma once
// Scene figures: the base protocol, spheres, cylinders, lines, triangles,
// surface meshes, 3D captions and ring circles; the drawing switches the
// frame pipeline sets; the 2D helpers that route strokes and text to the
// bitmap or to the metafile being exported; and the base of overlay objects.
#include "foundation/geometry.h"
#include "foundation/stamp_records.h"
#include "platform/canvas.h"
#include "render/scene_bitmap.h"
#include "render/colors_materials.h"
#include "render/captions.h"
#include "render/spheres.h"
#include "render/shadow_caster.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TStlSurface;
struct TPicture;

class T3dfigure {
public:
    std::uint16_t _id = 0;
    bool CoordsCounted = false;
    bool Visible = false;
    TRect OrigBorderRect;
    double borderbegz = 0, borderlastz = 0;
    bool Overlapping = false;
    bool WithShadow = false;
    double FAddZ = 0;

    virtual ~T3dfigure() = default;
    virtual void RecountCoords(TPicture& pic) = 0;
    virtual void RecountShadKoords(TPicture&) {}
    virtual bool PointInSelf(double, double, double&) { return false; }
    virtual bool Transparent() const = 0;
    virtual bool CanDrawOnMetafile(const TPicture&) const { return false; }
    virtual TVect MidPos() const = 0;
    virtual TVPos MidVPos() const = 0;
    virtual TVPos MidShPos() const;
    // Both draw with the state of the thread drawing them (a band of the frame or the frame).
    virtual void DrawShadow(const TDrawState& ds);
    virtual void Draw(TDrawState& ds) = 0;
    virtual void DrawAddToSTL(TStlSurface&, const TPicture&) {}
    // Kind tests used by the pipeline (sorting, outlines, labels).
    virtual bool IsSphere() const { return false; }
    virtual bool IsCylinder() const { return false; }
    virtual bool IsIsoSurface() const { return false; }
    // Whether Draw writes only to the rows it covers, through the per-row
    // services, and changes nothing shared, so that bands of rows can be
    // drawn on separate threads.
    virtual bool DrawsInRows() const { return false; }
    // Scene rows Draw can touch (inclusive) after RecountCoords; false when unknown.
    virtual bool RowsSpan(int&, int&) const { return false; }
    // Whether the depths borderbegz..borderlastz found by RecountCoords count in the depth range
    // of the frame's figures.
    virtual bool HasDepthRange() const { return false; }
    // The shadow DrawShadow draws, as a record the map draws alike (None when it draws none).
    TShadowCaster ShadowCaster() const;
    // What RecountShadKoords counts the shadow from, after RecountCoords (None: it casts none).
    virtual TShadowSource ShadowSource() const { return {}; }

protected:
    // Where RecountShadKoords put the shadow.
    virtual TShadowPlace ShadowPlace() const { return {}; }

public:
    TRect BorderRect(const TPicture& pic) const { return CutRect(pic, OrigBorderRect); }
    void SetBorder(const TPicture& pic, const TRect& rect);
    TPoint CentPos() const;
};

class TSphere : public T3dfigure {
public:
    tSurface _col;
    double scx = 0, scy = 0, scz = 0, scrad = 0;
    const TSphereMap* mappointer = nullptr;
    const TSphereMap* shmappointer = nullptr;
    double _x = 0, _y = 0, _z = 0, _vx = 0, _vy = 0, _vr = 0;
    double _shx = 0, _shy = 0, _shz = 0, _shr = 0;
    // Maps owned by the sphere itself (FTempMaps).
    std::unique_ptr<TSphereMap> ownmap, ownshmap;
    bool FTempMaps = false;
    bool FHideFrame = false;
    bool FWithEllipse = false;

    void RecountCoords(TPicture& pic) override;
    bool HasDepthRange() const override { return CoordsCounted; }
    void RecountShadKoords(TPicture& pic) override;
    bool PointInSelf(double vx, double vy, double& z) override;
    bool Transparent() const override { return _col.transparent; }
    TVect MidPos() const override { return {scx, scy, scz}; }
    TVPos MidVPos() const override { return {_vx, _vy, _z + FAddZ}; }
    TShadowSource ShadowSource() const override;
    void Draw(TDrawState& ds) override;
    void DrawAddToSTL(TStlSurface& surf, const TPicture& pic) override;
    bool IsSphere() const override { return true; }
    // Ring bands keep per-row state of their own.
    bool DrawsInRows() const override { return !FWithEllipse; }
    bool RowsSpan(int& lo, int& hi) const override;

protected:
    TShadowPlace ShadowPlace() const override { return {_shx, _shy, _shz, 0, 0, 0, _shr}; }
};

class TLabeledSphere : public TSphere {
public:
    TsurfMap surfmap;
    std::string ftext;
    TFont ffont;
    bool fpropsize = false;
    bool FLabelSolidStyle = false;
    bool FIgnoreSmallDigits = false;
    TLabeledSphere() { WithShadow = true; }
    void setfont(const TFont& f) { ffont = f; }
    void Draw(TDrawState& ds) override;
};

class TCylinder : public T3dfigure {
public:
    TVect scpos1, scpos2;
    double scrange1 = 0, scrange2 = 0, scrad = 0;
    tSurface _col1, _col2;
    double _kcol1 = 0.5, _kmidcol = 0;
    bool Transp = false;
    double _x1 = 0, _y1 = 0, _z1 = 0, _x2 = 0, _y2 = 0, _z2 = 0;
    double _vx1 = 0, _vy1 = 0, _vx2 = 0, _vy2 = 0, _vr1 = 0, _vr2 = 0, _kparrrad = 0;
    double _shx1 = 0, _shy1 = 0, _shz1 = 0, _shx2 = 0, _shy2 = 0, _shz2 = 0, _shr = 0;
    bool FHideFrame = false;

    void RecountCoords(TPicture& pic) override;
    bool HasDepthRange() const override { return CoordsCounted; }
    void RecountShadKoords(TPicture& pic) override;
    bool PointInSelf(double vx, double vy, double& z) override;
    bool Transparent() const override { return Transp; }
    TVect MidPos() const override { return MidOfVects(scpos1, scpos2); }
    TVPos MidVPos() const override { return {(_vx1 + _vx2) / 2, (_vy1 + _vy2) / 2, (_z1 + _z2) / 2}; }
    TShadowSource ShadowSource() const override;
    void Draw(TDrawState& ds) override;
    void DrawAddToSTL(TStlSurface& surf, const TPicture& pic) override;
    bool IsCylinder() const override { return true; }
    bool DrawsInRows() const override { return true; }
    bool RowsSpan(int& lo, int& hi) const override;

protected:
    TShadowPlace ShadowPlace() const override { return {_shx1, _shy1, _shz1, _shx2, _shy2, _shz2, _shr}; }
};

class TLabeledCylinder : public TCylinder {
public:
    TsurfMap surfmap;
    TLabeledCylinder() { WithShadow = true; }
    void Draw(TDrawState& ds) override;
};

class TSimpleLine : public T3dfigure {
public:
    TVect scpos1, scpos2;
    double _x1 = 0, _y1 = 0, _z1 = 0, _x2 = 0, _y2 = 0, _z2 = 0;
    double _vx1 = 0, _vy1 = 0, _vx2 = 0, _vy2 = 0;
    void RecountCoords(TPicture& pic) override;
    bool HasDepthRange() const override { return CoordsCounted; }
    bool Transparent() const override { return false; }
    TVect MidPos() const override { return MidOfVects(scpos1, scpos2); }
    TVPos MidVPos() const override { return {(_vx1 + _vx2) / 2, (_vy1 + _vy2) / 2, (_z1 + _z2) / 2}; }
    void Draw(TDrawState& ds) override;
    bool DrawsInRows() const override { return true; }
    bool RowsSpan(int& lo, int& hi) const override;
};

class TComplexLine : public T3dfigure {
public:
    int FAtom1 = 0, FAtom2 = 0;
    TVect FVectPos1, FVectPos2;
    TVPos FVPos1, FVPos2;
    bool FOrientToRight = false;
    T2dLineType FLineType = 1;
    TPen FPen1, FPen2;
    TVect FOrientPos;
    void RecountCoords(TPicture& pic) override;
    bool HasDepthRange() const override { return CoordsCounted; }
    bool Transparent() const override { return false; }
    bool CanDrawOnMetafile(const TPicture&) const override { return true; }
    TVect MidPos() const override { return MidOfVects(FVectPos1, FVectPos2); }
    TVPos MidVPos() const override { return {(FVPos1.vx + FVPos2.vx) / 2, (FVPos1.vy + FVPos2.vy) / 2, (FVPos1.z + FVPos2.z) / 2}; }
    void Draw(TDrawState& ds) override;
};

class TTriangle : public T3dfigure {
public:
    TVect scpos1, scpos2, scpos3, scnorm;
    tSurface _col;
    TVect _norm;
    double _x1 = 0, _y1 = 0, _z1 = 0, _x2 = 0, _y2 = 0, _z2 = 0, _x3 = 0, _y3 = 0, _z3 = 0;
    double _vx1 = 0, _vy1 = 0, _vx2 = 0, _vy2 = 0, _vx3 = 0, _vy3 = 0;
    bool fbothsided = false;
    void RecountCoords(TPicture& pic) override;
    bool Transparent() const override { return _col.transparent; }
    TVect MidPos() const override;
    TVPos MidVPos() const override;
    void Draw(TDrawState& ds) override;
    bool DrawsInRows() const override { return true; }
    bool RowsSpan(int& lo, int& hi) const override;
};

struct TIsoPoint {
    TVect pos, norm;
    tSurface col;
    IntColor coln = 0;
};
struct TIsoTriangle {
    int p[3];
};
struct TIsoLine {
    int p[2];
};
struct TIsoCountedPoint {
    TVPos pos;
    TVect norm;
    fColor color;
};

class TIsoSurface : public T3dfigure {
public:
    std::vector<TIsoPoint> FPoints;
    std::vector<TIsoTriangle> FTriangles;
    std::vector<TIsoLine> FLines;
    std::vector<TIsoCountedPoint> FCountedPoints;
    int FCount = 0, FTrCount = 0, FLcount = 0;
    bool FTransp = false;
    TIsoStyleType Style = istriangles;
    void SetCount(int n, int ntr, int nl);
    void RecountCoords(TPicture& pic) override;
    bool Transparent() const override { return false; }
    TVect MidPos() const override { return {}; }
    TVPos MidVPos() const override { return {}; }
    void Draw(TDrawState& ds) override;
    bool IsIsoSurface() const override { return true; }
};

class T3dCaption : public T3dfigure {
public:
    std::string ftext;
    TFont ffont;
    bool fpropsize = false;
    TVect scpos;
    double scbackrad = 0, textrad = 0;
    bool FFillBefore = false, SmallDigChars = false, FAlreadyDrawn = false;
    double _x = 0, _y = 0, _z = 0, _vx = 0, _vy = 0, _vr = 0;
    T3dCaption() {
        WithShadow = false;
        _id = 65535;
    }
    void RecountCoords(TPicture& pic) override;
    bool HasDepthRange() const override { return CoordsCounted; }
    bool Transparent() const override { return false; }
    bool CanDrawOnMetafile(const TPicture& pic) const override;
    TVect MidPos() const override { return {}; }
    TVPos MidVPos() const override { return {_vx, _vy, _z}; }
    bool GetDrawPos(TPicture& pic, TPoint& pos, std::int64_t& fontheight);
    void Draw(TDrawState& ds) override;
};

class TArCyrcle : public T3dfigure {
public:
    TVect FScPos;
    double scbackrad = 0.5;
    TVect FPlaneNormalOrient;
    double FCyrcleRad = 0;
    TPen FPen;
    TVPos FVPos;
    double FVRad = 0;
    void RecountCoords(TPicture& pic) override;
    bool HasDepthRange() const override { return CoordsCounted; }
    bool Transparent() const override { return false; }
    bool CanDrawOnMetafile(const TPicture&) const override { return true; }
    TVect MidPos() const override { return {}; }
    TVPos MidVPos() const override { return FVPos; }
    void Draw(TDrawState& ds) override;
};

// Base of the 2D overlay objects (labels, lines, arcs, legends).
class TPutingFigure {
public:
    int VariNum = -1;
    bool InstVari = false;
    std::uint16_t id = 0;
    bool Visible = false;
    bool FUnClickable = false;
    virtual ~TPutingFigure() = default;
    virtual void Put(TPicture& pic) = 0;
    virtual void WatchPos(const TPicture& pic, bool recount) = 0;
    virtual void AddToPos(const TPicture&, int, int, int, int) {}
    virtual bool TryToSelect(int, int) { return false; }
    virtual void UpdateSize(TPicture&) {}
    // True for the label of a 3D figure (drawn after the user's objects).
    virtual bool IsFigureLabel() const { return false; }
    // Every field the object is drawn from, into the stamp of the frame (FrameSourceStamp).
    virtual void AddStamp(TStamp& stamp) const = 0;

protected:
    void AddBaseStamp(TStamp& stamp) const;
};

constexpr TPen StandardPen{};
constexpr TPoint PixPerInch{96, 96};

// 2D helpers: pixel coordinates are scene coordinates (y upward).
void PutAnyLine(TPicture& pic, TPoint p1, TPoint p2, const TPen* pen);
void PutAnyLine(TPicture& pic, TPoint p1, TPoint p2, const TPen* pen, std::uint16_t id);
void PutAnyRect(TPicture& pic, int x1, int y1, int x2, int y2, const TPen* pen);
void PutAnyRect(TPicture& pic, int x1, int y1, int x2, int y2, const TPen* pen, std::uint16_t id);
void PutAnyQuad(TPicture& pic, int x, int y, int rad, const TPen* pen);
void PutAnyEllipse(TPicture& pic, int x1, int y1, int x2, int y2, const TPen* pen);
void PutComplexString(TPicture& pic, const std::string& s, TPoint pos, const TFont& font, std::uint16_t id, bool withid, bool smalldigits,
                      bool fillbefore);
