#include "render/picture_exports.h"
#include "render/picture.h"

#include "foundation/positions.h"
#include "foundation/simple_helpers.h"
#include "render/sphere_sqrt_table.h"
#include "render/camera_lighting.h"
#include "render/vector_overlay.h"
#include "render/ring_bands.h"
#include "render/row_bands.h"
#include "render/picture_files.h"
#include "render/display_scheme.h"
#include "foundation/stl_triangles.h"
#include "render/gif_writer.h"
#include "render/id_buffer.h"
#include "render/shadow_map.h"
#include "render/depth_buffer.h"

#include <algorithm>
#include <cmath>


int AntiAliasStripeRows(int bitmapwidth) { return std::max(1, (1000000 / std::max(1, 3 * bitmapwidth)) / 3); }

void DrawShown(int bitmapwidth, int bitmapheight, bool softing) {
    ValidateSceneSize(static_cast<long long>(bitmapwidth) * (softing ? 3 : 1), static_cast<long long>(bitmapheight) * (softing ? 3 : 1));
    const TScheme& s = DrawScheme();
    const double kz = CurPicture().kamzx;
    if (bitmapwidth <= 0 || bitmapheight <= 0 || CurPicture().ImageWidth <= 0 || CurPicture().ImageHeight <= 0) {
        PrepareFullBitmap(std::max(0, bitmapwidth), std::max(0, bitmapheight), s.backcolor, false, false, false, false);
        return;
    }
    if (!softing) {
        CurPicture().kamzx = CurPicture().kamzx * bitmapheight / CurPicture().ImageHeight;
        CurPicture().kamzy = CurPicture().kamzx * CurPicture().optionsvycoef;
        PrepareFullBitmap(bitmapwidth, bitmapheight, s.backcolor, true, s.DrawAtomsEdges, false, false);
        PrepareShown();
        PrepareShadows();
        PutShown();
        if (s.DrawAtomsEdges) DrawEdges();
        CurPicture().kamzx = kz;
        CurPicture().kamzy = CurPicture().kamzx * CurPicture().optionsvycoef;
        return;
    }
    TBitmap32 target;
    target.SetSize(bitmapwidth, bitmapheight);
    const int W3 = 3 * bitmapwidth, H3 = 3 * bitmapheight;
    const double k = std::min(static_cast<double>(H3) / CurPicture().ImageHeight, static_cast<double>(W3) / CurPicture().ImageWidth);
    CurPicture().kamzx = k * CurPicture().kamzx;
    CurPicture().kamzy = CurPicture().kamzx * CurPicture().optionsvycoef;
    PrepareFormalBitmap(W3, H3);
    // Figures are culled against the scene window: for the whole-picture
    // projection it is the full 3x picture, not the window of the last frame.
    Scenebegx = CurPicture().DrawState.Scenebegy = 0;
    Scenelastx = W3 - 1;
    CurPicture().DrawState.Scenelasty = H3 - 1;
    PrepareShown();
    PrepareShadows();
    const int stripe = AntiAliasStripeRows(bitmapwidth);
    CurPicture().LastExportStripes = 0;
    for (int desty = 0; desty < bitmapheight; desty += stripe) {
        const int d = std::min(desty + stripe, bitmapheight);
        const int wb = desty == 0 ? 0 : 3 * desty - 3;
        const int wl = d < bitmapheight ? 3 * d + 2 : H3 - 1;
        PrepareBitmap(W3, H3, 0, W3 - 1, wb, wl, s.backcolor, true, s.DrawAtomsEdges, true, false);
        PutShown();
        if (s.DrawAtomsEdges) DrawEdges();
        const int cb = wb == 0 ? 0 : wb + 3;
        const int cl = wl == H3 - 1 ? wl : wl - 3;
        StretchCopySceneToBitmap(target, 0, W3 - 1, cb, cl, 0, desty, 3);
        ++CurPicture().LastExportStripes;
    }
    CurPicture().kamzx = kz;
    CurPicture().kamzy = CurPicture().kamzx * CurPicture().optionsvycoef;
    PrepareFullBitmap(bitmapwidth, bitmapheight, s.backcolor, false, false, false, false);
    DrawBitmapOnScene(target);
}

void NewMetToImage() { PrepareMetafile(CurPicture().ImageWidth, CurPicture().ImageHeight); }

