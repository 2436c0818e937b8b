#pragma once
// What one drawing thread draws with: the rows it may write, the buffers it tests and fills
// and where it logs what it drew. The frame keeps one in its picture; every band of a frame
// drawn on threads gets its own copy, narrowed to the band, passed down to what it draws.
#include "render/frame_spans.h"

#include <cstdint>
#include <vector>

struct TBandLog;
struct TPicture;
struct TIdDepthGate;

constexpr int ShadowMapSide = 1000;
// 64-bit words of a map row's cover bits.
constexpr int ShadowCoverWords = (ShadowMapSide + 63) / 64;

struct TDrawState {
    // The picture drawn into: set by the picture for its own state, copied into every band.
    TPicture* Picture = nullptr;
    // Rows drawn (inclusive); a band narrows them to its own.
    int Scenebegy = 0, Scenelasty = -1;
    bool zBuffering = true;
    // Depth-tested opaque spheres and bonds lying wholly behind what is drawn are left out; they
    // would write nothing (off: drawn all the same, to compare).
    bool SkipHidden = true;
    bool ShadowBuffering = false;
    bool drawellipses = false;
    // Dirty sectors are updated with what is drawn.
    bool usingsectors = false;
    // A band of a frame drawn on threads: its span log (none: the frame's own logs) and the
    // window's rows, for what depends on the window as a whole (line clipping).
    TBandLog* CurBandLog = nullptr;
    bool InBand = false;
    int BandWindowBegy = 0, BandWindowLasty = -1;
    int WindowBegy() const { return InBand ? BandWindowBegy : Scenebegy; }
    int WindowLasty() const { return InBand ? BandWindowLasty : Scenelasty; }
    // While set, recorded ids go only to pixels whose depth is not in front of the gate.
    const TIdDepthGate* CurIdGate = nullptr;
    // Rows of the shadow map drawn.
    int ShadowBandBeg = 0, ShadowBandLast = ShadowMapSide - 1;
    bool InShadowBand = false;
    // Where a band of the shadow map counts the shadows it dropped (none: the picture counts them).
    int* ShadowBandOverflows = nullptr;
    // Casters drawn nearest first: a bit for each map cell (ShadowCoverWords a row), set once the
    // cell is drawn, and a covered cell keeps its depth. None: each caster overwrites the cells it
    // covers, the casters drawn deepest first.
    std::uint64_t* ShadowCovered = nullptr;
};
