#include "render/draw_frame.h"
#include "render/frame_stamp.h"
#include "foundation/stamp_records.h"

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
#include "render/depth_sort.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <unordered_map>

namespace drawmolimpl {
// A list starts with a small block, so that an empty scene costs little memory at start-up.
constexpr std::size_t kFirstListBlock = 1024;
// Makes room in list for count entries, growing it in blocks.
template <class T>
void RoomForList(std::vector<T>& list, int count, int step) {
    if (static_cast<int>(list.size()) < count)
        list.resize(std::max<std::size_t>(list.empty() ? kFirstListBlock : list.size() * 4 + step, count));
}
template <class T>
void GrowList(std::vector<T>& list, int& count, int step) {
    RoomForList(list, ++count, step);
}
// The scheme a picture draws with when it was given none.
std::unique_ptr<TScheme> BuiltinScheme() {
    auto t = std::make_unique<TScheme>();
    t->name = "Default";
    t->enablelighting = true;
    t->drawshadows = true;
    t->backcolor = 0xFFFFFF;
    t->lightvect = {1, 1, -1};
    t->secondlightvect = {-1, 1, -1};
    t->mainlight = TLightData{{1, 1, 1}, 0.7, 0.3, 1.2};
    t->secondlight = TLightData{{1, 1, 1}, 0, 0.1, 0.3};
    t->drawsecondlight = true;
    t->AtomsEdgesWidth = 0.25;
    return t;
}
} // namespace drawmolimpl

void GrowScene(TPicture& pic) { drawmolimpl::GrowList(pic.scene, pic.numberoffigures, MaxNumberOfFigures); }
void GrowShown(TPicture& pic) { drawmolimpl::GrowList(pic.shown, pic.numberofshown, MaxNumberOfFigures); }
void GrowOwnPuting(TPicture& pic) { drawmolimpl::GrowList(pic.OwnPuting, pic.numberofownputing, MaxNumberOfPuting); }
void GrowAllPuting(TPicture& pic) { drawmolimpl::GrowList(pic.AllPuting, pic.numberofallputing, MaxNumberOfPuting); }
void GrowPutingPointers(TPicture& pic) { drawmolimpl::GrowList(pic.PutingPointers, pic.numberofputingpointers, MaxNumberOfPuting); }

void InitShowPutingArrays(TPicture& pic) {
    ClearScene(pic); // figures of an earlier scene are owned here
    GrowScene(pic);
    GrowShown(pic);
    GrowOwnPuting(pic);
    GrowAllPuting(pic);
    GrowPutingPointers(pic);
    pic.numberoffigures = pic.numberofshown = pic.numberofownputing = pic.numberofallputing = pic.numberofputingpointers = 0;
}

void ClearScene(TPicture& pic) {
    for (int i = 0; i < pic.numberoffigures; ++i) delete pic.scene[i];
    for (int i = 0; i < pic.numberofownputing; ++i) delete pic.OwnPuting[i];
    if (pic.SelectedObject) {
        for (int i = 0; i < pic.numberofownputing; ++i)
            if (pic.OwnPuting[i] == pic.SelectedObject) pic.SelectedObject = nullptr;
    }
    for (int i = 0; i < pic.numberofputingpointers; ++i) pic.PutingPointers[i].reset();
    pic.numberoffigures = pic.numberofshown = pic.numberofownputing = 0;
    pic.numberofallputing = pic.numberofputingpointers = 0;
    pic.shownshadsorted.clear();
    pic.Scratch.inrows.clear();
}

TPicture::~TPicture() { ClearScene(*this); }

void UnitePuting(TPicture& pic, std::span<TPutingFigure* const> userobjects) {
    pic.numberofallputing = 0;
    auto add = [&pic](TPutingFigure* f) {
        GrowAllPuting(pic);
        pic.AllPuting[pic.numberofallputing - 1] = f;
    };
    for (int i = 0; i < pic.numberofownputing; ++i)
        if (!pic.OwnPuting[i]->IsFigureLabel()) add(pic.OwnPuting[i]);
    for (TPutingFigure* f : userobjects) add(f);
    for (int i = 0; i < pic.numberofownputing; ++i)
        if (pic.OwnPuting[i]->IsFigureLabel()) add(pic.OwnPuting[i]);
    for (int i = 0; i < pic.numberofputingpointers; ++i) add(pic.PutingPointers[i].get());
}

TPutingFigure* FindAnObject(TPicture& pic, int x, int y) {
    for (int i = pic.numberofallputing - 1; i >= 0; --i)
        if (pic.AllPuting[i]->TryToSelect(x, y)) return pic.AllPuting[i];
    return nullptr;
}

bool SelectAnObject(TPicture& pic, int x, int y) {
    const bool before = pic.SelectedObject != nullptr;
    pic.SelectedObject = FindAnObject(pic, x, y);
    return pic.SelectedObject != nullptr || before;
}

