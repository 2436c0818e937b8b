/*
 * Turns an optional bitmap and the overlay's recorded text and strokes into the bytes of an EMF or
 * a placeable WMF, and walks such bytes back into a list of records. Both encoders append to a
 * Writer: a local begin opens a record and returns its offset, the values follow, and end pads the
 * record and fills in its size. Totals known only after the last record are patched into the
 * header at the end. A stroke or text creates its own pen or font, draws with it and deletes it,
 * so object slots are reused.
 */
#include "render/metafile_writer.h"

#include <algorithm>
#include <cstring>

namespace metaoutimpl {

struct Writer {
    std::vector<std::uint8_t> b;
    void u8(std::uint8_t v) { b.push_back(v); }
    void u16(std::uint16_t v) {
        u8(v & 0xFF);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    // Clamps instead of wrapping: 40000 is stored as 32767, where a plain cast would give -25536
    // and throw the point to the other side.
    void i16(int v) { u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(v, -32768, 32767)))); }
    void f32(float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        u32(u);
    }
    // Overwrites four bytes reserved earlier with u32. There is no bounds check, so at + 3 must
    // lie inside the buffer.
    void patch32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    // Counts from the start of the buffer, which suits a record only because each EMF record
    // itself starts at a multiple of 4.
    void pad4() {
        while (b.size() % 4) u8(0);
    }
};

std::uint32_t ColorRef(qv::WinColor c) { return static_cast<std::uint32_t>(c < 0 ? 0x808080 : c) & 0xFFFFFF; }

// The numbers are the Windows pen styles, the same in EMF and WMF; 5 draws no line, and a style
// not listed is drawn solid.
std::uint32_t PenStyleOf(const TPen& p) {
    switch (p.style) {
    case qv::PenStyle::Dash: return 1;
    case qv::PenStyle::Dot: return 2;
    case qv::PenStyle::DashDot: return 3;
    case qv::PenStyle::DashDotDot: return 4;
    case qv::PenStyle::Clear: return 5;
    default: return 0;
    }
}

// 24-bit bottom-up DIB: header then rows.
void PutDib(Writer& w, const TBitmap32& bmp) {
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes, rounded up to 16.
    const int rowbytes = (bmp.width * 3 + 3) & ~3;
    w.u32(40);
    w.i32(bmp.width);
    // A positive height declares the rows bottom-up, so the loop below has to start with the last
    // scan line.
    w.i32(bmp.height);
    w.u16(1);
    w.u16(24);
    w.u32(0);
    w.u32(static_cast<std::uint32_t>(rowbytes) * bmp.height);
    w.u32(3780);
    w.u32(3780);
    w.u32(0);
    w.u32(0);
    for (int r = bmp.height - 1; r >= 0; --r) {
        const IntColor* line = bmp.ScanLine(r);
        for (int c = 0; c < bmp.width; ++c) {
            w.u8(line[c] & 0xFF);
            w.u8((line[c] >> 8) & 0xFF);
            w.u8((line[c] >> 16) & 0xFF);
        }
        for (int p = bmp.width * 3; p < rowbytes; ++p) w.u8(0);
    }
}

// Has to agree with what PutDib writes, as EncodeEmf stores the size before the data: 5 by 2
// pixels take 40 + 16 * 2 = 72 bytes.
std::uint32_t DibSize(const TBitmap32& bmp) { return 40 + static_cast<std::uint32_t>((bmp.width * 3 + 3) & ~3) * bmp.height; }

// Decodes UTF-8 by its lead byte: E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC. A code point above
// 0xFFFF becomes a single 0xFFFD, not a surrogate pair, so each decoded character yields one unit.
std::vector<std::uint16_t> Utf16Of(const std::string& s) {
    std::vector<std::uint16_t> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        std::uint32_t cp = c;
        int n = 1;
        if (c >= 0xF0 && i + 3 < s.size() + 0) { cp = ((c & 7) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F); n = 4; }
        else if (c >= 0xE0 && i + 2 < s.size()) { cp = ((c & 15) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F); n = 3; }
        else if (c >= 0xC0 && i + 1 < s.size()) { cp = ((c & 31) << 6) | (s[i + 1] & 0x3F); n = 2; }
        out.push_back(cp > 0xFFFF ? 0xFFFD : static_cast<std::uint16_t>(cp));
        i += n;
    }
    return out;
}

