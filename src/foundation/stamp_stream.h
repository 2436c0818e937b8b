#pragma once
// A stream whose bytes make a stamp: a record stamped through the code that writes its file is
// stamped whole, and a field its file gains is stamped with it. For writers that write straight
// through (nothing is read back, and a move of the position is refused).
#include "foundation/stamp.h"
#include "foundation/streams.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

class TStampStream : public TStream {
public:
    std::size_t Read(void*, std::size_t) override { return 0; }
    // The bytes are gathered and go into the stamp eight at a time, whatever the writes that bring
    // them (a record writes many small fields).
    std::size_t Write(const void* buffer, std::size_t count) override {
        const auto* bytes = static_cast<const unsigned char*>(buffer);
        FSize += static_cast<std::int64_t>(count);
        for (std::size_t left = count; left > 0;) {
            const std::size_t part = std::min(left, sizeof(FBuffer) - FFill);
            std::memcpy(FBuffer + FFill, bytes, part);
            FFill += part;
            bytes += part;
            left -= part;
            if (FFill == sizeof(FBuffer)) {
                FStamp = WithWords(FStamp, FBuffer, FFill);
                FFill = 0;
            }
        }
        return count;
    }
    std::int64_t Position() const override { return FSize; }
    void SetPosition(std::int64_t pos) override {
        if (pos != FSize) throw std::logic_error("A stamp stream is written straight through.");
    }
    std::int64_t Size() const override { return FSize; }
    std::string Name() const override { return "stamp"; }

    // The stamp of the bytes written so far.
    std::uint64_t Value() const { return WithWords(FStamp, FBuffer, FFill).Add(FSize).Value(); }

private:
    TStamp FStamp;
    unsigned char FBuffer[512];
    std::size_t FFill = 0;
    std::int64_t FSize = 0;

    // The stamp with the bytes added a word at a time (the last one filled with zeros).
    static TStamp WithWords(TStamp stamp, const unsigned char* bytes, std::size_t count) {
        std::size_t at = 0;
        for (; at + 8 <= count; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + at, 8);
            stamp.Add(word);
        }
        if (at == count) return stamp;
        std::uint64_t last = 0;
        std::memcpy(&last, bytes + at, count - at);
        return stamp.Add(last);
    }
};