void SetSceneIdBuffering(TPicture& pic) {
    pic.hasfigurelabels = false;
    for (int i = 0; i < pic.numberofallputing; ++i)
        if (pic.AllPuting[i]->IsFigureLabel()) pic.hasfigurelabels = true;
}

void WatchObjectsInScene(TPicture& pic) { SetSceneIdBuffering(pic); }

bool HasMetObjects(TPicture& pic) {
    if (pic.numberofallputing > 0) return true;
    for (int i = 0; i < pic.numberofshown; ++i)
        if (pic.shown[i]->CanDrawOnMetafile(pic)) return true;
    return false;
}

void SetSceneOverlapping(TPicture& pic) {
    // Spheres meet when their centres are at most the sum of their radii
    // apart; candidates come from a grid of cells twice the largest radius.
    // Above 500 spheres the first 500 decide for all (more than 30% meeting).
    pic.sceneoverlapping = false;
    std::vector<TSphere*> spheres;
    for (int i = 0; i < pic.numberoffigures; ++i)
        if (pic.scene[i]->IsSphere()) spheres.push_back(static_cast<TSphere*>(pic.scene[i]));
    if (spheres.empty()) return;
    double maxr = 0;
    for (auto* s : spheres) maxr = std::max(maxr, s->scrad);
    const double cell = std::max(2 * maxr, 1e-6);
    const std::size_t tested = spheres.size() > 500 ? 500 : spheres.size();
    std::unordered_map<long long, std::vector<int>> grid;
    auto key = [&](long long ix, long long iy, long long iz) { return (ix * 73856093LL) ^ (iy * 19349663LL) ^ (iz * 83492791LL); };
    auto cellof = [&](double v) { return static_cast<long long>(std::floor(v / cell)); };
    for (std::size_t i = 0; i < spheres.size(); ++i)
        grid[key(cellof(spheres[i]->scx), cellof(spheres[i]->scy), cellof(spheres[i]->scz))].push_back(static_cast<int>(i));
    std::vector<char> meets(spheres.size(), 0);
    for (std::size_t i = 0; i < tested; ++i) {
        const TSphere* a = spheres[i];
        const long long cx = cellof(a->scx), cy = cellof(a->scy), cz = cellof(a->scz);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz) {
                    auto it = grid.find(key(cx + dx, cy + dy, cz + dz));
                    if (it == grid.end()) continue;
                    for (int j : it->second) {
                        if (static_cast<std::size_t>(j) == i) continue;
                        const TSphere* b = spheres[j];
                        const double r = a->scrad + b->scrad;
                        const double ddx = a->scx - b->scx, ddy = a->scy - b->scy, ddz = a->scz - b->scz;
                        if (std::fabs(ddx) > r || std::fabs(ddy) > r || std::fabs(ddz) > r) continue;
                        if (ddx * ddx + ddy * ddy + ddz * ddz <= r * r) {
                            meets[i] = 1;
                            meets[j] = 1;
                        }
                    }
                }
    }
    if (spheres.size() > 500) {
        int n = 0;
        for (std::size_t i = 0; i < tested; ++i) n += meets[i];
        const bool all = n > 0.3 * static_cast<double>(tested);
        std::fill(meets.begin(), meets.end(), all ? 1 : 0);
    }
    for (std::size_t i = 0; i < spheres.size(); ++i) {
        spheres[i]->Overlapping = meets[i] != 0;
        if (meets[i]) pic.sceneoverlapping = true;
    }
}

void PrepareShownBorders(TPicture& pic) { pic.ShownBorders = TShownBorders{}; }

void PrepareShadowBorders(TPicture& pic) {
    for (int i = 0; i < 6; ++i) pic.FShadowBorders[i] = (i % 2 == 0) ? 1e50 : -1e50;
}

// ---- Scheme and lights

void SetDrawScheme(TPicture& pic, TScheme* scheme) { pic.Scheme = scheme; }

TScheme& DrawScheme(TPicture& pic) {
    if (pic.Scheme) return *pic.Scheme;
    if (!pic.BuiltinScheme) pic.BuiltinScheme = drawmolimpl::BuiltinScheme();
    return *pic.BuiltinScheme;
}

bool DrawShadowsNow(TPicture& pic) {
    if (pic.ShadowsOffForSize) return false;
    const TScheme& s = DrawScheme(pic);
    return s.enablelighting && s.drawshadows;
}