// The logical font of a text record: height, width, escapement, orientation and weight as
// 32-bit (EMF, `wide`) or 16-bit (WMF) fields, the style bytes, then a face name of 32
// characters (UTF-16 in EMF, bytes in WMF) whose last is always 0.
void PutLogFont(Writer& w, const TFont& font, bool wide) {
    // The font takes a fixed 92 bytes in EMF (20 + 8 + 64) and 50 in WMF (10 + 8 + 32), however
    // long the name is.
    const int weight = font.bold ? 700 : 400;
    if (wide) {
        w.i32(static_cast<std::int32_t>(font.height));
        for (int i = 0; i < 3; ++i) w.i32(0);
        w.i32(weight);
    } else {
        w.i16(static_cast<int>(font.height));
        for (int i = 0; i < 3; ++i) w.i16(0);
        w.i16(weight);
    }
    w.u8(font.italic);
    w.u8(font.underline);
    w.u8(font.strikeOut);
    w.u8(font.charset);
    w.u8(0);
    w.u8(0);
    w.u8(0);
    w.u8(font.pitch);
    if (wide) {
        const auto face = Utf16Of(font.name);
        for (int i = 0; i < 32; ++i) w.u16(i < static_cast<int>(face.size()) && i < 31 ? face[i] : 0);
    } else {
        for (int i = 0; i < 32; ++i) w.u8(i < static_cast<int>(font.name.size()) && i < 31 ? font.name[i] : 0);
    }
}

qv::TextExtent Measure(const TMetRecord& r) {
    auto cv = qv::CreateCanvas();
    cv->SetFont(r.font);
    return cv->MeasureText(r.text);
}

} // namespace metaoutimpl

