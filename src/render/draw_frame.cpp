#include "render/draw_frame.h"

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
#include <unordered_map>

std::vector<T3dfigure*> scene;
int numberoffigures = 0;
std::vector<T3dfigure*> shown;
int numberofshown = 0;
std::vector<T3dfigure*> shownshadsorted;
std::vector<TPutingFigure*> OwnPuting;
int numberofownputing = 0;
std::vector<TPutingFigure*> PutingPointers;
int numberofputingpointers = 0;
std::vector<TPutingFigure*> AllPuting;
int numberofallputing = 0;
std::function<void(std::vector<TPutingFigure*>&)> CollectUserObjects;

bool sceneoverlapping = false;
bool hasfigurelabels = false;
bool fullzbuffering = false;
bool NeedTotalZBuffer = false;
TShownBorders ShownBorders;
double FShadowBorders[6] = {1e50, -1e50, 1e50, -1e50, 1e50, -1e50};
std::function<bool()> DrawShadowsRule;
double FogMolSize = 5;

namespace drawmolimpl {
// The figures of the last scene are freed at program end.
struct SceneListsRelease {
    ~SceneListsRelease() { ClearScene(); }
};
const SceneListsRelease sceneListsRelease;
} // namespace drawmolimpl

namespace drawmolimpl {
// A list starts with a small block, so that an empty scene costs little memory at start-up.
constexpr std::size_t kFirstListBlock = 1024;
template <class T>
void GrowList(std::vector<T>& list, int& count, int step) {
    ++count;
    if (static_cast<int>(list.size()) < count)
        list.resize(std::max<std::size_t>(list.empty() ? kFirstListBlock : list.size() * 4 + step, count));
}
TScheme& BuiltinScheme() {
    static TScheme s = [] {
        TScheme t;
        t.name = "Default";
        t.enablelighting = true;
        t.drawshadows = true;
        t.backcolor = 0xFFFFFF;
        t.lightvect = {1, 1, -1};
        t.secondlightvect = {-1, 1, -1};
        t.mainlight = TLightData{{1, 1, 1}, 0.7, 0.3, 1.2};
        t.secondlight = TLightData{{1, 1, 1}, 0, 0.1, 0.3};
        t.drawsecondlight = true;
        t.AtomsEdgesWidth = 0.25;
        return t;
    }();
    return s;
}
} // namespace drawmolimpl

void GrowScene() { drawmolimpl::GrowList(scene, numberoffigures, MaxNumberOfFigures); }
void GrowShown() { drawmolimpl::GrowList(shown, numberofshown, MaxNumberOfFigures); }
void GrowOwnPuting() { drawmolimpl::GrowList(OwnPuting, numberofownputing, MaxNumberOfPuting); }
void GrowAllPuting() { drawmolimpl::GrowList(AllPuting, numberofallputing, MaxNumberOfPuting); }
void GrowPutingPointers() { drawmolimpl::GrowList(PutingPointers, numberofputingpointers, MaxNumberOfPuting); }

void InitShowPutingArrays() {
    ClearScene(); // figures of an earlier scene are owned here
    GrowScene();
    GrowShown();
    GrowOwnPuting();
    GrowAllPuting();
    GrowPutingPointers();
    numberoffigures = numberofshown = numberofownputing = numberofallputing = numberofputingpointers = 0;
}

void ClearScene() {
    for (int i = 0; i < numberoffigures; ++i) delete scene[i];
    for (int i = 0; i < numberofownputing; ++i) delete OwnPuting[i];
    if (SelectedObject) {
        for (int i = 0; i < numberofownputing; ++i)
            if (OwnPuting[i] == SelectedObject) SelectedObject = nullptr;
    }
    numberoffigures = numberofshown = numberofownputing = 0;
    numberofallputing = numberofputingpointers = 0;
    shownshadsorted.clear();
}