void SetCurLight(TPicture& pic) {
    TMainLight& light = pic.light;
    TSecondLight& secondlight = pic.secondlight;
    const TScheme& s = DrawScheme(pic);
    const TLightData& m = s.mainlight;
    light.ambient = MultColor(m.color, m.ambint);
    light.diffuse = MultColor(m.color, m.diffint);
    light.specular = MultColor(m.color, m.specint);
    SetLightVect(pic, NormalizedVect(s.lightvect));
    if (s.drawsecondlight) {
        pic.SecondLightCounting = true;
        light.ambient = SumColors(light.ambient, MultColor(s.secondlight.color, s.secondlight.ambint));
        secondlight.diffuse = MultColor(s.secondlight.color, s.secondlight.diffint);
        secondlight.specular = MultColor(s.secondlight.color, s.secondlight.specint);
        secondlight.direction = NormalizedVect(s.secondlightvect);
    } else {
        pic.SecondLightCounting = false;
    }
    if (!s.enablelighting) {
        light.ambient = SumColors(light.ambient, light.diffuse);
        light.diffuse = light.specular = BlackColor();
        secondlight.diffuse = secondlight.specular = BlackColor();
        pic.SecondLightCounting = false;
    }
    pic.Fogging = s.FogKoef > 0;
    pic.FoggingOrig = std::exp(std::log(0.02) * std::abs(s.FogKoef - 1) / 15.0) * 0.9;
    pic.FoggingKoef = -std::log(pic.FoggingOrig) / Safe(pic.FogMolSize);
    pic.SceneIsMonochrome = s.Monochrome;
    pic.SchemeRotateGrid = s.RotateGrid;
    pic.SchemeAutoLabelsOnAtoms = s.AutoLabelsOnAtoms;
}

void SetCurGrid(TPicture& pic) { pic.DrawState.drawellipses = DrawScheme(pic).GridOnAtoms; }

std::uint64_t SphereMapLightStamp(TPicture& pic) {
    TStamp stamp;
    AddToStamp(stamp, DrawScheme(pic));
    return stamp.Value();
}

void GetSphereMapWithScheme(TPicture& pic, const tSurface& surf, const TsurfMap* labelmap, bool shadow, TSphereMap& map, bool withellipse) {
    const tSurface copy = surf;
    SetCurLight(pic);
    SetCurGrid(pic);
    pic.DrawState.drawellipses = withellipse;
    if (shadow) pic.AlwaysInShadow = true;
    pic.DrawState.ShadowBuffering = false;
    GetSphereMap(pic, copy, labelmap, map);
    pic.AlwaysInShadow = false;
}

// ---- Frame pipeline

namespace drawmolimpl {
constexpr int SceneChunk = 2048;

// Asks for the cache lines of a figure about to be read (as many as the largest figure has).
inline void FetchFigure(const T3dfigure* f) {
    constexpr int lines = (sizeof(TCylinder) + 63) / 64;
    const char* const at = reinterpret_cast<const char*>(f);
#pragma GCC unroll 16
    for (int l = 0; l < lines; ++l) __builtin_prefetch(at + 64 * l);
}
// Fewer figures are recounted on the calling thread: waking the threads would cost more.
constexpr int MinFiguresForThreads = 16384;

// Calls part(begin, end) for the scene's figures in parts of SceneChunk, on the drawing threads
// when they are many.
template <class Part>
void OverSceneParts(TPicture& pic, Part part) {
    const int n = pic.numberoffigures;
    RunParallelTasks((n + SceneChunk - 1) / SceneChunk, n >= MinFiguresForThreads ? RenderThreads(pic) : 1,
                     [&](int p) { part(p * SceneChunk, std::min(n, (p + 1) * SceneChunk)); });
}

// Notes whether each shown figure draws in rows, walking them (on the drawing threads when many).
void NoteShownInRows(TPicture& pic) {
    const int n = pic.numberofshown;
    std::vector<char>& inrows = pic.Scratch.inrows;
    inrows.resize(static_cast<std::size_t>(n));
    constexpr int chunk = 4096;
    RunParallelTasks((n + chunk - 1) / chunk, n >= MinFiguresForThreads ? RenderThreads(pic) : 1, [&pic, &inrows, n](int c) {
        for (int k = c * chunk; k < std::min(n, (c + 1) * chunk); ++k) inrows[k] = pic.shown[k]->DrawsInRows();
    });
}

// Calls each(figure, part) or each(figure, part, index) for every figure of the scene, on the drawing threads in parts of
// consecutive figures, each part gathering into a value of its own that starts as start;
// returns the parts' values folded in order with fold(into, part), as one thread gathers them.
template <class T, class Each, class Fold>
T GatherOverScene(TPicture& pic, const T& start, Each each, Fold fold) {
    std::vector<T> gathered(static_cast<std::size_t>((pic.numberoffigures + SceneChunk - 1) / SceneChunk), start);
    OverSceneParts(pic, [&](int b, int e) {
        for (int i = b; i < e; ++i) {
            if constexpr (std::is_invocable_v<Each, T3dfigure*, T&, int>) each(pic.scene[i], gathered[b / SceneChunk], i);
            else each(pic.scene[i], gathered[b / SceneChunk]);
        }
    });
    T all = start;
    for (const T& g : gathered) fold(all, g);
    return all;
}
} // namespace drawmolimpl

