#pragma once
// Picture files of our own 32-bit bitmaps: BMP and JPEG.
#include "render/scene_bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int JpegQuality = 90;

// 24-bit bottom-up BMP.
std::vector<std::uint8_t> EncodeBmp(const TBitmap32& bitmap);
void SaveBitmapToBmp(const TBitmap32& bitmap, const std::string& filename);
std::vector<std::uint8_t> EncodeJpeg(const TBitmap32& bitmap, int quality = JpegQuality);
void SaveBitmapToJpeg(const TBitmap32& bitmap, const std::string& filename, int quality = JpegQuality);
// Decodes a JPEG into a bitmap; false when the data is not a JPEG.
bool DecodeJpeg(const std::vector<std::uint8_t>& data, TBitmap32& bitmap);