// Writes the header with empty totals, the picture stretched over the frame, then the overlay on
// top in its own order. Overlay coordinates go out unchanged, so they must already be in units of
// the width by height frame.
std::vector<std::uint8_t> EncodeEmf(const TBitmap32* picture, const TMetafile& overlay, int width, int height) {
    using namespace metaoutimpl;
    Writer w;
    int records = 0;
    auto begin = [&](std::uint32_t type) {
        const std::size_t at = w.b.size();
        w.u32(type);
        w.u32(0);
        ++records;
        return at;
    };
    auto end = [&](std::size_t at) {
        w.pad4();
        w.patch32(at + 4, static_cast<std::uint32_t>(w.b.size() - at));
    };
    auto simple = [&](std::uint32_t type, std::initializer_list<std::uint32_t> args) {
        const std::size_t at = begin(type);
        for (auto a : args) w.u32(a);
        end(at);
    };
    // Header.
    const std::size_t h = begin(EMR_HEADER);
    w.i32(0);
    w.i32(0);
    w.i32(width - 1);
    w.i32(height - 1);
    w.i32(0);
    w.i32(0);
    // The frame is in hundredths of a millimetre at 96 pixels per inch: 960 pixels give 25400,
    // that is 254 mm.
    w.i32(width * 2540 / 96);
    w.i32(height * 2540 / 96);
    w.u32(0x464D4520);
    w.u32(0x10000);
    // The two totals land at bytes 48 and 52, where ReadEmfRecords compares them with the data.
    const std::size_t nbytesat = w.b.size();
    w.u32(0);
    const std::size_t nrecat = w.b.size();
    w.u32(0);
    // Size of the handle table: the reserved index 0, the pen at 1 and the font at 2.
    w.u16(3);
    w.u16(0);
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.i32(1920);
    w.i32(1080);
    w.i32(508);
    w.i32(286);
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.i32(508000);
    w.i32(285750);
    end(h);
    simple(EMR_SETBKMODE, {1});
    // Without it ellipses would be filled with the default white brush and hide the picture.
    simple(EMR_SELECTOBJECT, {0x80000005}); // hollow brush
    if (picture && picture->width > 0 && picture->height > 0) {
        const std::size_t at = begin(EMR_STRETCHDIBITS);
        w.i32(0);
        w.i32(0);
        w.i32(width - 1);
        w.i32(height - 1);
        w.i32(0);
        w.i32(0);
        w.i32(0);
        w.i32(0);
        w.i32(picture->width);
        w.i32(picture->height);
        // Offsets from the start of the record: the fixed fields end at 80, the 40-byte bitmap
        // header follows and the pixels begin at 120, as PutDib writes both back to back.
        w.u32(80);
        w.u32(40);
        w.u32(120);
        w.u32(DibSize(*picture) - 40);
        w.u32(0);
        w.u32(0x00CC0020);
        w.i32(width);
        w.i32(height);
        PutDib(w, *picture);
        end(at);
    }
    for (const TMetRecord& r : overlay.records) {
        if (r.kind == TMetRecordKind::Text) {
            // Fonts use handle 2 and pens handle 1; deleting them after use frees the handle for
            // the next record.
            const std::size_t f = begin(EMR_EXTCREATEFONTINDIRECTW);
            w.u32(2);
            PutLogFont(w, r.font, true);
            end(f);
            simple(EMR_SELECTOBJECT, {2});
            simple(EMR_SETTEXTCOLOR, {ColorRef(r.font.color)});
            simple(EMR_SETTEXTALIGN, {0});
            if (r.fill) simple(25, {ColorRef(r.fillcolor)}); // background colour
            const auto text = Utf16Of(r.text);
            const qv::TextExtent e = Measure(r);
            const std::size_t t = begin(EMR_EXTTEXTOUTW);
            w.i32(r.x1);
            w.i32(r.y1);
            w.i32(r.x1 + e.cx);
            w.i32(r.y1 + e.cy);
            w.u32(1);
            w.f32(0);
            w.f32(0);
            w.i32(r.x1);
            w.i32(r.y1);
            w.u32(static_cast<std::uint32_t>(text.size()));
            w.u32(76);
            w.u32(r.fill ? 2 : 0);
            w.i32(r.x1);
            w.i32(r.y1);
            w.i32(r.x1 + e.cx);
            w.i32(r.y1 + e.cy);
            // Rounds the string up to 4 bytes so that the advances start aligned: 5 characters
            // take 10 bytes, padded to 12, and the advances begin at 88.
            const std::uint32_t strbytes = static_cast<std::uint32_t>((text.size() * 2 + 3) & ~std::size_t{3});
            w.u32(76 + strbytes);
            for (auto ch : text) w.u16(ch);
            w.pad4();
            // Spreads the measured width evenly and drops the remainder: 100 pixels over 7
            // characters give 14 each. Empty text must not reach the division.
            const std::uint32_t adv = text.empty() ? 0 : static_cast<std::uint32_t>(e.cx / static_cast<int>(text.size()));
            for (std::size_t i = 0; i < text.size(); ++i) w.u32(adv);
            end(t);
            simple(EMR_SELECTOBJECT, {0x8000000D}); // system font
            simple(EMR_DELETEOBJECT, {2});
            continue;
        }
        // Has to be skipped before the branches below, whose last else writes any remaining kind
        // as an arc.
        if (r.kind == TMetRecordKind::FillRect) continue;
        const std::size_t p = begin(EMR_CREATEPEN);
        w.u32(1);
        w.u32(PenStyleOf(r.pen));
        w.i32(static_cast<std::int32_t>(r.pen.width));
        w.i32(0);
        w.u32(ColorRef(r.pen.color));
        end(p);
        simple(EMR_SELECTOBJECT, {1});
        if (r.kind == TMetRecordKind::Line) {
            simple(EMR_MOVETOEX, {static_cast<std::uint32_t>(r.x1), static_cast<std::uint32_t>(r.y1)});
            simple(EMR_LINETO, {static_cast<std::uint32_t>(r.x2), static_cast<std::uint32_t>(r.y2)});
        } else if (r.kind == TMetRecordKind::Ellipse) {
            simple(EMR_ELLIPSE, {static_cast<std::uint32_t>(r.x1), static_cast<std::uint32_t>(r.y1), static_cast<std::uint32_t>(r.x2),
                                 static_cast<std::uint32_t>(r.y2)});
        } else {
            simple(EMR_ARC, {static_cast<std::uint32_t>(r.x1), static_cast<std::uint32_t>(r.y1), static_cast<std::uint32_t>(r.x2),
                             static_cast<std::uint32_t>(r.y2), static_cast<std::uint32_t>(r.x3), static_cast<std::uint32_t>(r.y3),
                             static_cast<std::uint32_t>(r.x4), static_cast<std::uint32_t>(r.y4)});
        }
        simple(EMR_SELECTOBJECT, {0x80000007}); // black pen
        simple(EMR_DELETEOBJECT, {1});
    }
    // No palette entries; the last value repeats the record's own size, 8 + 12 = 20 bytes.
    simple(EMR_EOF, {0, 16, 20});
    w.patch32(nbytesat, static_cast<std::uint32_t>(w.b.size()));
    w.patch32(nrecat, static_cast<std::uint32_t>(records));
    return std::move(w.b);
}