void UnitePuting() {
    numberofallputing = 0;
    auto add = [](TPutingFigure* f) {
        GrowAllPuting();
        AllPuting[numberofallputing - 1] = f;
    };
    for (int i = 0; i < numberofownputing; ++i)
        if (!OwnPuting[i]->IsFigureLabel()) add(OwnPuting[i]);
    if (CollectUserObjects) {
        std::vector<TPutingFigure*> user;
        CollectUserObjects(user);
        for (auto* f : user) add(f);
    }
    for (int i = 0; i < numberofownputing; ++i)
        if (OwnPuting[i]->IsFigureLabel()) add(OwnPuting[i]);
    for (int i = 0; i < numberofputingpointers; ++i) add(PutingPointers[i]);
}

TPutingFigure* FindAnObject(int x, int y) {
    for (int i = numberofallputing - 1; i >= 0; --i)
        if (AllPuting[i]->TryToSelect(x, y)) return AllPuting[i];
    return nullptr;
}

bool SelectAnObject(int x, int y) {
    const bool before = SelectedObject != nullptr;
    SelectedObject = FindAnObject(x, y);
    return SelectedObject != nullptr || before;
}

void SetSceneIdBuffering() {
    hasfigurelabels = false;
    for (int i = 0; i < numberofallputing; ++i)
        if (AllPuting[i]->IsFigureLabel()) hasfigurelabels = true;
}

void WatchObjectsInScene() { SetSceneIdBuffering(); }

bool HasMetObjects() {
    if (numberofallputing > 0) return true;
    for (int i = 0; i < numberofshown; ++i)
        if (shown[i]->CanDrawOnMetafile()) return true;
    return false;
}

void SetSceneOverlapping() {
    // Spheres meet when their centres are at most the sum of their radii
    // apart; candidates come from a grid of cells twice the largest radius.
    // Above 500 spheres the first 500 decide for all (more than 30% meeting).
    sceneoverlapping = false;
    std::vector<TSphere*> spheres;
    for (int i = 0; i < numberoffigures; ++i)
        if (scene[i]->IsSphere()) spheres.push_back(static_cast<TSphere*>(scene[i]));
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
        if (meets[i]) sceneoverlapping = true;
    }
}

void PrepareShownBorders() { ShownBorders = TShownBorders{}; }

void PrepareShadowBorders() {
    for (int i = 0; i < 6; ++i) FShadowBorders[i] = (i % 2 == 0) ? 1e50 : -1e50;
}

// ---- Scheme and lights

void SetDrawScheme(TScheme* scheme) { CurPicture().Scheme = scheme; }

TScheme& DrawScheme() {
    TScheme* s = CurPicture().Scheme;
    return s ? *s : drawmolimpl::BuiltinScheme();
}

bool DrawShadowsNow() {
    if (DrawShadowsRule) return DrawShadowsRule();
    const TScheme& s = DrawScheme();
    return s.enablelighting && s.drawshadows;
}

void SetCurLight() {
    const TScheme& s = DrawScheme();
    const TLightData& m = s.mainlight;
    light.ambient = MultColor(m.color, m.ambint);
    light.diffuse = MultColor(m.color, m.diffint);
    light.specular = MultColor(m.color, m.specint);
    SetLightVect(NormalizedVect(s.lightvect));
    if (s.drawsecondlight) {
        CurPicture().SecondLightCounting = true;
        light.ambient = SumColors(light.ambient, MultColor(s.secondlight.color, s.secondlight.ambint));
        secondlight.diffuse = MultColor(s.secondlight.color, s.secondlight.diffint);
        secondlight.specular = MultColor(s.secondlight.color, s.secondlight.specint);
        secondlight.direction = NormalizedVect(s.secondlightvect);
    } else {
        CurPicture().SecondLightCounting = false;
    }
    if (!s.enablelighting) {
        light.ambient = SumColors(light.ambient, light.diffuse);
        light.diffuse = light.specular = BlackColor();
        secondlight.diffuse = secondlight.specular = BlackColor();
        CurPicture().SecondLightCounting = false;
    }
    CurPicture().Fogging = s.FogKoef > 0;
    CurPicture().FoggingOrig = std::exp(std::log(0.02) * std::abs(s.FogKoef - 1) / 15.0) * 0.9;
    CurPicture().FoggingKoef = -std::log(CurPicture().FoggingOrig) / Safe(FogMolSize);
    CurPicture().SceneIsMonochrome = s.Monochrome;
    SchemeRotateGrid = s.RotateGrid;
    SchemeAutoLabelsOnAtoms = s.AutoLabelsOnAtoms;
}

