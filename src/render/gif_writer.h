#pragma once
// GIF and animated GIF: frames reduced to 256 colours each (median cut) and
// LZW coded, in a looping GIF89a with one delay for all frames.
#include "render/scene_bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

struct TGifFrame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> indices;
    std::uint8_t palette[256][3] = {};
};

enum TGifClipboardMode { gcmData = 0, gcmFile = 1 };

class TGifSaver {
public:
    int FImagesCount = 0;
    std::vector<TGifFrame> FImages;

    int GetImagesCapacity() const { return static_cast<int>(FImages.size()); }
    void SetImagesCapacity(int newcapacity);
    void AddBitmap(const TBitmap32& bitmap);
    void Clear();
    std::vector<std::uint8_t> EncodeGif(int frameintervalms);
    void SaveMultyGifFileFromBitmaps(const std::string& filename, int frameintervalms);
    // gcmData: the GIF itself goes on the clipboard; gcmFile: it is saved under
    // a unique name in the user cache folder and the file goes on the
    // clipboard. Returns the file written (empty for gcmData or no frames).
    std::string hfCopyToClipboard(int frameintervalms, TGifClipboardMode mode);
};

// The delay written for a frame interval: hundredths of a second, rounded, at least 2
// (viewers play shorter delays at a speed of their own), at most 65535.
constexpr int MinGifDelay = 2;
int GifDelayOfInterval(int frameintervalms);
// Said beside the frame interval of the windows that write GIF files.
constexpr const char* GifDelayNote =
    "GIF delays are counted in hundredths of a second; intervals are rounded to 10 ms, at least 20 ms.";

// Median-cut reduction of a picture to at most 256 colours.
void QuantizeFrame(const TBitmap32& bitmap, TGifFrame& frame);
// GIF LZW code stream (minimum code size 8) in data sub-blocks with terminator.
void LzwEncode(const std::vector<std::uint8_t>& indices, std::vector<std::uint8_t>& out);
