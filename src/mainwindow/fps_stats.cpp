/*
 * Averages the drawing times and the intervals between the ends of successive frames, and keeps
 * the results as texts that StatusText joins.
 */
#include "mainwindow/fps_stats.h"

#include "foundation/number_format.h"

void TFpsStats::Toggle() {
    fpscounting = !fpscounting;
    drawingtime.clear();
    alltimetext.clear();
    fpstext.clear();
    lastfinishedtime = fpsnum = fpstime = allnum = alltime = 0;
}

bool TFpsStats::FrameDrawn(std::uint32_t drawstart, std::uint32_t drawend) {
    if (!fpscounting) return false;
    fpstime += drawend - drawstart;
    ++fpsnum;
    drawingtime = "drawtime: " + FloatToStr(static_cast<double>(fpstime) / fpsnum);
    // The first frame has no predecessor, so there is one interval fewer than frames: ends at 100,
    // 140 and 180 give allnum 2 and alltime 80.
    if (lastfinishedtime != 0) {
        ++allnum;
        alltime += drawend - lastfinishedtime;
    }
    lastfinishedtime = drawend;
    bool caption = false;
    if (allnum != 0) {
        alltimetext = "All time: " + FloatToStr(static_cast<double>(alltime) / allnum);
        caption = true;
    }
    // The sum can still be 0 when frames end within the same tick; the test avoids dividing by it.
    if (alltime != 0) fpstext = "FPS: " + FloatToStr(static_cast<double>(fpsnum) * 1000.0 / alltime);
    return caption;
}

std::string TFpsStats::StatusText() const {
    std::string s = drawingtime;
    for (const std::string* t : {&alltimetext, &fpstext})
        if (!t->empty()) s += (s.empty() ? "" : "   ") + *t;
    return s;
}
