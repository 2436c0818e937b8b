/*
 * Turns the program's 32-bit bitmaps into BMP or JPEG bytes, and JPEG bytes back into a bitmap. An
 * encoder builds the whole file in memory and the save functions pass it to SafeSaveBytes. A pixel
 * holds blue in its low byte, then green, then red, so BMP takes the bytes in that order while
 * JPEG needs them swapped. A libjpeg error jumps back into the function that called the library,
 * which cleans up and then throws when encoding or returns false when decoding.
 */
#include "render/picture_files.h"

#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

std::vector<std::uint8_t> EncodeBmp(const TBitmap32& bmp) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, stored as 16.
    const int rowbytes = (bmp.width * 3 + 3) & ~3;
    const std::uint32_t imagesize = static_cast<std::uint32_t>(rowbytes) * bmp.height;
    // The zero fill supplies the row padding and every header field not set below.
    std::vector<std::uint8_t> out(54 + imagesize, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<std::uint32_t>(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(bmp.width));
    put32(22, static_cast<std::uint32_t>(bmp.height));
    out[26] = 1;
    out[28] = 24;
    put32(34, imagesize);
    // Pixels per metre in each direction, about 96 dots per inch.
    put32(38, 3780);
    put32(42, 3780);
    for (int r = 0; r < bmp.height; ++r) {
        const IntColor* line = bmp.ScanLine(bmp.height - 1 - r);
        std::uint8_t* dst = out.data() + 54 + static_cast<std::size_t>(r) * rowbytes;
        for (int c = 0; c < bmp.width; ++c) {
            dst[3 * c] = line[c] & 0xFF;
            dst[3 * c + 1] = (line[c] >> 8) & 0xFF;
            dst[3 * c + 2] = (line[c] >> 16) & 0xFF;
        }
    }
    return out;
}

void SaveBitmapToBmp(const TBitmap32& bitmap, const std::string& filename) { SafeSaveBytes(filename, EncodeBmp(bitmap)); }

namespace jpegimpl {
// pub must stay the first member: libjpeg knows just its address, and OnError casts that back to
// the whole struct.
struct ErrorMgr {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};
// libjpeg requires that this handler does not return, and its default one ends the process, so
// control leaves by the jump.
void OnError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorMgr*>(cinfo->err);
    std::longjmp(err->jump, 1);
}
} // namespace jpegimpl

std::vector<std::uint8_t> EncodeJpeg(const TBitmap32& bmp, int quality) {
    if (bmp.width <= 0 || bmp.height <= 0) throw EQuorvantaError("Empty picture.");
    jpeg_compress_struct cinfo;
    jpegimpl::ErrorMgr err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jpegimpl::OnError;
    unsigned char* mem = nullptr;
    unsigned long memsize = 0;
    // Built before setjmp, so that a jump back does not skip its destructor.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(bmp.width) * 3);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(mem);
        throw EQuorvantaError("JPEG compression failed.");
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &mem, &memsize);
    cinfo.image_width = static_cast<JDIMENSION>(bmp.width);
    cinfo.image_height = static_cast<JDIMENSION>(bmp.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they would also overwrite a
    // quality set earlier.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const IntColor* line = bmp.ScanLine(static_cast<int>(cinfo.next_scanline));
        for (int c = 0; c < bmp.width; ++c) {
            row[3 * c] = (line[c] >> 16) & 0xFF;
            row[3 * c + 1] = (line[c] >> 8) & 0xFF;
            row[3 * c + 2] = line[c] & 0xFF;
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
    // mem and memsize are final only after jpeg_finish_compress. The library allocated the buffer
    // but leaves it to the caller, hence the copy and the free.
    std::vector<std::uint8_t> out(mem, mem + memsize);
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return out;
}

void SaveBitmapToJpeg(const TBitmap32& bitmap, const std::string& filename, int quality) {
    SafeSaveBytes(filename, EncodeJpeg(bitmap, quality));
}

bool DecodeJpeg(const std::vector<std::uint8_t>& data, TBitmap32& bmp) {
    jpeg_decompress_struct cinfo;
    jpegimpl::ErrorMgr err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jpegimpl::OnError;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Reading the header chooses a default colour space, so this comes after it; row relies on
    // three bytes per pixel.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // Data that fail before this point leave bmp untouched; a later error leaves it resized and
    // partly filled.
    bmp.SetSize(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    std::vector<std::uint8_t> row(static_cast<std::size_t>(cinfo.output_width) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int r = static_cast<int>(cinfo.output_scanline);
        JSAMPROW rp = row.data();
        jpeg_read_scanlines(&cinfo, &rp, 1);
        IntColor* line = bmp.ScanLine(r);
        for (int c = 0; c < bmp.width; ++c) line[c] = (row[3 * c] << 16) | (row[3 * c + 1] << 8) | row[3 * c + 2];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}
