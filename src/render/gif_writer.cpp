/*
 * Turns a series of bitmaps into one GIF byte stream. AddBitmap reduces each picture to its own
 * palette and indices at once, so the saver holds indexed frames and not the bitmaps. EncodeGif
 * later walks the first FImagesCount entries of FImages and has LzwEncode append the coded pixels
 * of each. Saving to a file and both clipboard modes go through EncodeGif. FImages may be longer
 * than FImagesCount, so the count, not the vector's size, tells how many frames are real.
 */
#include "render/gif_writer.h"

#include "platform/clipboard.h"
#include "platform/paths.h"
#include "foundation/safe_save.h"
#include "render/picture_files.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <unordered_map>

namespace gifimpl {
// A block of the 32 x 32 x 32 colour grid, both bounds inclusive on each axis; count is the number
// of pixels in it, not of colours.
struct Box {
    int lo[3], hi[3];
    long long count;
};
// Keeps the top five bits of each colour byte: 0xFF8040 gives 31, 16 and 8, so bin 31 * 1024 + 16
// * 32 + 8 = 32264. The loops below rebuild the same index from r, g and bl, so the two must
// agree.
inline int BinOf(IntColor c) { return static_cast<int>((((c >> 19) & 31) << 10) | (((c >> 11) & 31) << 5) | ((c >> 3) & 31)); }
} // namespace gifimpl

void QuantizeFrame(const TBitmap32& bmp, TGifFrame& frame) {
    using gifimpl::Box;
    frame.width = bmp.width;
    frame.height = bmp.height;
    std::vector<long long> hist(32768, 0);
    for (IntColor c : bmp.pixels) ++hist[gifimpl::BinOf(c)];
    // Counts a box's pixels and shrinks it to the bins in use. The splitting relies on this: the
    // longest side then measures real colour spread, and both end slabs hold pixels. A box without
    // pixels keeps its bounds.
    auto countbox = [&](Box& b) {
        long long n = 0;
        int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
        for (int r = b.lo[0]; r <= b.hi[0]; ++r)
            for (int g = b.lo[1]; g <= b.hi[1]; ++g)
                for (int bl = b.lo[2]; bl <= b.hi[2]; ++bl) {
                    const long long h = hist[(r << 10) | (g << 5) | bl];
                    if (!h) continue;
                    n += h;
                    const int v[3] = {r, g, bl};
                    for (int k = 0; k < 3; ++k) {
                        lo[k] = std::min(lo[k], v[k]);
                        hi[k] = std::max(hi[k], v[k]);
                    }
                }
        b.count = n;
        if (n) {
            for (int k = 0; k < 3; ++k) {
                b.lo[k] = lo[k];
                b.hi[k] = hi[k];
            }
        }
    };
    std::vector<Box> boxes;
    boxes.push_back(Box{{0, 0, 0}, {31, 31, 31}, 0});
    countbox(boxes[0]);
    while (boxes.size() < 256) {
        // Split the most populated box that can be split, along its longest side.
        int best = -1;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            if (b.count < 2 && !(b.count > 0 && (b.hi[0] > b.lo[0] || b.hi[1] > b.lo[1] || b.hi[2] > b.lo[2]))) continue;
            if (b.hi[0] == b.lo[0] && b.hi[1] == b.lo[1] && b.hi[2] == b.lo[2]) continue;
            if (best < 0 || b.count > boxes[best].count) best = static_cast<int>(i);
        }
        if (best < 0) break;
        Box b = boxes[best];
        int axis = 0;
        for (int k = 1; k < 3; ++k)
            if (b.hi[k] - b.lo[k] > b.hi[axis] - b.lo[axis]) axis = k;
        std::vector<long long> slab(32, 0);
        for (int r = b.lo[0]; r <= b.hi[0]; ++r)
            for (int g = b.lo[1]; g <= b.hi[1]; ++g)
                for (int bl = b.lo[2]; bl <= b.hi[2]; ++bl) {
                    const int v[3] = {r, g, bl};
                    slab[v[axis]] += hist[(r << 10) | (g << 5) | bl];
                }
        long long acc = 0;
        int cut = b.lo[axis];
        // Cuts after the slab where half the pixels are reached, but stops short of the last slab
        // so that the upper part is not empty. Slabs 4, 5, 6 holding 1, 5, 2 pixels are cut after
        // 5 (6 * 2 >= 8), giving 4..5 and 6..6.
        for (int v = b.lo[axis]; v < b.hi[axis]; ++v) {
            acc += slab[v];
            cut = v;
            if (acc * 2 >= b.count) break;
        }
        Box a1 = b, a2 = b;
        a1.hi[axis] = cut;
        a2.lo[axis] = cut + 1;
        countbox(a1);
        countbox(a2);
        // One half takes the old place and the other is appended, so a split adds exactly one box
        // and the indices stay within a byte.
        boxes[best] = a1;
        boxes.push_back(a2);
    }
    // Bins left outside the shrunk boxes keep index 0, which does no harm: they hold no pixels, so
    // the final mapping does not look them up.
    std::vector<std::uint8_t> binindex(32768, 0);
    for (int i = 0; i < 256; ++i) frame.palette[i][0] = frame.palette[i][1] = frame.palette[i][2] = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        long long s[3] = {0, 0, 0}, n = 0;
        for (int r = b.lo[0]; r <= b.hi[0]; ++r)
            for (int g = b.lo[1]; g <= b.hi[1]; ++g)
                for (int bl = b.lo[2]; bl <= b.hi[2]; ++bl) {
                    const int bin = (r << 10) | (g << 5) | bl;
                    binindex[bin] = static_cast<std::uint8_t>(i);
                    const long long h = hist[bin];
                    s[0] += h * r;
                    s[1] += h * g;
                    s[2] += h * bl;
                    n += h;
                }
        for (int k = 0; k < 3; ++k) {
            // The mean is in 5-bit units; * 8 + 4 returns it to the middle of its 8-wide step, so
            // bin 0 becomes 4 and bin 31 becomes 252. A box without pixels, as from an empty
            // bitmap, uses its midpoint and avoids dividing by zero.
            const double mean = n ? static_cast<double>(s[k]) / n : (b.lo[k] + b.hi[k]) / 2.0;
            frame.palette[i][k] = static_cast<std::uint8_t>(std::min(255.0, mean * 8 + 4));
        }
    }
    frame.indices.resize(bmp.pixels.size());
    for (std::size_t i = 0; i < bmp.pixels.size(); ++i) frame.indices[i] = binindex[gifimpl::BinOf(bmp.pixels[i])];
}

