#pragma once
// Enhanced (EMF) and placeable Windows (WMF) metafiles written by our own
// record writer: an optional picture (the rendered 3D part) and the overlay's
// text and strokes as vector records.
#include "render/scene_bitmap.h"
#include "render/vector_overlay.h"

#include <cstdint>
#include <string>
#include <vector>

std::vector<std::uint8_t> EncodeEmf(const TBitmap32* picture, const TMetafile& overlay, int width, int height);
std::vector<std::uint8_t> EncodeWmf(const TBitmap32* picture, const TMetafile& overlay, int width, int height);

struct TMetafileRecordInfo {
    std::uint32_t type = 0;
    std::uint32_t size = 0;
};
// Walks the records of an EMF; empty when the data is not a well-formed EMF.
std::vector<TMetafileRecordInfo> ReadEmfRecords(const std::vector<std::uint8_t>& data);
// Walks the records of a placeable WMF (type = record function).
std::vector<TMetafileRecordInfo> ReadWmfRecords(const std::vector<std::uint8_t>& data);

// EMF record types used.
constexpr std::uint32_t EMR_HEADER = 1, EMR_EOF = 14, EMR_SETBKMODE = 18, EMR_SETTEXTALIGN = 22, EMR_SETTEXTCOLOR = 24,
                        EMR_MOVETOEX = 27, EMR_SELECTOBJECT = 37, EMR_CREATEPEN = 38, EMR_CREATEBRUSHINDIRECT = 39,
                        EMR_DELETEOBJECT = 40, EMR_ELLIPSE = 42, EMR_RECTANGLE = 43, EMR_ARC = 45, EMR_LINETO = 54,
                        EMR_STRETCHDIBITS = 81, EMR_EXTCREATEFONTINDIRECTW = 82, EMR_EXTTEXTOUTW = 84;