void PrepareShown(TPicture& pic) {
    using drawmolimpl::SceneChunk;
    pic.numberofshown = 0;
    PrepareShownBorders(pic);
    // The depth range of the figures and those visible, part by part in their order.
    struct TRecounted {
        TShownBorders borders;
        std::vector<T3dfigure*> visible;
        std::vector<char> inrows;
    };
    std::vector<TRecounted> parts(static_cast<std::size_t>((pic.numberoffigures + SceneChunk - 1) / SceneChunk), TRecounted{pic.ShownBorders, {}, {}});
    // With shadows, what they are counted from is taken while the figures are at hand.
    TFrameScratch& scratch = pic.Scratch;
    scratch.sourcesready = pic.DrawState.ShadowBuffering;
    if (scratch.sourcesready) scratch.sources.resize(static_cast<std::size_t>(pic.numberoffigures));
    drawmolimpl::OverSceneParts(pic, [&pic, &parts, &scratch](int b, int e) {
        TRecounted& part = parts[static_cast<std::size_t>(b / SceneChunk)];
        for (int i = b; i < e; ++i) {
            T3dfigure* f = pic.scene[i];
            f->RecountCoords(pic);
            if (scratch.sourcesready) scratch.sources[i] = f->ShadowSource();
            if (f->Visible) {
                part.visible.push_back(f);
                part.inrows.push_back(f->DrawsInRows());
            }
            if (!f->HasDepthRange()) continue;
            part.borders.begz = std::min(part.borders.begz, f->borderbegz);
            part.borders.lastz = std::max(part.borders.lastz, f->borderlastz);
        }
    });
    int count = 0;
    for (const TRecounted& part : parts) {
        pic.ShownBorders.begz = std::min(pic.ShownBorders.begz, part.borders.begz);
        pic.ShownBorders.lastz = std::max(pic.ShownBorders.lastz, part.borders.lastz);
        count += static_cast<int>(part.visible.size());
    }
    drawmolimpl::RoomForList(pic.shown, count, MaxNumberOfFigures);
    std::vector<char>& inrows = pic.Scratch.inrows;
    inrows.resize(static_cast<std::size_t>(count));
    for (const TRecounted& part : parts) {
        std::copy(part.visible.begin(), part.visible.end(), pic.shown.begin() + pic.numberofshown);
        std::copy(part.inrows.begin(), part.inrows.end(), inrows.begin() + pic.numberofshown);
        pic.numberofshown += static_cast<int>(part.visible.size());
    }
    // Fog begins at the nearest shown figure.
    if (pic.ShownBorders.begz < 1e49) pic.FoggingBegZ = pic.ShownBorders.begz;
    if (pic.numberofshown <= MinNumberOfShownForZBuffInsteadOfSort) SortShown(pic);
}

namespace drawmolimpl {
struct TZPointer {
    T3dfigure* point;
    double z;
};
// The program's mean-partition sort, descending: each interval is split
// around the mean of its keys, every part keeping its relative order.
void MeanSortDesc(std::vector<TZPointer>& a, std::size_t lo, std::size_t hi, std::vector<TZPointer>& tmp) {
    const std::size_t n = hi - lo;
    if (n <= 1) return;
    if (n == 2) {
        if (!(a[lo].z > a[lo + 1].z)) std::swap(a[lo], a[lo + 1]);
        return;
    }
    double mean = 0;
    for (std::size_t i = lo; i < hi; ++i) mean += a[i].z;
    mean /= static_cast<double>(n);
    tmp.clear();
    for (std::size_t i = lo; i < hi; ++i)
        if (a[i].z >= mean) tmp.push_back(a[i]);
    const std::size_t upper = tmp.size();
    if (upper == 0 || upper == n) return;
    for (std::size_t i = lo; i < hi; ++i)
        if (!(a[i].z >= mean)) tmp.push_back(a[i]);
    std::copy(tmp.begin(), tmp.end(), a.begin() + static_cast<std::ptrdiff_t>(lo));
    MeanSortDesc(a, lo, lo + upper, tmp);
    MeanSortDesc(a, lo + upper, hi, tmp);
}
} // namespace drawmolimpl

void SortShown(TPicture& pic) {
    if (pic.numberofshown == 0) return;
    int n = pic.numberofshown;
    if (pic.shown[n - 1]->IsIsoSurface()) --n;
    std::vector<drawmolimpl::TZPointer> keys(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double z = pic.shown[i]->MidVPos().z;
        if (pic.fullzbuffering && pic.shown[i]->IsSphere() && pic.shown[i]->Transparent()) z -= 100000;
        keys[i] = {pic.shown[i], z};
    }
    std::vector<drawmolimpl::TZPointer> tmp;
    tmp.reserve(keys.size());
    drawmolimpl::MeanSortDesc(keys, 0, keys.size(), tmp);
    for (int i = 0; i < n; ++i) pic.shown[i] = keys[i].point;
    drawmolimpl::NoteShownInRows(pic);
}

