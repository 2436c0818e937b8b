#pragma once
// Every loop that shows a frame per pass, in one place: its name and what one of its passes may do
// at most (a build, a fit of the view, a frame). No other code can make a TFrameLoop: a loop that
// is not listed here does not compile.
#include "render/work_counts.h"

struct TFrameLoops {
    // Driven by the event loop, a pass per tick or move.
    static constexpr TFrameLoop MotionLoop{"motion loop", {.Builds = 1, .Fits = 1, .Frames = 1}};
    static constexpr TFrameLoop AtomDrag{"atom drag", {.Builds = 1, .Fits = 0, .Frames = 1}};
    static constexpr TFrameLoop MagnifierMoves{"magnifier", {.Builds = 0, .Fits = 0, .Frames = 1}};
    static constexpr TFrameLoop RectangleMoves{"selection rectangle", {.Builds = 0, .Fits = 0, .Frames = 1}};
    static constexpr TFrameLoop Playback{"frames playback", {.Builds = 1, .Fits = 1, .Frames = 1}};
    // Run by one command, a pass per frame shown or saved.
    static constexpr TFrameLoop CameraFlight{"camera flight", {.Builds = 1, .Fits = 0, .Frames = 1}};
    static constexpr TFrameLoop NewAxesShown{"new axes shown one by one", {.Builds = 1, .Fits = 0, .Frames = 1}};
    static constexpr TFrameLoop ComputedPoints{"computed points", {.Builds = 1, .Fits = 0, .Frames = 1}};
    static constexpr TFrameLoop AnimationFrames{"animation frames", {.Builds = 1, .Fits = 1, .Frames = 1}};
    static constexpr TFrameLoop AnimationSaving{"animation saving", {.Builds = 1, .Fits = 1, .Frames = 1}};
    static constexpr TFrameLoop PicturesOfJobs{"pictures of jobs", {.Builds = 1, .Fits = 1, .Frames = 1}};
    static constexpr TFrameLoop PicturesOfCubes{"pictures of cubes", {.Builds = 1, .Fits = 1, .Frames = 1}};
};
