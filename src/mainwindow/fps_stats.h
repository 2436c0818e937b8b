#pragma once
// Frame-rate statistics of the picture ("Show FPS").
#include <cstdint>
#include <string>

class TFpsStats {
public:
    bool fpscounting = false;
    std::uint32_t lastfinishedtime = 0;
    std::uint32_t fpsnum = 0, fpstime = 0, allnum = 0, alltime = 0;
    // The three texts; empty until their values exist.
    std::string drawingtime, alltimetext, fpstext;

    // Switches the statistics on or off and starts them anew.
    void Toggle();
    // A frame drawn from `drawstart` to `drawend` (ticks). Returns true when the
    // window caption is to show alltimetext.
    bool FrameDrawn(std::uint32_t drawstart, std::uint32_t drawend);
    // The texts joined for a status line.
    std::string StatusText() const;
};