void LzwEncode(const std::vector<std::uint8_t>& indices, std::vector<std::uint8_t>& out) {
    constexpr int minsize = 8, clearcode = 256, eoicode = 257;
    out.push_back(minsize);
    std::vector<std::uint8_t> block;
    std::uint32_t bitbuf = 0;
    int bitcount = 0;
    int codesize = minsize + 1;
    auto flushblock = [&] {
        if (block.empty()) return;
        out.push_back(static_cast<std::uint8_t>(block.size()));
        out.insert(out.end(), block.begin(), block.end());
        block.clear();
    };
    auto emit = [&](int code) {
        // Codes are packed low bits first. The opening clear code, 256 in nine bits, writes byte 0
        // and leaves a single 1 bit waiting. At most 7 bits wait between calls, so with a 12-bit
        // code the buffer needs no more than 19.
        bitbuf |= static_cast<std::uint32_t>(code) << bitcount;
        bitcount += codesize;
        while (bitcount >= 8) {
            block.push_back(static_cast<std::uint8_t>(bitbuf & 0xFF));
            bitbuf >>= 8;
            bitcount -= 8;
            if (block.size() == 255) flushblock();
        }
    };
    std::unordered_map<std::uint32_t, int> dict;
    dict.reserve(8192);
    int nextcode = eoicode + 1;
    emit(clearcode);
    if (!indices.empty()) {
        int prefix = indices[0];
        for (std::size_t i = 1; i < indices.size(); ++i) {
            const std::uint8_t k = indices[i];
            // The code of the string so far and the next byte make one key; codes stay below 4096,
            // so distinct pairs cannot collide.
            const std::uint32_t key = (static_cast<std::uint32_t>(prefix) << 8) | k;
            auto it = dict.find(key);
            if (it != dict.end()) {
                prefix = it->second;
                continue;
            }
            emit(prefix);
            if (nextcode < 4096) {
                dict.emplace(key, nextcode);
                // Storing entry 512 moves the codes that follow from 9 to 10 bits. The width stops
                // at 12 because entries end at 4095.
                if (nextcode == (1 << codesize) && codesize < 12) ++codesize;
                ++nextcode;
                // The decoder widens its codes one entry later than it adds
                // them; keep in step by checking after the add.
            } else {
                // The table is full. The clear code must go out at the present width, before
                // codesize falls back to 9, since the reader changes width only after seeing it.
                emit(clearcode);
                dict.clear();
                nextcode = eoicode + 1;
                codesize = minsize + 1;
            }
            prefix = k;
        }
        emit(prefix);
    }
    emit(eoicode);
    // The last partial byte is padded with zero bits. emit flushes at 255 bytes, so the block has
    // room for this one and its length still fits a byte.
    if (bitcount > 0) block.push_back(static_cast<std::uint8_t>(bitbuf & 0xFF));
    flushblock();
    out.push_back(0);
}