void SetCurGrid() { CurPicture().DrawState.drawellipses = DrawScheme().GridOnAtoms; }

void GetSphereMapWithScheme(const tSurface& surf, const TsurfMap* labelmap, bool shadow, TSphereMap& map, bool withellipse) {
    const tSurface copy = surf;
    SetCurLight();
    SetCurGrid();
    CurPicture().DrawState.drawellipses = withellipse;
    if (shadow) CurPicture().AlwaysInShadow = true;
    CurPicture().DrawState.ShadowBuffering = false;
    GetSphereMap(copy, labelmap, map);
    CurPicture().AlwaysInShadow = false;
}

// ---- Frame pipeline

void PrepareShown() {
    numberofshown = 0;
    PrepareShownBorders();
    for (int i = 0; i < numberoffigures; ++i) {
        T3dfigure* f = scene[i];
        f->RecountCoords();
        if (f->Visible) {
            GrowShown();
            shown[numberofshown - 1] = f;
        }
    }
    // Fog begins at the nearest shown figure.
    if (ShownBorders.begz < 1e49) CurPicture().FoggingBegZ = ShownBorders.begz;
    if (numberofshown <= MinNumberOfShownForZBuffInsteadOfSort) SortShown();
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

void SortShown() {
    if (numberofshown == 0) return;
    int n = numberofshown;
    if (shown[n - 1]->IsIsoSurface()) --n;
    std::vector<drawmolimpl::TZPointer> keys(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double z = shown[i]->MidVPos().z;
        if (fullzbuffering && shown[i]->IsSphere() && shown[i]->Transparent()) z -= 100000;
        keys[i] = {shown[i], z};
    }
    std::vector<drawmolimpl::TZPointer> tmp;
    tmp.reserve(keys.size());
    drawmolimpl::MeanSortDesc(keys, 0, keys.size(), tmp);
    for (int i = 0; i < n; ++i) shown[i] = keys[i].point;
}

namespace drawmolimpl {
// Sorts keys as std::stable_sort does: parts are sorted on the drawing threads and merged in
// pairs, each merge taking the earlier part first among equal keys.
template <class T, class Less>
void StableSortOnThreads(std::vector<T>& keys, Less less) {
    constexpr std::size_t minpart = 8192;
    const int parts = std::min(RenderThreads(), static_cast<int>(keys.size() / minpart));
    if (parts <= 1) {
        std::stable_sort(keys.begin(), keys.end(), less);
        return;
    }
    const std::size_t n = keys.size();
    std::vector<std::size_t> at(static_cast<std::size_t>(parts) + 1);
    for (int p = 0; p <= parts; ++p) at[p] = n * p / parts;
    RunParallelTasks(parts, parts, [&](int p) {
        std::stable_sort(keys.begin() + static_cast<std::ptrdiff_t>(at[p]), keys.begin() + static_cast<std::ptrdiff_t>(at[p + 1]), less);
    });
    std::vector<T> other(n);
    std::vector<T>* from = &keys;
    std::vector<T>* to = &other;
    for (int width = 1; width < parts; width *= 2) {
        const int pairs = (parts + 2 * width - 1) / (2 * width);
        RunParallelTasks(pairs, parts, [&, width](int q) {
            const std::size_t b = at[2 * q * width], m = at[std::min(parts, (2 * q + 1) * width)], e = at[std::min(parts, (2 * q + 2) * width)];
            std::merge(from->begin() + static_cast<std::ptrdiff_t>(b), from->begin() + static_cast<std::ptrdiff_t>(m),
                       from->begin() + static_cast<std::ptrdiff_t>(m), from->begin() + static_cast<std::ptrdiff_t>(e),
                       to->begin() + static_cast<std::ptrdiff_t>(b), less);
        });
        std::swap(from, to);
    }
    if (from != &keys) keys.swap(*from);
}
} // namespace drawmolimpl

void ShadSortShown() {
    std::vector<std::pair<double, T3dfigure*>> keys(static_cast<std::size_t>(numberoffigures));
    for (int i = 0; i < numberoffigures; ++i) keys[i] = {scene[i]->MidShPos().z, scene[i]};
    // Descending, the first of equal keys first.
    drawmolimpl::StableSortOnThreads(keys, [](const auto& a, const auto& b) { return a.first > b.first; });
    shownshadsorted.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) shownshadsorted[i] = keys[i].second;
}