// Same course as EncodeEmf, but sizes count 16-bit words, coordinates are clamped to 16 bits and
// arguments go in reverse order, y before x.
std::vector<std::uint8_t> EncodeWmf(const TBitmap32* picture, const TMetafile& overlay, int width, int height) {
    using namespace metaoutimpl;
    Writer w;
    // Placeable header.
    w.u32(0x9AC6CDD7);
    w.u16(0);
    w.i16(0);
    w.i16(0);
    w.i16(width);
    w.i16(height);
    w.u16(96);
    w.u32(0);
    std::uint16_t sum = 0;
    // The checksum is the XOR of the ten 16-bit words written so far, so none of them may be
    // changed later.
    for (int i = 0; i < 20; i += 2) sum ^= static_cast<std::uint16_t>(w.b[i] | (w.b[i + 1] << 8));
    w.u16(sum);
    const std::size_t mh = w.b.size();
    w.u16(1);
    w.u16(9);
    w.u16(0x0300);
    w.u32(0);
    w.u16(2);
    w.u32(0);
    w.u16(0);
    std::uint32_t maxrec = 0;
    auto begin = [&](std::uint16_t func) {
        const std::size_t at = w.b.size();
        w.u32(0);
        w.u16(func);
        return at;
    };
    auto end = [&](std::size_t at) {
        if ((w.b.size() - at) % 2) w.u8(0);
        // Counts the 6-byte head too: a record with two arguments has 10 bytes, so 5 words.
        const std::uint32_t words = static_cast<std::uint32_t>((w.b.size() - at) / 2);
        w.patch32(at, words);
        maxrec = std::max(maxrec, words);
    };
    auto simple = [&](std::uint16_t func, std::initializer_list<int> args) {
        const std::size_t at = begin(func);
        for (int a : args) w.i16(a);
        end(at);
    };
    simple(0x020B, {0, 0});           // window origin
    simple(0x020C, {height, width});  // window extent
    simple(0x0102, {1});              // transparent background
    {
        // Created first to get slot 0. A WMF player puts each new object into the lowest free
        // slot, so the pens and fonts land in slot 1 only because each is deleted after use.
        const std::size_t at = begin(0x02FC); // hollow brush, object 0
        w.u16(1);
        w.u32(0);
        w.u16(0);
        end(at);
        simple(0x012D, {0});
    }
    if (picture && picture->width > 0 && picture->height > 0) {
        const std::size_t at = begin(0x0F43);
        w.u32(0x00CC0020);
        w.u16(0);
        w.i16(picture->height);
        w.i16(picture->width);
        w.i16(0);
        w.i16(0);
        w.i16(height);
        w.i16(width);
        w.i16(0);
        w.i16(0);
        PutDib(w, *picture);
        end(at);
    }
    for (const TMetRecord& r : overlay.records) {
        if (r.kind == TMetRecordKind::FillRect) continue;
        if (r.kind == TMetRecordKind::Text) {
            const std::size_t f = begin(0x02FB); // font, object 1
            PutLogFont(w, r.font, false);
            end(f);
            simple(0x012D, {1});
            {
                const std::size_t c = begin(0x0209);
                w.u32(ColorRef(r.font.color));
                end(c);
            }
            const std::size_t t = begin(0x0521);
            w.u16(static_cast<std::uint16_t>(r.text.size()));
            for (char ch : r.text) w.u8(static_cast<std::uint8_t>(ch));
            // The coordinates follow the text, so a text of odd length must be padded here; end
            // would pad too late.
            if (r.text.size() % 2) w.u8(0);
            w.i16(r.y1);
            w.i16(r.x1);
            end(t);
            simple(0x01F0, {1});
            continue;
        }
        const std::size_t p = begin(0x02FA); // pen, object 1
        w.u16(static_cast<std::uint16_t>(PenStyleOf(r.pen)));
        w.i16(static_cast<int>(r.pen.width));
        w.i16(0);
        w.u32(ColorRef(r.pen.color));
        end(p);
        simple(0x012D, {1});
        if (r.kind == TMetRecordKind::Line) {
            simple(0x0214, {r.y1, r.x1});
            simple(0x0213, {r.y2, r.x2});
        } else if (r.kind == TMetRecordKind::Ellipse) {
            simple(0x0418, {r.y2, r.x2, r.y1, r.x1});
        } else {
            simple(0x0817, {r.y4, r.x4, r.y3, r.x3, r.y2, r.x2, r.y1, r.x1});
        }
        simple(0x01F0, {1});
    }
    simple(0x0000, {});
    // Counts words from the standard header on; the 22-byte placeable header is left out.
    w.patch32(mh + 6, static_cast<std::uint32_t>((w.b.size() - mh) / 2));
    w.patch32(mh + 12, maxrec);
    return std::move(w.b);
}