void DrawSceneOnBitmap(int bitmapwidth, int bitmapheight, bool softing, bool crop, bool automove) {
    const TScheme& s = DrawScheme();
    CurPicture().IsDrawingToMetafile = false;
    SelectedObject = nullptr;
    CurPicture().DrawingExport = CurPicture().DrawToMetafile = true;
    CurPicture().PutingAutomove = automove;
    CurPicture().DrawFine = !softing || CurPicture().OptionsDrawPlanesForDihedrals;
    CurPicture().DrawState.ShadowBuffering = DrawShadowsNow();
    SetCurLight();
    SetCurGrid();
    CurPicture().FRecountObjectsSize = softing;
    CurPicture().FObjectsSizeCoef = 3 * std::min(static_cast<double>(bitmapheight) / std::max(1, CurPicture().ImageHeight),
                                    static_cast<double>(bitmapwidth) / std::max(1, CurPicture().ImageWidth));
    DrawShown(bitmapwidth, bitmapheight, softing);
    if (s.Monochrome) SetGray();
    CurPicture().IsDrawingToMetafile = true;
    NewMetToImage();
    PutPuting();
    FinishMetafile();
    CurPicture().IsDrawingToMetafile = false;
    if (MetafileWidth > 0 && MetafileHeight > 0 && !SceneMetaFile.records.empty()) {
        const double km = std::min(static_cast<double>(bitmapheight) / MetafileHeight, static_cast<double>(bitmapwidth) / MetafileWidth);
        const int W = static_cast<int>(std::nearbyint(MetafileWidth * km)), H = static_cast<int>(std::nearbyint(MetafileHeight * km));
        PlayMetafile(SceneMetaFile, CurDrawCanvas(), (bitmapwidth - W) / 2, (bitmapheight - H) / 2, km);
        CurPicture().ffullfilling = true;
    }
    SceneMetaFile.Clear();
    if (crop) {
        TPoint pos;
        CutBitmapToFilled(SceneBitmap, pos);
        Scenebegx = pos.x;
        CurPicture().DrawState.Scenebegy = pos.y;
        Scenelastx = SceneBitmap.width + pos.x - 1;
        CurPicture().DrawState.Scenelasty = SceneBitmap.height + pos.y - 1;
    }
    CurPicture().FRecountObjectsSize = false;
}

std::vector<std::uint8_t> DrawSceneOnJPEG(int bitmapwidth, int bitmapheight, bool softing, bool crop, bool automove) {
    DrawSceneOnBitmap(bitmapwidth, bitmapheight, softing, crop, automove);
    return EncodeJpeg(SceneBitmap);
}

TGifSaver* DrawSceneOnGif(int bitmapwidth, int bitmapheight, bool softing, bool crop, bool, bool automove) {
    DrawSceneOnBitmap(bitmapwidth, bitmapheight, softing, crop, automove);
    auto* g = new TGifSaver();
    g->AddBitmap(SceneBitmap);
    return g;
}

void SaveBitmapsToAniGifOld(const std::vector<TBitmap32>& bitmaps, bool saveonlytoclipboard, const std::string& filename,
                            int frameintervalms, bool) {
    TGifSaver g;
    g.SetImagesCapacity(static_cast<int>(bitmaps.size()));
    for (const auto& b : bitmaps) g.AddBitmap(b);
    if (saveonlytoclipboard) g.hfCopyToClipboard(frameintervalms, gcmFile);
    else g.SaveMultyGifFileFromBitmaps(filename, frameintervalms);
}

TMetafileExport DrawSceneOnMetafile(int metwidth, int metheight, int bitmapwidth, int bitmapheight, bool softing) {
    const TScheme& s = DrawScheme();
    CurPicture().IsDrawingToMetafile = CurPicture().DrawingExport = CurPicture().DrawToMetafile = true;
    SelectedObject = nullptr;
    CurPicture().PutingAutomove = false;
    CurPicture().RememberDrawing = false;
    CurPicture().DrawFine = !softing || CurPicture().OptionsDrawPlanesForDihedrals;
    CurPicture().DrawState.ShadowBuffering = DrawShadowsNow();
    SetCurLight();
    SetCurGrid();
    DrawShown(bitmapwidth, bitmapheight, softing);
    if (s.Monochrome) SetGray();
    TMetafileExport out;
    out.picture = SceneBitmap;
    out.width = metwidth;
    out.height = metheight;
    // The window-sized frame again, without figures, so that labels can be placed.
    PrepareFullBitmap(CurPicture().ImageWidth, CurPicture().ImageHeight, s.backcolor, sceneoverlapping || fullzbuffering, hasfigurelabels || s.DrawAtomsEdges,
                      true, true);
    NewMetToImage();
    PutPuting();
    FinishMetafile();
    if (MetafileWidth > 0 && MetafileHeight > 0 && bitmapwidth > 0 && bitmapheight > 0) {
        const double km = std::min(static_cast<double>(bitmapheight) / MetafileHeight, static_cast<double>(bitmapwidth) / MetafileWidth);
        const int W = static_cast<int>(std::nearbyint(MetafileWidth * km)), H = static_cast<int>(std::nearbyint(MetafileHeight * km));
        const TMetafile b = ScaleMetafile(SceneMetaFile, km, km, (bitmapwidth - W) / 2, (bitmapheight - H) / 2, bitmapwidth, bitmapheight);
        out.overlay = ScaleMetafile(b, static_cast<double>(metwidth) / bitmapwidth, static_cast<double>(metheight) / bitmapheight, 0, 0,
                                    metwidth, metheight);
    }
    SceneMetaFile.Clear();
    return out;
}

bool DrawSceneOnSTL(TStlSurface& stlsurf, const std::function<bool(double)>& progress) {
    PrepareShown();
    for (int i = 0; i < numberofshown; ++i) {
        shown[i]->DrawAddToSTL(stlsurf);
        if (progress && progress(static_cast<double>(i + 1) / numberofshown)) return false;
    }
    stlsurf.MultAllVects(StlAngsTommCoef);
    return true;
}