namespace drawmolimpl {
// Fewer figures in a row than this are not worth handing to the threads.
constexpr int MinFiguresForBands = 16;
} // namespace drawmolimpl

void PrepareShadows() {
    TDrawState& frame = CurPicture().DrawState;
    AllocShadows(frame.ShadowBuffering);
    if (!frame.ShadowBuffering || numberoffigures == 0) return;
    auto recount = [] {
        PrepareShadowBorders();
        for (int i = 0; i < numberoffigures; ++i) scene[i]->RecountShadKoords();
    };
    SetFirstLightKamera();
    recount();
    // Nothing cast a shadow (no sphere or cylinder): the map stays empty.
    if (FShadowBorders[0] > FShadowBorders[1] || FShadowBorders[2] > FShadowBorders[3]) return;
    const double midx = (FShadowBorders[0] + FShadowBorders[1]) / 2, midy = (FShadowBorders[2] + FShadowBorders[3]) / 2;
    const double maxrange = std::max(FShadowBorders[1] - FShadowBorders[0], FShadowBorders[3] - FShadowBorders[2]);
    const double rangez = FShadowBorders[5] - FShadowBorders[4];
    CurPicture().LightKamera = MovePositionView(CurPicture().LightKamera, {midx - 499.5, midy - 499.5, FShadowBorders[4]});
    CurPicture().ShadZKoef = 26213.6 / Safe(rangez);
    const double nearest = ShownBorders.begz < 1e49 ? ShownBorders.begz : 1;
    CurPicture().Shadk = std::min(CurPicture().kamzx * 1.2 / Safe(nearest), 900 / Safe(maxrange));
    CountQuickMatrix();
    recount();
    for (int guard = 0; guard < 200 && (FShadowBorders[0] < 0 || FShadowBorders[2] < 0); ++guard) {
        CurPicture().Shadk *= 0.7;
        CountQuickMatrix();
        recount();
    }
    ShadSortShown();
    auto shadowof = [](const TDrawState& ds, int k) {
        T3dfigure* f = shownshadsorted[k];
        if (!f->Transparent()) f->DrawShadow(ds);
    };
    const int n = static_cast<int>(shownshadsorted.size());
    if (RenderThreads() > 1 && n >= drawmolimpl::MinFiguresForBands) {
        DrawShadowsInBands(0, n, [](int k, int& lo, int& hi) { return shownshadsorted[k]->ShadowRowsSpan(lo, hi); }, shadowof);
        return;
    }
    for (int k = 0; k < n; ++k) shadowof(frame, k);
}

void PutShown() {
    TDrawState& frame = CurPicture().DrawState;
    const bool zb = frame.zBuffering, sb = frame.ShadowBuffering;
    const bool many = numberofshown > MinNumberOfShownForZBuffInsteadOfSort;
    auto drawone = [zb, sb, many](TDrawState& ds, T3dfigure* f) {
        ds.zBuffering = (f->Overlapping && zb) || fullzbuffering || many;
        // Depth testing needs a buffer of the window.
        if (ds.zBuffering && CurPicture().SceneDepthBuffer.empty()) ds.zBuffering = false;
        ds.ShadowBuffering = sb && !f->Transparent();
        f->Draw(ds);
        ds.zBuffering = zb;
        ds.ShadowBuffering = sb;
    };
    if (RenderThreads() <= 1) {
        for (int i = 0; i < numberofshown; ++i) drawone(frame, shown[i]);
        return;
    }
    // Runs of figures that draw row by row go to the threads in bands; the
    // others are drawn here between them, so the order stays the same.
    PrepareRadBuffer();
    int i = 0;
    while (i < numberofshown) {
        int j = i;
        while (j < numberofshown && shown[j]->DrawsInRows()) ++j;
        if (j - i >= drawmolimpl::MinFiguresForBands) {
            DrawFiguresInBands(
                frame, i, j, [](int k, int& lo, int& hi) { return shown[k]->RowsSpan(lo, hi); },
                [&](TDrawState& ds, int k) { drawone(ds, shown[k]); });
            i = j;
            continue;
        }
        if (j == i) ++j;
        for (; i < j; ++i) drawone(frame, shown[i]);
    }
}