// A request below FImagesCount is raised to it, so frames already added are not cut off.
void TGifSaver::SetImagesCapacity(int newcapacity) { FImages.resize(std::max(newcapacity, FImagesCount)); }

// Grows the store in large steps, from 0 to 500 and then to 3000 entries, so that most additions
// move no frames. The entry is filled in place.
void TGifSaver::AddBitmap(const TBitmap32& bitmap) {
    ++FImagesCount;
    while (GetImagesCapacity() < FImagesCount) FImages.resize(FImages.size() * 5 + 500);
    QuantizeFrame(bitmap, FImages[FImagesCount - 1]);
}

void TGifSaver::Clear() {
    FImages.clear();
    FImagesCount = 0;
}

// Adding 5 before dividing rounds halves up: 33 ms gives 3, 45 ms gives 5, and 10 ms gives 1,
// which is raised to 2. The sum is made in 64 bits so that a huge interval cannot overflow.
int GifDelayOfInterval(int frameintervalms) {
    // Viewers play delays under 2 hundredths at a speed of their own.
    const long long d = (static_cast<long long>(frameintervalms) + 5) / 10;
    return static_cast<int>(std::clamp<long long>(d, MinGifDelay, 0xFFFF));
}

std::vector<std::uint8_t> TGifSaver::EncodeGif(int frameintervalms) {
    // Drops the spare entries, so encoding changes the saver; a later AddBitmap grows the store
    // again. With no frames the result is still a header and trailer, not an empty vector.
    if (GetImagesCapacity() > FImagesCount) FImages.resize(FImagesCount);
    std::vector<std::uint8_t> out;
    auto put16 = [&](int v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    };
    // The screen takes the largest width and the largest height, possibly from different frames;
    // each frame is placed at 0, 0 in its own size.
    int sw = 0, sh = 0;
    for (int i = 0; i < FImagesCount; ++i) {
        sw = std::max(sw, FImages[i].width);
        sh = std::max(sh, FImages[i].height);
    }
    const char* head = "GIF89a";
    out.assign(head, head + 6);
    put16(sw);
    put16(sh);
    // The top bit is clear, meaning no shared colour table follows; each frame announces its own
    // 256 entries with 0x87 below.
    out.push_back(0x70);
    out.push_back(0);
    out.push_back(0);
    const std::uint8_t app[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01, 0x00, 0x00, 0x00};
    out.insert(out.end(), app, app + sizeof app);
    const int delay = GifDelayOfInterval(frameintervalms);
    for (int i = 0; i < FImagesCount; ++i) {
        const TGifFrame& f = FImages[i];
        const std::uint8_t gce[] = {0x21, 0xF9, 0x04, 0x00};
        out.insert(out.end(), gce, gce + 4);
        put16(delay);
        out.push_back(0);
        out.push_back(0);
        out.push_back(0x2C);
        put16(0);
        put16(0);
        put16(f.width);
        put16(f.height);
        out.push_back(0x87);
        for (int c = 0; c < 256; ++c)
            for (int k = 0; k < 3; ++k) out.push_back(f.palette[c][k]);
        LzwEncode(f.indices, out);
    }
    out.push_back(0x3B);
    return out;
}

void TGifSaver::SaveMultyGifFileFromBitmaps(const std::string& filename, int frameintervalms) {
    SafeSaveBytes(filename, EncodeGif(frameintervalms));
}

std::string TGifSaver::hfCopyToClipboard(int frameintervalms, TGifClipboardMode mode) {
    if (FImagesCount == 0) return {};
    const std::vector<std::uint8_t> gif = EncodeGif(frameintervalms);
    if (gif.empty()) return {};
    if (mode == gcmData) {
        qv::GetClipboard().SetData("image/gif", gif);
        return {};
    }
    // A unique name in the user cache folder (never beside the program).
    const std::time_t now = std::time(nullptr);
    std::tm tmv{};
    localtime_r(&now, &tmv);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &tmv);
    const std::filesystem::path dir = qv::Paths::CacheDir();
    std::filesystem::create_directories(dir);
    std::filesystem::path file;
    for (int n = 0;; ++n) {
        // The time stamp changes once a second, so a further copy within the same second tries the
        // endings _1, _2 and so on until a name is free.
        file = dir / ("animation_b816_" + std::string(stamp) + (n ? "_" + std::to_string(n) : std::string()) + ".gif");
        if (!std::filesystem::exists(file)) break;
    }
    SafeSaveBytes(file.string(), gif);
    const std::string uri = "file://" + file.string() + "\r\n";
    qv::GetClipboard().SetData("text/uri-list", std::vector<std::uint8_t>(uri.begin(), uri.end()));
    return file.string();
}