namespace drawmolimpl {
// Figure i's shadow depth key, caster and the map's bands it meets, taken once its shadow
// coordinates are counted.
inline void TakeShadowCaster(TFrameScratch& scratch, const TShadowSource& s, const TShadowPlace& p, int i) {
    double x, y, z;
    ShadowMidOf(s, p, x, y, z);
    scratch.keys[i] = {z, i};
    scratch.casters[i] = s.transparent ? TShadowCaster{} : ShadowCasterOf(s, p);
    scratch.casterbands[i] = ShadowBandsOf(scratch.casters[i], scratch.banded.rows);
}

// Takes every figure's shadow source from the figure itself.
void TakeShadowSources(TPicture& pic) {
    TFrameScratch& scratch = pic.Scratch;
    scratch.sources.resize(static_cast<std::size_t>(pic.numberoffigures));
    OverSceneParts(pic, [&pic, &scratch](int b, int e) {
        for (int i = b; i < e; ++i) scratch.sources[i] = pic.scene[i]->ShadowSource();
    });
}

void SizeShadowCasters(TPicture& pic) {
    TFrameScratch& scratch = pic.Scratch;
    scratch.keys.resize(static_cast<std::size_t>(pic.numberoffigures));
    scratch.casters.resize(scratch.keys.size());
    scratch.casterbands.resize(scratch.keys.size());
    scratch.banded.rows = ShadowBandRowsFor(RenderThreads(pic));
}

// Sorts the taken casters deepest first (the first of equal depths first) and lists their figures
// in that order, and the casters so too.
void SortShadowCasters(TPicture& pic) {
    TFrameScratch& scratch = pic.Scratch;
    SortDeepestFirst(scratch.keys, scratch.sortother);
    pic.shownshadsorted.resize(scratch.keys.size());
    scratch.sortedcasters.resize(scratch.keys.size());
    OverSceneParts(pic, [&](int b, int e) {
        // The casters are read in no order: each is asked for some keys ahead.
        constexpr int ahead = 16;
        for (int i = b; i < e; ++i) {
            if (i + ahead < e) __builtin_prefetch(&scratch.casters[scratch.keys[i + ahead].second]);
            const int k = scratch.keys[i].second;
            pic.shownshadsorted[i] = pic.scene[k];
            scratch.sortedcasters[i] = scratch.casters[k];
        }
    });
}

// Lists the taken casters' keys band after band of the map, in the figures' order; false, with
// nothing listed, when a depth is not a number (those keys have no order a band could keep alone).
bool ListShadowKeysByBand(TPicture& pic) {
    TFrameScratch& scratch = pic.Scratch;
    if (std::any_of(scratch.keys.begin(), scratch.keys.end(), [](const std::pair<double, int>& k) { return std::isnan(k.first); }))
        return false;
    TBandedKeys& keyed = scratch.bandedkeys;
    keyed.rows = scratch.banded.rows;
    const int n = pic.numberoffigures;
    ListByBand(n >= MinFiguresForThreads ? RenderThreads(pic) : 1, (n + SceneChunk - 1) / SceneChunk, keyed,
               [&scratch, n](int p, bool, auto each) {
                   for (int i = p * SceneChunk, e = std::min(n, (p + 1) * SceneChunk); i < e; ++i) each(scratch.keys[i], scratch.casterbands[i]);
               });
    return true;
}
} // namespace drawmolimpl

void ShadSortShown(TPicture& pic) {
    drawmolimpl::TakeShadowSources(pic);
    drawmolimpl::SizeShadowCasters(pic);
    TFrameScratch& scratch = pic.Scratch;
    drawmolimpl::OverSceneParts(pic, [&pic, &scratch](int b, int e) {
        for (int i = b; i < e; ++i) drawmolimpl::TakeShadowCaster(scratch, scratch.sources[i], ShadowPlaceOf(pic, scratch.sources[i]), i);
    });
    drawmolimpl::SortShadowCasters(pic);
}

namespace drawmolimpl {
// Fewer figures in a row than this are not worth handing to the threads.
constexpr int MinFiguresForBands = 16;
} // namespace drawmolimpl