void DrawEdges() {
    const TScheme& s = DrawScheme();
    const double w0 = 6 * s.AtomsEdgesWidth * CurPicture().SceneHeight / 500.0;
    for (int i = 0; i < numberofshown; ++i) {
        T3dfigure* f = shown[i];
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
        SetFigureEdges(f->_id, width, f->BorderRect());
    }
}

void PutPuting() {
    const double sx = xsred, sy = ysred;
    const bool savedsize = CurPicture().FRecountObjectsSize;
    if (CurPicture().DrawToMetafile) {
        xsred = (CurPicture().ImageWidth - 1) / 2.0;
        ysred = (CurPicture().ImageHeight - 1) / 2.0;
        if (CurPicture().IsDrawingToMetafile) CurPicture().FRecountObjectsSize = false;
    }
    for (int i = 0; i < numberofallputing; ++i) {
        AllPuting[i]->WatchPos(CurPicture().PutingAutomove);
        AllPuting[i]->Put();
    }
    if (CurPicture().IsDrawingToMetafile)
        for (int i = 0; i < numberofshown; ++i)
            if (shown[i]->CanDrawOnMetafile()) {
                shown[i]->RecountCoords();
                shown[i]->Draw(CurPicture().DrawState);
            }
    xsred = sx;
    ysred = sy;
    CurPicture().FRecountObjectsSize = savedsize;
}

namespace drawmolimpl {
void StartFrame(bool recount2d) {
    CurPicture().IsDrawingToMetafile = CurPicture().DrawingExport = CurPicture().DrawToMetafile = CurPicture().DrawFine = false;
    CurPicture().PutingAutomove = recount2d;
    CurPicture().DrawState.ShadowBuffering = DrawShadowsNow();
    SetCurLight();
    SetCurGrid();
    const TScheme& s = DrawScheme();
    // A cleared depth buffer must exist whenever figures are depth-tested.
    const bool needz = sceneoverlapping || fullzbuffering || numberoffigures > MinNumberOfShownForZBuffInsteadOfSort;
    PrepareFullBitmap(CurPicture().ImageWidth, CurPicture().ImageHeight, s.backcolor, needz, hasfigurelabels || s.DrawAtomsEdges, true, true);
}
} // namespace drawmolimpl

void DrawImageScene(bool recount2d) {
    drawmolimpl::StartFrame(recount2d);
    if (CurPicture().ImageWidth <= 0 || CurPicture().ImageHeight <= 0) return;
    const TScheme& s = DrawScheme();
    PrepareShown();
    PrepareShadows();
    PutShown();
    PutPuting();
    if (s.Monochrome) SetGray();
    if (s.DrawAtomsEdges) DrawEdges();
}