namespace metaoutimpl {
// The bytes up to at + 3 must exist, which the callers check first. The top byte is widened before
// its shift so that it cannot overflow int.
std::uint32_t Get32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<std::uint32_t>(d[at + 3]) << 24);
}
} // namespace metaoutimpl

std::vector<TMetafileRecordInfo> ReadEmfRecords(const std::vector<std::uint8_t>& d) {
    using metaoutimpl::Get32;
    std::vector<TMetafileRecordInfo> out;
    if (d.size() < 88 || Get32(d, 0) != EMR_HEADER || Get32(d, 40) != 0x464D4520) return {};
    std::size_t at = 0;
    while (at + 8 <= d.size()) {
        const TMetafileRecordInfo r{Get32(d, at), Get32(d, at + 4)};
        // A size under 8 could not even hold the record's head; one bad record rejects the whole
        // data.
        if (r.size < 8 || r.size % 4 || at + r.size > d.size()) return {};
        out.push_back(r);
        at += r.size;
        if (r.type == EMR_EOF) break;
    }
    // The header's byte total must equal the length of the data, and its record total the records
    // walked, the end record included.
    if (out.empty() || out.back().type != EMR_EOF || Get32(d, 48) != d.size() || Get32(d, 52) != out.size()) return {};
    return out;
}

std::vector<TMetafileRecordInfo> ReadWmfRecords(const std::vector<std::uint8_t>& d) {
    using metaoutimpl::Get32;
    std::vector<TMetafileRecordInfo> out;
    if (d.size() < 40 || Get32(d, 0) != 0x9AC6CDD7) return {};
    std::size_t at = 22 + 18;
    while (at + 6 <= d.size()) {
        const std::uint32_t words = Get32(d, at);
        // Unlike in the EMF list, the size is in 16-bit words here.
        const TMetafileRecordInfo r{static_cast<std::uint32_t>(d[at + 4] | (d[at + 5] << 8)), words};
        if (words < 3 || at + words * 2 > d.size()) return {};
        out.push_back(r);
        at += words * 2;
        if (r.type == 0) break;
    }
    if (out.empty() || out.back().type != 0) return {};
    return out;
}