void PrepareShadows(TPicture& pic) {
    TDrawState& frame = pic.DrawState;
    AllocShadows(pic, frame.ShadowBuffering);
    if (!frame.ShadowBuffering || pic.numberoffigures == 0) return;
    // The shadows are counted from their sources, without going back to the figures.
    TFrameScratch& scratch = pic.Scratch;
    if (!scratch.sourcesready || scratch.sources.size() != static_cast<std::size_t>(pic.numberoffigures)) drawmolimpl::TakeShadowSources(pic);
    scratch.sourcesready = false;
    // With takecasters the casters are taken in the same pass, while the sources are read one
    // after another.
    auto recount = [&pic, &scratch](bool takecasters) {
        PrepareShadowBorders(pic);
        using TBox = std::array<double, 6>;
        TBox start;
        std::copy(pic.FShadowBorders, pic.FShadowBorders + 6, start.begin());
        // Begins are the least, ends the greatest.
        auto widen = [](TBox& box, const double* by) {
            for (int k = 0; k < 6; k += 2) {
                box[k] = std::min(box[k], by[k]);
                box[k + 1] = std::max(box[k + 1], by[k + 1]);
            }
        };
        if (takecasters) drawmolimpl::SizeShadowCasters(pic);
        const TBox all = drawmolimpl::GatherOverScene(
            pic,            start,
            [&widen, &pic, &scratch, takecasters](T3dfigure*, TBox& box, int i) {
                const TShadowSource& s = scratch.sources[i];
                const TShadowPlace p = ShadowPlaceOf(pic, s);
                double b[6];
                if (ShadowBoxOf(s, p, b)) widen(box, b);
                if (takecasters) drawmolimpl::TakeShadowCaster(scratch, s, p, i);
            },
            [&widen](TBox& box, const TBox& part) { widen(box, part.data()); });
        std::copy(all.begin(), all.end(), pic.FShadowBorders);
    };
    SetFirstLightKamera(pic);
    recount(false);
    // Nothing cast a shadow (no sphere or cylinder): the map stays empty.
    if (pic.FShadowBorders[0] > pic.FShadowBorders[1] || pic.FShadowBorders[2] > pic.FShadowBorders[3]) return;
    const double midx = (pic.FShadowBorders[0] + pic.FShadowBorders[1]) / 2, midy = (pic.FShadowBorders[2] + pic.FShadowBorders[3]) / 2;
    const double maxrange = std::max(pic.FShadowBorders[1] - pic.FShadowBorders[0], pic.FShadowBorders[3] - pic.FShadowBorders[2]);
    const double rangez = pic.FShadowBorders[5] - pic.FShadowBorders[4];
    pic.LightKamera = MovePositionView(pic.LightKamera, {midx - 499.5, midy - 499.5, pic.FShadowBorders[4]});
    pic.ShadZKoef = 26213.6 / Safe(rangez);
    const double nearest = pic.ShownBorders.begz < 1e49 ? pic.ShownBorders.begz : 1;
    pic.Shadk = std::min(pic.kamzx * 1.2 / Safe(nearest), 900 / Safe(maxrange));
    CountQuickMatrix(pic);
    recount(true);
    for (int guard = 0; guard < 200 && (pic.FShadowBorders[0] < 0 || pic.FShadowBorders[2] < 0); ++guard) {
        pic.Shadk *= 0.7;
        CountQuickMatrix(pic);
        recount(true);
    }
    // Drawn from the casters, without going back to the figures. One thread draws many casters in
    // bands too: a band's rows of the map stay in the cache. Each band sorts its own casters.
    const int n = pic.numberoffigures;
    const bool inbands = n >= (RenderThreads(pic) > 1 ? drawmolimpl::MinFiguresForBands : drawmolimpl::MinFiguresForThreads);
    if (inbands && drawmolimpl::ListShadowKeysByBand(pic)) {
        pic.shownshadsorted.clear();
        DrawKeyedShadows(pic, pic.Scratch.bandedkeys, pic.Scratch.casters, pic.Scratch.sortother);
        return;
    }
    drawmolimpl::SortShadowCasters(pic);
    for (const TShadowCaster& c : pic.Scratch.sortedcasters) PutShadowCaster(frame, c);
}

void PutShown(TPicture& pic) {
    TDrawState& frame = pic.DrawState;
    const bool zb = frame.zBuffering, sb = frame.ShadowBuffering;
    const bool many = pic.numberofshown > MinNumberOfShownForZBuffInsteadOfSort;
    auto drawone = [&pic, zb, sb, many](TDrawState& ds, T3dfigure* f) {
        ds.zBuffering = (f->Overlapping && zb) || pic.fullzbuffering || many;
        // Depth testing needs a buffer of the window.
        if (ds.zBuffering && pic.SceneDepthBuffer.empty()) ds.zBuffering = false;
        ds.ShadowBuffering = sb && !f->Transparent();
        f->Draw(ds);
        ds.zBuffering = zb;
        ds.ShadowBuffering = sb;
    };
    // Runs of figures that draw row by row go to the threads in bands; the
    // others are drawn here between them, so the order stays the same. One
    // thread draws many figures in bands too: a band's rows of the bitmap and
    // the depth buffer stay in the cache while its figures are drawn.
    const int n = pic.numberofshown;
    if (RenderThreads(pic) <= 1 && n < drawmolimpl::MinFiguresForThreads) {
        for (int k = 0; k < n; ++k) drawone(frame, pic.shown[k]);
        return;
    }
    // Whether each shown figure draws in rows, as PrepareShown found while it had them at hand.
    const std::vector<char>& inrows = pic.Scratch.inrows;
    if (inrows.size() != static_cast<std::size_t>(n)) drawmolimpl::NoteShownInRows(pic);
    int i = 0;
    while (i < n) {
        int j = i;
        while (j < n && inrows[j]) ++j;
        if (j - i >= drawmolimpl::MinFiguresForBands) {
            DrawFiguresInBands(
                frame, i, j, [&pic](int k, int& lo, int& hi) { return pic.shown[k]->RowsSpan(lo, hi); },
                [&](TDrawState& ds, int k) { drawone(ds, pic.shown[k]); }, [&pic](int k) { drawmolimpl::FetchFigure(pic.shown[k]); });
            i = j;
            continue;
        }
        if (j == i) ++j;
        for (; i < j; ++i) drawone(frame, pic.shown[i]);
    }
}

