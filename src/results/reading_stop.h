#pragma once
// The Stop of one reading of a file.
#include <functional>
#include <utility>

// Thrown by TReadingStop::Poll once the user stopped the reading. It is no
// std::exception, so a reader's own handlers let it pass and the whole reading ends.
struct EReadingStopped {};

// The user's Stop of the analysis of a loaded file (given by the opening road for big files
// to the lines it reads and to the results it reads them into). Job readers poll it once per
// step, long searches once per 65,536 lines and the finishing passes every few steps. The
// test it holds answers on the window's thread only (false on reading threads), so any code
// may poll it. An empty stop never stops.
class TReadingStop {
public:
    TReadingStop() = default;
    explicit TReadingStop(std::function<bool()> stopped) : FStopped(std::move(stopped)) {}
    void Poll() const {
        if (FStopped && FStopped()) throw EReadingStopped{};
    }

private:
    std::function<bool()> FStopped;
};
