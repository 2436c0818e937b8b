#pragma once
// The label record of an atom, a bond or a display scheme: its text, font, line pen, material
// and placement switches, and its style stream (everything but the text).
#include "foundation/surface_records.h"
#include "platform/canvas.h"

#include <cstddef>
#include <string>

class TCaptionData {
public:
    std::string ftext;
    TFont ffont;
    TPen flinepen;
    tSurface fsurf;
    bool fwithlineto = true;
    bool fOnAtom = true;
    bool fstyle3d = false;
    double fSizeKoef = 0.6;
    bool fpropsize = true;
    bool FSmallDigits = false;
    bool FFilledBackground = false;

    // Bold 12-point "Courier new", black, on a blue material.
    TCaptionData();
    void Assign(const TCaptionData& other);
    void AssignPropsOnly(const TCaptionData& other);
    bool IsNil() const { return ftext.empty(); }
    bool StyleEqual(const TCaptionData& other) const;
    // The caption style stream (everything but the text), little-endian.
    void WriteStyleToStream(std::string& out) const;
    // Reads the style at pos and advances pos; false when the bytes run out.
    bool ReadStyleFromStream(const std::string& in, std::size_t& pos);
};

// Every field but the text alike, exactly (the surface and the size included).
bool SameStyle(const TCaptionData& a, const TCaptionData& b);