void DrawEdges(TPicture& pic) {
    const TScheme& s = DrawScheme(pic);
    const double w0 = 6 * s.AtomsEdgesWidth * pic.SceneHeight / 500.0;
    for (int i = 0; i < pic.numberofshown; ++i) {
        T3dfigure* f = pic.shown[i];
        if (!f->Visible) continue;
        int width;
        if (f->IsSphere()) {
            const auto* sp = static_cast<const TSphere*>(f);
            width = s.fixededgewidth ? static_cast<int>(w0) + 1 : static_cast<int>(sp->_vr * s.AtomsEdgesWidth / 3) + 1;
        } else if (f->IsCylinder()) {
            const auto* c = static_cast<const TCylinder*>(f);
            width = s.fixededgewidth ? static_cast<int>(0.6 * w0) + 1 : static_cast<int>((c->_vr1 + c->_vr2) / 6) + 1;
        } else {
            continue;
        }
        SetFigureEdges(pic, f->_id, width, f->BorderRect(pic));
    }
}

void PutPuting(TPicture& pic) {
    const double sx = pic.xsred, sy = pic.ysred;
    const bool savedsize = pic.FRecountObjectsSize;
    if (pic.DrawToMetafile) {
        pic.xsred = (pic.ImageWidth - 1) / 2.0;
        pic.ysred = (pic.ImageHeight - 1) / 2.0;
        if (pic.IsDrawingToMetafile) pic.FRecountObjectsSize = false;
    }
    for (int i = 0; i < pic.numberofallputing; ++i) {
        pic.AllPuting[i]->WatchPos(pic, pic.PutingAutomove);
        pic.AllPuting[i]->Put(pic);
    }
    if (pic.IsDrawingToMetafile)
        for (int i = 0; i < pic.numberofshown; ++i)
            if (pic.shown[i]->CanDrawOnMetafile(pic)) {
                pic.shown[i]->RecountCoords(pic);
                pic.shown[i]->Draw(pic.DrawState);
            }
    pic.xsred = sx;
    pic.ysred = sy;
    pic.FRecountObjectsSize = savedsize;
}

namespace drawmolimpl {
void StartFrame(TPicture& pic, bool recount2d) {
    pic.IsDrawingToMetafile = pic.DrawingExport = pic.DrawToMetafile = pic.DrawFine = false;
    pic.PutingAutomove = recount2d;
    pic.DrawState.ShadowBuffering = DrawShadowsNow(pic);
    SetCurLight(pic);
    SetCurGrid(pic);
    const TScheme& s = DrawScheme(pic);
    // A cleared depth buffer must exist whenever figures are depth-tested.
    const bool needz = pic.sceneoverlapping || pic.fullzbuffering || pic.numberoffigures > MinNumberOfShownForZBuffInsteadOfSort;
    PrepareFullBitmap(pic, pic.ImageWidth, pic.ImageHeight, s.backcolor, needz, pic.hasfigurelabels || s.DrawAtomsEdges, true, true);
}
} // namespace drawmolimpl

namespace drawmolimpl {
template <class T>
std::string ListFault(const char* name, const std::vector<T>& list, int count) {
    if (count < 0 || static_cast<std::size_t>(count) > list.size())
        return std::string(name) + " counts " + std::to_string(count) + " of " + std::to_string(list.size());
    for (int i = 0; i < count; ++i)
        if (!list[static_cast<std::size_t>(i)]) return std::string(name) + " has no entry " + std::to_string(i);
    return {};
}

// True when the frame may be drawn; else the background alone stays and a debug build says why.
bool FrameMayBeDrawn(TPicture& pic) {
    const std::string fault = FrameListsFault(pic);
    if (fault.empty()) return true;
    pic.DrawnFrom = 0;
#ifndef NDEBUG
    std::cerr << "Quorvanta: a frame was refused: " << fault << "\n";
#endif
    return false;
}
} // namespace drawmolimpl

std::string FrameListsFault(const TPicture& pic) {
    using drawmolimpl::ListFault;
    std::string fault = ListFault("the scene", pic.scene, pic.numberoffigures);
    if (fault.empty()) fault = ListFault("the overlay", pic.AllPuting, pic.numberofallputing);
    return fault;
}

void DrawImageScene(TPicture& pic, bool recount2d) {
    pic.Work.CountFrame();
    drawmolimpl::StartFrame(pic, recount2d);
    if (pic.ImageWidth <= 0 || pic.ImageHeight <= 0 || !drawmolimpl::FrameMayBeDrawn(pic)) return;
    const TScheme& s = DrawScheme(pic);
    PrepareShown(pic);
    PrepareShadows(pic);
    PutShown(pic);
    PutPuting(pic);
    if (s.Monochrome) SetGray(pic);
    if (s.DrawAtomsEdges) DrawEdges(pic);
    // What the frame shows, as drawing leaves it (the overlay objects take their places).
    pic.DrawnFrom = FrameSourceStamp(pic);
}

