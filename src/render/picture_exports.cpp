/*
 * Draws the picture at a requested size for the exports and the fine frame, and collects its
 * figures for STL. DrawShown renders the figures, either directly or at triple size in stripes
 * that are then reduced. DrawSceneOnBitmap sets the picture's switches, calls it, and plays the
 * overlay, recorded at window size, on top; the JPEG and GIF functions encode its result.
 * DrawSceneOnMetafile keeps the overlay as vector records beside the bitmap instead. All of them
 * work on the shared TPicture, so the order of the preparing calls matters.
 */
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

// Keeps the tripled stripe near a million pixels: a width of 1000 allows 333 rows of 3000, so 111
// target rows. At least 1 is returned, as the stripe loop would never end with 0.
int AntiAliasStripeRows(int bitmapwidth) { return std::max(1, (1000000 / std::max(1, 3 * bitmapwidth)) / 3); }

void DrawShown(TPicture& pic, int bitmapwidth, int bitmapheight, bool softing) {
    // Widened before tripling, so that the product passed to the check cannot overflow int.
    ValidateSceneSize(static_cast<long long>(bitmapwidth) * (softing ? 3 : 1), static_cast<long long>(bitmapheight) * (softing ? 3 : 1));
    const TScheme& s = DrawScheme(pic);
    const double kz = pic.kamzx;
    // An empty size leaves a plain background, and the divisions by the window size below are not
    // reached.
    if (bitmapwidth <= 0 || bitmapheight <= 0 || pic.ImageWidth <= 0 || pic.ImageHeight <= 0) {
        PrepareFullBitmap(pic, std::max(0, bitmapwidth), std::max(0, bitmapheight), s.backcolor, false, false, false, false);
        return;
    }
    if (!softing) {
        pic.kamzx = pic.kamzx * bitmapheight / pic.ImageHeight;
        pic.kamzy = pic.kamzx * pic.optionsvycoef;
        PrepareFullBitmap(pic, bitmapwidth, bitmapheight, s.backcolor, true, s.DrawAtomsEdges, false, false);
        // Has to come before PrepareShadows, which uses the shadow sources collected here.
        PrepareShown(pic);
        PrepareShadows(pic);
        PutShown(pic);
        if (s.DrawAtomsEdges) DrawEdges(pic);
        pic.kamzx = kz;
        pic.kamzy = pic.kamzx * pic.optionsvycoef;
        return;
    }
    TBitmap32 target;
    target.SetSize(bitmapwidth, bitmapheight);
    const int W3 = 3 * bitmapwidth, H3 = 3 * bitmapheight;
    // The smaller ratio keeps the whole window in the picture: 400 by 300 drawn at 2400 by 2700
    // gives min(9, 6) = 6.
    const double k = std::min(static_cast<double>(H3) / pic.ImageHeight, static_cast<double>(W3) / pic.ImageWidth);
    pic.kamzx = k * pic.kamzx;
    pic.kamzy = pic.kamzx * pic.optionsvycoef;
    PrepareFormalBitmap(pic, W3, H3);
    // Figures are culled against the scene window: for the whole-picture
    // projection it is the full 3x picture, not the window of the last frame.
    pic.Scenebegx = pic.DrawState.Scenebegy = 0;
    pic.Scenelastx = W3 - 1;
    pic.DrawState.Scenelasty = H3 - 1;
    // Done once for the whole tripled picture; the stripes below only draw from what is prepared
    // here.
    PrepareShown(pic);
    PrepareShadows(pic);
    const int stripe = AntiAliasStripeRows(bitmapwidth);
    for (int desty = 0; desty < bitmapheight; desty += stripe) {
        const int d = std::min(desty + stripe, bitmapheight);
        // At an inner border a stripe is drawn with three extra rows, one target row. With 250
        // rows and a stripe of 111, the second stripe draws rows 330 to 668 but copies 333 to 665,
        // exactly its 111 target rows.
        const int wb = desty == 0 ? 0 : 3 * desty - 3;
        const int wl = d < bitmapheight ? 3 * d + 2 : H3 - 1;
        PrepareBitmap(pic, W3, H3, 0, W3 - 1, wb, wl, s.backcolor, true, s.DrawAtomsEdges, true, false);
        PutShown(pic);
        if (s.DrawAtomsEdges) DrawEdges(pic);
        const int cb = wb == 0 ? 0 : wb + 3;
        const int cl = wl == H3 - 1 ? wl : wl - 3;
        StretchCopySceneToBitmap(pic, target, 0, W3 - 1, cb, cl, 0, desty, 3);
    }
    pic.kamzx = kz;
    pic.kamzy = pic.kamzx * pic.optionsvycoef;
    // The stripes used the scene bitmap as their work area, so it is set up again at the export
    // size and given the collected result; callers read SceneBitmap in both modes.
    PrepareFullBitmap(pic, bitmapwidth, bitmapheight, s.backcolor, false, false, false, false);
    DrawBitmapOnScene(pic, target);
}

