#pragma once
// The scene bitmap: row table, scene window, drawn runs of each row, dirty
// sectors and the whole-bitmap services of picture export.
#include "foundation/geometry.h"
#include "render/bitmap32.h"
#include "render/colors_materials.h"
#include "render/draw_state.h"
#include "render/frame_spans.h"
#include "render/picture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv { class Canvas; struct Font; }

// Largest picture side the renderer accepts; anti-aliased exports render three
// times the requested size.
constexpr int MaxSceneSide = 60000;
constexpr long long MaxScenePixels = 400000000LL;
constexpr int SectorSize = 80;

// Throws EQuorvantaError when a picture of that size cannot be drawn.
void ValidateSceneSize(long long width, long long height);

void PrepareBitmap(TPicture& pic, int newwidth, int newheight, int newbegx, int newlastx, int newbegy, int newlasty, IntColor newbackcol, bool needzbuffer, bool needidbuffer, bool rememberdraw, bool drawtowindow);
void PrepareFullBitmap(TPicture& pic, int newwidth, int newheight, IntColor newbackcol, bool needzbuffer, bool needidbuffer, bool rememberdraw, bool drawtowindow);
void PrepareFormalBitmap(TPicture& pic, int newwidth, int newheight);
void ClearSceneBitmap(TPicture& pic);
void ClearRect(TPicture& pic, int begx, int lastx, int begy, int lasty);
// Whether what is drawn with id goes to the id buffer (else only the drawn rows and sectors are logged).
inline bool RecordsId(const TPicture& pic, std::uint16_t id) { return pic.IDBuffering && id != 0; }
void HorLineDrawn(const TDrawState& ds, int y, int begx, int lastx, std::uint16_t id);
// Marks the rectangle's rows as HorLineDrawn marks each.
void RectDrawn(const TDrawState& ds, int begx, int begy, int lastx, int lasty, std::uint16_t id);
// Marks spans[0..count) as HorLineDrawn marks each, every record's flags read once.
void RowSpansDrawn(const TDrawState& ds, const TRowSpan* spans, int count, std::uint16_t id);
// Collects the rows one figure drew and marks them a few at a time (the last ones when it goes).
class TRowsDrawn {
public:
    TRowsDrawn(const TDrawState& ds, std::uint16_t id) : ds_(ds), id_(id) {}
    ~TRowsDrawn() { Flush(); }
    TRowsDrawn(const TRowsDrawn&) = delete;
    TRowsDrawn& operator=(const TRowsDrawn&) = delete;
    void Add(int y, int begx, int lastx) {
        if (count_ == Size) Flush();
        spans_[count_++] = TRowSpan{y, begx, lastx};
    }

private:
    void Flush() {
        RowSpansDrawn(ds_, spans_, count_, id_);
        count_ = 0;
    }
    static constexpr int Size = 32;
    const TDrawState& ds_;
    std::uint16_t id_;
    int count_ = 0;
    TRowSpan spans_[Size];
};
// Collects the depth-tested pixels of one row as runs: the row's span is
// recorded without an id, the id goes to the runs that were drawn.
class TDrawnRunsRecorder {
public:
    TDrawnRunsRecorder(const TDrawState& ds, int y, std::uint16_t id) : ds_(ds), y_(y), id_(id) {}
    void Drawn(int x) {
        if (x != runlast_ + 1) Flush();
        if (runbeg_ > runlast_) runbeg_ = x;
        runlast_ = x;
    }
    void Finish(int begx, int lastx) {
        Flush();
        HorLineDrawn(ds_, y_, begx, lastx, 0);
    }

private:
    void Flush();
    const TDrawState& ds_;
    int y_;
    std::uint16_t id_;
    int runbeg_ = 0, runlast_ = -2;
};
// Paints the drawn runs of every row with the background.
void EraseDrawn(TPicture& pic);
// Starts the record of drawn runs for a window of width x height pixels from column begx whose
// last scene row is lasty.
void PrepareDrawnData(TPicture& pic, int begx, int lasty, int width, int height);
void FreeDrawnData(TPicture& pic);
void PrepareSectors(TPicture& pic, int newwidth, int newheight);
void FreeSectors(TPicture& pic);
void ClearSectors(TPicture& pic);
void UpdateSectorWithLine(TPicture& pic, int sectx, int secty, int y, int begx, int lastx);
void UpdateSectorWithRect(TPicture& pic, int sectx, int secty, int begx, int lastx, int begy, int lasty);

// Presentation: the rectangles (window rows, inclusive) that changed since the
// last presentation; then FinishPresentation rolls the sectors.
std::vector<TRect> ChangedWindowRects(const TPicture& pic);
void FinishPresentation(TPicture& pic);

void StretchCopySceneToBitmap(const TPicture& pic, TBitmap32& bitmap, int sourcebegx, int sourcelastx, int sourcebegy, int sourcelasty, int destx, int desty, int kminimizing);
void SetGray(TPicture& pic);
void CutBitmapToFilled(TPicture& pic, TBitmap32& bitmap, TPoint& pos);
void DrawBitmapOnScene(TPicture& pic, const TBitmap32& bitmap);
void CopyBitmapToClipboard(const TBitmap32& bitmap);
// Text extent on the scene bitmap's canvas (also selects the font there).
TPoint TextSize(TPicture& pic, const std::string& s, const qv::Font& font);
TPoint TextSizeOnAnyCanvas(const std::string& s, const qv::Font& font, qv::Canvas& canvas);

TRect FirstRect();
TRect CutRect(const TPicture& pic, const TRect& r);
TRect TurnRect(const TPicture& pic, const TRect& r);
TRect UniteRects(const TRect& r1, const TRect& r2);
bool RectInScene(const TPicture& pic, const TRect& r);
inline bool RectIsEmpty(const TRect& r) { return r.Right == -2147483647 - 1; }

// The scene bitmap's canvas (window rows: row 0 is the top scan line).
qv::Canvas& CurDrawCanvas(TPicture& pic);
// Re-targets the canvas after the bitmap changed size.
void AttachSceneCanvas(TPicture& pic);
