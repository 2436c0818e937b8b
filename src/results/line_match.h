#pragma once
// Matching of markers at fixed columns of 8-bit text lines: the kernels shared
// by the line-list searches, the big-file searches and file-kind recognition.
#include "foundation/text_basic.h"

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// True when `s` stands in `line` from the 1-based column `firstchar` on.
// The first and last characters are compared before the rest.
inline bool LineHoldsAt(std::string_view line, std::string_view s, int firstchar) {
    if (s.empty() || firstchar < 1) return false;
    const size_t beg = static_cast<size_t>(firstchar) - 1;
    const size_t last = beg + s.size() - 1;
    if (line.size() <= last) return false;
    if (line[beg] != s.front() || line[last] != s.back()) return false;
    return line.compare(beg, s.size(), s) == 0;
}

// A marker with its 1-based column.
struct TColumnMarker {
    std::string_view text;
    int firstchar;
};

// Several markers at their columns, with prefilter tables built once: a line
// is tested against the markers only when its characters at the shared
// columns are ones some marker has there, and then only against the markers
// whose first character stands at their own column.
class TMarkerSet {
public:
    TMarkerSet() = default;
    explicit TMarkerSet(std::span<const TColumnMarker> markers) { Assign(markers); }

    void Assign(std::span<const TColumnMarker> markers) {
        FMarkers.assign(markers.begin(), markers.end());
        FUsable = false;
        FHasTables = false;
        FColumnsCount = 0;
        FMinLast = 0;
        FMaxFirst = 0;
        bool first = true;
        for (const TColumnMarker& m : FMarkers) {
            if (m.text.empty() || m.firstchar < 1) continue;  // never matches
            const int64_t last = int64_t(m.firstchar) + int64_t(m.text.size()) - 1;
            if (first || last < FMinLast) FMinLast = last;
            if (first || m.firstchar > FMaxFirst) FMaxFirst = m.firstchar;
            first = false;
        }
        FUsable = !first;
        if (FUsable && FMinLast < FMaxFirst) BuildFirstCharMasks();
        if (!FUsable || FMinLast < FMaxFirst) return;
        // Every usable marker covers both columns FMaxFirst and FMinLast.
        FHasTables = true;
        FAtFirst.fill(false);
        FAtLast.fill(false);
        for (const TColumnMarker& m : FMarkers) {
            if (m.text.empty() || m.firstchar < 1) continue;
            FAtFirst[uint8_t(m.text[size_t(FMaxFirst - m.firstchar)])] = true;
            FAtLast[uint8_t(m.text[size_t(FMinLast - m.firstchar)])] = true;
        }
        BuildFirstCharMasks();
    }

    int Count() const { return int(FMarkers.size()); }

    // Index of the first marker (in marker order) that the line holds, or -1.
    int Match(std::string_view line) const {
        if (!FUsable || int64_t(line.size()) < FMinLast) return -1;
        if (FHasTables && (!FAtFirst[uint8_t(line[size_t(FMaxFirst - 1)])] ||
                           !FAtLast[uint8_t(line[size_t(FMinLast - 1)])]))
            return -1;
        if (FColumnsCount > 0) {
            uint64_t cand = 0;
            for (int c = 0; c < FColumnsCount; ++c) {
                const TFirstChars& t = FColumns[size_t(c)];
                if (size_t(t.column) <= line.size()) cand |= t.masks[uint8_t(line[size_t(t.column - 1)])];
            }
            for (; cand != 0; cand &= cand - 1) {
                const int i = std::countr_zero(cand);
                if (LineHoldsAt(line, FMarkers[size_t(i)].text, FMarkers[size_t(i)].firstchar)) return i;
            }
            return -1;
        }
        for (size_t i = 0; i < FMarkers.size(); ++i)
            if (LineHoldsAt(line, FMarkers[i].text, FMarkers[i].firstchar)) return int(i);
        return -1;
    }

private:
    // Per first column of the markers: for each character, the markers
    // (bit i for marker i) whose first character it is.
    struct TFirstChars {
        int column;
        std::array<uint64_t, 256> masks;  // filled when the column is taken
    };
    static constexpr int kMaxColumns = 4;

    // Not built (plain marker loop) for more than 64 markers or kMaxColumns columns.
    void BuildFirstCharMasks() {
        FColumnsCount = 0;
        if (FMarkers.size() > 64) return;
        int count = 0;
        for (size_t i = 0; i < FMarkers.size(); ++i) {
            const TColumnMarker& m = FMarkers[i];
            if (m.text.empty() || m.firstchar < 1) continue;
            int c = 0;
            while (c < count && FColumns[size_t(c)].column != m.firstchar) ++c;
            if (c == count) {
                if (count == kMaxColumns) return;
                FColumns[size_t(c)].column = m.firstchar;
                FColumns[size_t(c)].masks.fill(0);
                ++count;
            }
            FColumns[size_t(c)].masks[uint8_t(m.text.front())] |= uint64_t(1) << i;
        }
        FColumnsCount = count;
    }

    std::vector<TColumnMarker> FMarkers;
    std::array<bool, 256> FAtFirst{};
    std::array<bool, 256> FAtLast{};
    int64_t FMinLast = 0;
    int64_t FMaxFirst = 0;
    bool FUsable = false;
    bool FHasTables = false;
    std::array<TFirstChars, kMaxColumns> FColumns;
    int FColumnsCount = 0;
};
