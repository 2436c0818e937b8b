#pragma once
// Plain records of colours, fonts and pens, as the program keeps them in its
// settings and binary files. Windows turn them into toolkit objects.
#include <cstdint>
#include <string>

// 0x00BBGGRR for an RGB colour; values with the top byte 0xFF are system-colour codes.
using TColor = std::int32_t;

// The colour of system colour `index` (0..30, the low byte of a system-colour code) in the
// standard window scheme; 0 (black) beyond.
TColor SystemColorRGB(int index);
// The RGB colour of a colour: negative values (system-colour codes) resolve by their low byte
// through the fixed table above, others keep their low three bytes.
TColor ColorToRGB(TColor c);

enum TFontPitch : std::uint8_t { fpDefault = 0, fpVariable = 1, fpFixed = 2 };

// Bit set of font styles.
using TFontStyles = std::uint8_t;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;
constexpr TFontStyles fsAllFontStyles = fsBold | fsItalic | fsUnderline | fsStrikeOut;

struct TFontData {
    int PixelsPerInch = 96;
    std::uint8_t Charset = 1;              // DEFAULT_CHARSET
    TColor Color = TColor(0xFF000008u);    // the window-text system colour
    int Height = -11;                      // pixels; negative for a character height
    std::string Name = "Tahoma";           // UTF-8
    TFontPitch Pitch = fpDefault;
    int Size = 8;                          // points
    TFontStyles Style = 0;

    bool operator==(const TFontData&) const = default;
};

enum TPenMode : std::uint8_t {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

enum TPenStyle : std::uint8_t {
    psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate
};

struct TPenData {
    TColor Color = 0;   // black
    TPenMode Mode = pmCopy;
    TPenStyle Style = psSolid;
    int Width = 1;      // pixels

    bool operator==(const TPenData&) const = default;
};