void DrawImageSceneWithZoom(bool recount2d, int centx, int centy) {
    drawmolimpl::StartFrame(recount2d);
    if (CurPicture().ImageWidth <= 0 || CurPicture().ImageHeight <= 0) return;
    const TScheme& s = DrawScheme();
    PrepareShown();
    CurPicture().kamzx *= 3;
    CurPicture().kamzy = CurPicture().kamzx * CurPicture().optionsvycoef;
    PrepareShadows();
    CurPicture().kamzx /= 3;
    CurPicture().kamzy = CurPicture().kamzx * CurPicture().optionsvycoef;
    PutShown();
    if (s.DrawAtomsEdges) DrawEdges();
    PutPuting();
    CurPicture().DrawingZoom = true;
    CurPicture().DrawZoomKoef = ZoomKoef;
    TDrawState& state = CurPicture().DrawState;
    const int b0 = Scenebegx, l0 = Scenelastx, b1 = state.Scenebegy, l1 = state.Scenelasty;
    const double sx = xsred, sy = ysred, kz = CurPicture().kamzx;
    CurPicture().kamzx *= ZoomKoef;
    CurPicture().kamzy = CurPicture().kamzx * CurPicture().optionsvycoef;
    xsred = ZoomKoef * xsred - 2 * centx;
    ysred = ZoomKoef * ysred - 2 * centy;
    PrepareShown();
    Scenebegx = std::max(centx - ZoomSize, b0);
    Scenelastx = std::min(centx + ZoomSize, l0);
    state.Scenebegy = std::max(centy - ZoomSize, b1);
    state.Scenelasty = std::min(centy + ZoomSize, l1);
    if (Scenebegx <= Scenelastx && state.Scenebegy <= state.Scenelasty) {
        const TPoint tl = TPoint{Scenebegx, SceneBitmap.height - 1 - state.Scenelasty};
        CurDrawCanvas().SetClip(tl.x, tl.y, Scenelastx, SceneBitmap.height - 1 - state.Scenebegy);
        ClearRect(Scenebegx, Scenelastx, state.Scenebegy, state.Scenelasty);
        if (!CurPicture().SceneDepthBuffer.empty()) ClearDepthBufferRect(Scenebegx, Scenelastx, state.Scenebegy, state.Scenelasty);
        if (!CurPicture().SceneIdBuffer.empty()) ClearIdBufferRect(Scenebegx, Scenelastx, state.Scenebegy, state.Scenelasty);
        PutShown();
        CurDrawCanvas().ClearClip();
    }
    CurPicture().kamzx = kz;
    CurPicture().kamzy = CurPicture().kamzx * CurPicture().optionsvycoef;
    Scenebegx = b0;
    Scenelastx = l0;
    state.Scenebegy = b1;
    state.Scenelasty = l1;
    xsred = sx;
    ysred = sy;
    CurPicture().DrawingZoom = false;
    PrepareShown();
    if (s.DrawAtomsEdges) DrawEdges();
    TPen frame = StandardPen;
    if ((s.backcolor & 0xFFFFFF) == 0) frame.color = 0xFFFFFF;
    PutAnyQuad(centx, centy, ZoomSize, &frame);
    if (s.Monochrome) SetGray();
}

TVPos FindBestNewPos(bool haveatoms, const TVect& midofatoms) {
    TVPos best{xsred, ysred, 0};
    best.z = haveatoms ? MoveRotate(midofatoms).z : (CurPicture().Isometry ? 1000 : 10);
    const int step = std::max(1, numberofshown / 50 * 10);
    double bestcrowd = 1e50;
    bool found = false;
    for (int y = 0; y < CurPicture().ImageHeight; y += step)
        for (int x = 0; x < CurPicture().ImageWidth; x += step) {
            double crowd = 0;
            for (int i = 0; i < numberofshown; ++i) {
                const TVPos p = shown[i]->MidVPos();
                const double d2 = (x - p.vx) * (x - p.vx) + (y - p.vy) * (y - p.vy);
                const double d8 = d2 * d2 * d2 * d2 / 1e16;
                if (d8 < 1e-10) {
                    crowd = 2e50;
                    break;
                }
                crowd += 1 / d8;
            }
            if (crowd < 2e50) crowd += 0.01 * ((x - xsred) * (x - xsred) + (y - ysred) * (y - ysred));
            if (crowd < bestcrowd) {
                bestcrowd = crowd;
                best.vx = x;
                best.vy = y;
                found = true;
            }
        }
    if (!found) {
        best.vx = xsred;
        best.vy = ysred;
    }
    return best;
}