void DrawImageSceneWithZoom(TPicture& pic, bool recount2d, int centx, int centy) {
    pic.Work.CountFrame();
    // A zoomed frame shows more than the picture: the next frame is drawn whatever changed.
    pic.DrawnFrom = 0;
    drawmolimpl::StartFrame(pic, recount2d);
    if (pic.ImageWidth <= 0 || pic.ImageHeight <= 0 || !drawmolimpl::FrameMayBeDrawn(pic)) return;
    const TScheme& s = DrawScheme(pic);
    PrepareShown(pic);
    pic.kamzx *= 3;
    pic.kamzy = pic.kamzx * pic.optionsvycoef;
    PrepareShadows(pic);
    pic.kamzx /= 3;
    pic.kamzy = pic.kamzx * pic.optionsvycoef;
    PutShown(pic);
    if (s.DrawAtomsEdges) DrawEdges(pic);
    PutPuting(pic);
    pic.DrawingZoom = true;
    pic.DrawZoomKoef = ZoomKoef;
    TDrawState& state = pic.DrawState;
    const int b0 = pic.Scenebegx, l0 = pic.Scenelastx, b1 = state.Scenebegy, l1 = state.Scenelasty;
    const double sx = pic.xsred, sy = pic.ysred, kz = pic.kamzx;
    pic.kamzx *= ZoomKoef;
    pic.kamzy = pic.kamzx * pic.optionsvycoef;
    pic.xsred = ZoomKoef * pic.xsred - 2 * centx;
    pic.ysred = ZoomKoef * pic.ysred - 2 * centy;
    PrepareShown(pic);
    pic.Scenebegx = std::max(centx - ZoomSize, b0);
    pic.Scenelastx = std::min(centx + ZoomSize, l0);
    state.Scenebegy = std::max(centy - ZoomSize, b1);
    state.Scenelasty = std::min(centy + ZoomSize, l1);
    if (pic.Scenebegx <= pic.Scenelastx && state.Scenebegy <= state.Scenelasty) {
        const TPoint tl = TPoint{pic.Scenebegx, pic.SceneBitmap.height - 1 - state.Scenelasty};
        CurDrawCanvas(pic).SetClip(tl.x, tl.y, pic.Scenelastx, pic.SceneBitmap.height - 1 - state.Scenebegy);
        ClearRect(pic, pic.Scenebegx, pic.Scenelastx, state.Scenebegy, state.Scenelasty);
        if (!pic.SceneDepthBuffer.empty()) ClearDepthBufferRect(pic, pic.Scenebegx, pic.Scenelastx, state.Scenebegy, state.Scenelasty);
        if (!pic.SceneIdBuffer.empty()) ClearIdBufferRect(pic, pic.Scenebegx, pic.Scenelastx, state.Scenebegy, state.Scenelasty);
        PutShown(pic);
        CurDrawCanvas(pic).ClearClip();
    }
    pic.kamzx = kz;
    pic.kamzy = pic.kamzx * pic.optionsvycoef;
    pic.Scenebegx = b0;
    pic.Scenelastx = l0;
    state.Scenebegy = b1;
    state.Scenelasty = l1;
    pic.xsred = sx;
    pic.ysred = sy;
    pic.DrawingZoom = false;
    PrepareShown(pic);
    if (s.DrawAtomsEdges) DrawEdges(pic);
    TPen frame = StandardPen;
    if ((s.backcolor & 0xFFFFFF) == 0) frame.color = 0xFFFFFF;
    PutAnyQuad(pic, centx, centy, ZoomSize, &frame);
    if (s.Monochrome) SetGray(pic);
}

TVPos FindBestNewPos(TPicture& pic, bool haveatoms, const TVect& midofatoms) {
    TVPos best{pic.xsred, pic.ysred, 0};
    best.z = haveatoms ? MoveRotate(pic, midofatoms).z : (pic.Isometry ? 1000 : 10);
    const int step = std::max(1, pic.numberofshown / 50 * 10);
    double bestcrowd = 1e50;
    bool found = false;
    for (int y = 0; y < pic.ImageHeight; y += step)
        for (int x = 0; x < pic.ImageWidth; x += step) {
            double crowd = 0;
            for (int i = 0; i < pic.numberofshown; ++i) {
                const TVPos p = pic.shown[i]->MidVPos();
                const double d2 = (x - p.vx) * (x - p.vx) + (y - p.vy) * (y - p.vy);
                const double d8 = d2 * d2 * d2 * d2 / 1e16;
                if (d8 < 1e-10) {
                    crowd = 2e50;
                    break;
                }
                crowd += 1 / d8;
            }
            if (crowd < 2e50) crowd += 0.01 * ((x - pic.xsred) * (x - pic.xsred) + (y - pic.ysred) * (y - pic.ysred));
            if (crowd < bestcrowd) {
                bestcrowd = crowd;
                best.vx = x;
                best.vy = y;
                found = true;
            }
        }
    if (!found) {
        best.vx = pic.xsred;
        best.vy = pic.ysred;
    }
    return best;
}