// The overlay is recorded at window size whatever the export size; the callers scale it.
void NewMetToImage(TPicture& pic) { PrepareMetafile(pic, pic.ImageWidth, pic.ImageHeight); }

void DrawSceneOnBitmap(TPicture& pic, int bitmapwidth, int bitmapheight, bool softing, bool crop, bool automove) {
    const TScheme& s = DrawScheme(pic);
    pic.IsDrawingToMetafile = false;
    pic.SelectedObject = nullptr;
    pic.DrawingExport = pic.DrawToMetafile = true;
    pic.PutingAutomove = automove;
    pic.DrawFine = !softing || pic.OptionsDrawPlanesForDihedrals;
    pic.DrawState.ShadowBuffering = DrawShadowsNow(pic);
    SetCurLight(pic);
    SetCurGrid(pic);
    pic.FRecountObjectsSize = softing;
    pic.FObjectsSizeCoef = 3 * std::min(static_cast<double>(bitmapheight) / std::max(1, pic.ImageHeight),
                                    static_cast<double>(bitmapwidth) / std::max(1, pic.ImageWidth));
    DrawShown(pic, bitmapwidth, bitmapheight, softing);
    if (s.Monochrome) SetGray(pic);
    pic.IsDrawingToMetafile = true;
    NewMetToImage(pic);
    PutPuting(pic);
    FinishMetafile(pic);
    pic.IsDrawingToMetafile = false;
    if (pic.MetafileWidth > 0 && pic.MetafileHeight > 0 && !pic.SceneMetaFile.records.empty()) {
        // Fits the window-sized overlay into the bitmap and centres it: 800 by 600 on 1000 by 900
        // gives 1.25, so 1000 by 750 starting at row 75.
        const double km = std::min(static_cast<double>(bitmapheight) / pic.MetafileHeight, static_cast<double>(bitmapwidth) / pic.MetafileWidth);
        const int W = static_cast<int>(std::nearbyint(pic.MetafileWidth * km)), H = static_cast<int>(std::nearbyint(pic.MetafileHeight * km));
        PlayMetafile(pic.SceneMetaFile, CurDrawCanvas(pic), (bitmapwidth - W) / 2, (bitmapheight - H) / 2, km);
        pic.ffullfilling = true;
    }
    pic.SceneMetaFile.Clear();
    if (crop) {
        TPoint pos;
        CutBitmapToFilled(pic, pic.SceneBitmap, pos);
        // The scene window follows the cut, so that its bounds still describe the smaller bitmap.
        pic.Scenebegx = pos.x;
        pic.DrawState.Scenebegy = pos.y;
        pic.Scenelastx = pic.SceneBitmap.width + pos.x - 1;
        pic.DrawState.Scenelasty = pic.SceneBitmap.height + pos.y - 1;
    }
    // DrawingExport, DrawToMetafile, DrawFine and PutingAutomove are not put back here, so later
    // drawing has to set what it needs.
    pic.FRecountObjectsSize = false;
}

