/*
 * Feeds the inputs of a frame, in a fixed order, into one TStamp and hands back its 64-bit value.
 * FrameSourceStamp starts with the scene stamp and view, lets the two framestamp helpers add
 * lights and scheme, and ends with the overlays. FrameIsCurrent recomputes all of it and compares
 * with DrawnFrom. The picture is only read here, so the code that draws has to store the stamp
 * itself.
 */
#include "render/frame_stamp.h"

#include "foundation/stamp_records.h"
#include "render/display_scheme.h"
#include "render/figures.h"
#include "render/picture.h"

namespace framestamp {

void AddLights(TStamp& stamp, const TPicture& pic) {
    AddToStamp(stamp, pic.light.ambient);
    AddToStamp(stamp, pic.light.diffuse);
    AddToStamp(stamp, pic.light.specular);
    AddToStamp(stamp, pic.light.direction);
    AddToStamp(stamp, pic.secondlight.diffuse);
    AddToStamp(stamp, pic.secondlight.specular);
    AddToStamp(stamp, pic.secondlight.direction);
    stamp.Add(pic.SecondLightCounting, pic.AlwaysInShadow, pic.Fogging, pic.FoggingBegZ, pic.FoggingKoef, pic.FoggingOrig, pic.FogMolSize);
}

void AddScheme(TStamp& stamp, const TPicture& pic) {
    const TScheme* scheme = pic.Scheme ? pic.Scheme : pic.BuiltinScheme.get();
    // The address goes in besides the contents, so swapping in another scheme object with equal
    // values still changes the input.
    stamp.Add(static_cast<const void*>(scheme));
    if (scheme) AddToStamp(stamp, *scheme);
    stamp.Add(pic.SchemeRotateGrid, pic.SchemeAutoLabelsOnAtoms);
    AddToStamp(stamp, pic.SelectSurface);
    for (IntColor c : pic.StandColorMapRec.rangeintcolors) stamp.Add(c);
    for (const fColor& c : pic.StandColorMapRec.rangecolors) AddToStamp(stamp, c);
}

} // namespace framestamp

std::uint64_t FrameSourceStamp(const TPicture& pic) {
    TStamp stamp;
    stamp.Add(pic.SceneStamp);
    AddToStamp(stamp, pic.Kamera);
    stamp.Add(pic.kamzx, pic.kamzy, pic.optionsvycoef);
    AddToStamp(stamp, pic.RotationPoint);
    stamp.Add(pic.Isometry, pic.ImageWidth, pic.ImageHeight, pic.OptionsDrawPlanesForDihedrals);
    framestamp::AddLights(stamp, pic);
    framestamp::AddScheme(stamp, pic);
    stamp.Add(pic.ShadowsOffForSize, pic.sceneoverlapping, pic.hasfigurelabels, pic.fullzbuffering, pic.NeedTotalZBuffer);
    stamp.Add(static_cast<const void*>(pic.SelectedObject), pic.numberofallputing);
    // The count, added just before, separates the number of overlays from the data they add
    // themselves.
    for (int i = 0; i < pic.numberofallputing; ++i) pic.AllPuting[static_cast<std::size_t>(i)]->AddStamp(stamp);
    return stamp.Value();
}

bool FrameIsCurrent(const TPicture& pic) { return pic.DrawnFrom == FrameSourceStamp(pic); }
