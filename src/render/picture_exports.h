#pragma once
// Pictures of the scene apart from the window's frame: bitmaps of any size (anti-aliased in
// stripes), JPEG and GIF bytes, animated GIFs, metafiles and STL surfaces.
#include "render/draw_frame.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TGifSaver;
class TStlSurface;

void DrawShown(TPicture& pic, int bitmapwidth, int bitmapheight, bool softing);
void NewMetToImage(TPicture& pic);
void DrawSceneOnBitmap(TPicture& pic, int bitmapwidth, int bitmapheight, bool softing, bool crop, bool automove);
// The refined frame of the picture at its size, drawn after an idle moment or by "Best picture": a
// second pass over the frame an action drew, counted apart (TWorkCounts::FineFrames).
void DrawFineFrame(TPicture& pic);
// The export picture as JPEG bytes and as a one-frame GIF collector.
std::vector<std::uint8_t> DrawSceneOnJPEG(TPicture& pic, int bitmapwidth, int bitmapheight, bool softing, bool crop, bool automove);
TGifSaver* DrawSceneOnGif(TPicture& pic, int bitmapwidth, int bitmapheight, bool softing, bool crop, bool transp, bool automove);
// An animated GIF of the bitmaps, to a file or (as a file in the cache
// folder) to the clipboard.
void SaveBitmapsToAniGifOld(const std::vector<TBitmap32>& bitmaps, bool saveonlytoclipboard, const std::string& filename,
                            int frameintervalms, bool transp);
// Rows of the picture rendered per stripe of an anti-aliased export, so that a stripe of the 3x
// picture holds about a million pixels.
int AntiAliasStripeRows(int bitmapwidth);
// A metafile export: the rendered 3D part as a picture and the overlay as
// vector records, both at metwidth x metheight.
struct TMetafileExport {
    TBitmap32 picture;
    TMetafile overlay;
    int width = 0, height = 0;
};
TMetafileExport DrawSceneOnMetafile(TPicture& pic, int metwidth, int metheight, int bitmapwidth, int bitmapheight, bool softing);
bool DrawSceneOnSTL(TPicture& pic, TStlSurface& stlsurf, const std::function<bool(double)>& progress = {});
