#pragma once
// Spans of cells written into the frame's buffers, logged so that the next frame erases only them,
// and the dirty sectors of the window.
#include "render/colors_materials.h"

#include <climits>
#include <cstdint>
#include <vector>

struct TIdSpan {
    std::uint16_t* first;
    std::uint16_t* last;
};

// The id spans drawn while one band of rows was drawn.
struct TBandLog {
    std::vector<TIdSpan> id;
    void Clear() { id.clear(); }
};

// Columns begx..lastx of scene row y.
struct TRowSpan {
    int y, begx, lastx;
};

// The columns written in each row of a buffer since it was last erased: one run per row that
// holds every cell written there. Kept by the buffer's own rows and columns; scene row y is
// buffer row rowbase + rowstep * y and scene column x is buffer column x - colbase. A row left
// untouched has first > last. Bands own different rows, so bands on threads widen runs of
// their own rows only.
struct TDrawnRows {
    std::vector<int> first, last;
    int cols = 0;
    int rowbase = 0, rowstep = 1, colbase = 0;
    // Sizes the record for a buffer of rows x columns, every row untouched.
    void Reset(int rows, int columns, int base, int step, int colorigin) {
        first.assign(static_cast<std::size_t>(rows > 0 ? rows : 0), INT_MAX);
        last.assign(first.size(), INT_MIN);
        cols = columns;
        rowbase = base;
        rowstep = step;
        colbase = colorigin;
    }
    void Free() { Reset(0, 0, 0, 1, 0); }
    int Rows() const { return static_cast<int>(first.size()); }
    // Columns b..l of scene row y were written.
    void Add(int y, int b, int l) { AddCells(rowbase + rowstep * y, b - colbase, l - colbase); }
    // Columns b..l of buffer row r were written.
    void AddCells(int r, int b, int l) {
        if (static_cast<unsigned>(r) >= first.size() || l < b) return;
        if (b < first[r]) first[r] = b;
        if (l > last[r]) last[r] = l;
    }
    // Spans[0..count) were written (the record read once for them all).
    void AddSpans(const TRowSpan* spans, int count) {
        int* const f = first.data();
        int* const l = last.data();
        const unsigned n = static_cast<unsigned>(first.size());
        const int base = rowbase, step = rowstep, origin = colbase;
        for (int i = 0; i < count; ++i) {
            const TRowSpan& s = spans[i];
            const int r = base + step * s.y;
            if (static_cast<unsigned>(r) >= n || s.lastx < s.begx) continue;
            if (s.begx - origin < f[r]) f[r] = s.begx - origin;
            if (s.lastx - origin > l[r]) l[r] = s.lastx - origin;
        }
    }
    bool Empty() const {
        for (std::size_t r = 0; r < first.size(); ++r)
            if (first[r] <= last[r]) return false;
        return true;
    }
};

// Rectangle in scene coordinates (Top >= Bottom for a filled one).
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TRect&) const = default;
};

struct TSector {
    TRect oldborder, curborder;
};