void DrawFineFrame(TPicture& pic) {
    ++pic.Work.FineFrames;
    DrawSceneOnBitmap(pic, pic.ImageWidth, pic.ImageHeight, true, false, false);
}

std::vector<std::uint8_t> DrawSceneOnJPEG(TPicture& pic, int bitmapwidth, int bitmapheight, bool softing, bool crop, bool automove) {
    DrawSceneOnBitmap(pic, bitmapwidth, bitmapheight, softing, crop, automove);
    return EncodeJpeg(pic.SceneBitmap);
}

// The caller owns the returned saver and has to delete it; the unnamed flag has no effect.
TGifSaver* DrawSceneOnGif(TPicture& pic, int bitmapwidth, int bitmapheight, bool softing, bool crop, bool, bool automove) {
    DrawSceneOnBitmap(pic, bitmapwidth, bitmapheight, softing, crop, automove);
    auto* g = new TGifSaver();
    g->AddBitmap(pic.SceneBitmap);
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

TMetafileExport DrawSceneOnMetafile(TPicture& pic, int metwidth, int metheight, int bitmapwidth, int bitmapheight, bool softing) {
    const TScheme& s = DrawScheme(pic);
    pic.IsDrawingToMetafile = pic.DrawingExport = pic.DrawToMetafile = true;
    pic.SelectedObject = nullptr;
    pic.PutingAutomove = false;
    pic.RememberDrawing = false;
    pic.DrawFine = !softing || pic.OptionsDrawPlanesForDihedrals;
    pic.DrawState.ShadowBuffering = DrawShadowsNow(pic);
    SetCurLight(pic);
    SetCurGrid(pic);
    DrawShown(pic, bitmapwidth, bitmapheight, softing);
    if (s.Monochrome) SetGray(pic);
    TMetafileExport out;
    // Taken now, because the next PrepareFullBitmap sets the scene bitmap up for the window's
    // size.
    out.picture = pic.SceneBitmap;
    out.width = metwidth;
    out.height = metheight;
    // The window-sized frame again, without figures, so that labels can be placed.
    PrepareFullBitmap(pic, pic.ImageWidth, pic.ImageHeight, s.backcolor, pic.sceneoverlapping || pic.fullzbuffering, pic.hasfigurelabels || s.DrawAtomsEdges,
                      true, true);
    NewMetToImage(pic);
    PutPuting(pic);
    FinishMetafile(pic);
    if (pic.MetafileWidth > 0 && pic.MetafileHeight > 0 && bitmapwidth > 0 && bitmapheight > 0) {
        const double km = std::min(static_cast<double>(bitmapheight) / pic.MetafileHeight, static_cast<double>(bitmapwidth) / pic.MetafileWidth);
        const int W = static_cast<int>(std::nearbyint(pic.MetafileWidth * km)), H = static_cast<int>(std::nearbyint(pic.MetafileHeight * km));
        // Scaled in two steps: first the centred fit into the bitmap, as in DrawSceneOnBitmap,
        // then a stretch to the metafile's size with separate x and y factors.
        const TMetafile b = ScaleMetafile(pic.SceneMetaFile, km, km, (bitmapwidth - W) / 2, (bitmapheight - H) / 2, bitmapwidth, bitmapheight);
        out.overlay = ScaleMetafile(b, static_cast<double>(metwidth) / bitmapwidth, static_cast<double>(metheight) / bitmapheight, 0, 0,
                                    metwidth, metheight);
    }
    pic.SceneMetaFile.Clear();
    return out;
}

bool DrawSceneOnSTL(TPicture& pic, TStlSurface& stlsurf, const std::function<bool(double)>& progress) {
    PrepareShown(pic);
    for (int i = 0; i < pic.numberofshown; ++i) {
        pic.shown[i]->DrawAddToSTL(stlsurf, pic);
        // A callback that returns true cancels: the result is false, and the triangles added so
        // far stay in stlsurf without the unit factor applied.
        if (progress && progress(static_cast<double>(i + 1) / pic.numberofshown)) return false;
    }
    stlsurf.MultAllVects(pic.StlAngsTommCoef);
    return true;
}
