#include "foundation/caption_data.h"

#include <cmath>
#include <cstring>

TCaptionData::TCaptionData() {
    ffont.name = "Courier new";
    ffont.SetSize(12);
    ffont.bold = true;
    ffont.color = 0;
    // The blue material of labels.
    fsurf.ambient = fsurf.diffuse = {0.1, 0, 0.8};
    fsurf.specular = {1, 1, 1};
    fsurf.shininess = 10;
}

void TCaptionData::AssignPropsOnly(const TCaptionData& o) {
    ffont = o.ffont;
    flinepen = o.flinepen;
    fsurf = o.fsurf;
    fwithlineto = o.fwithlineto;
    fOnAtom = o.fOnAtom;
    fstyle3d = o.fstyle3d;
    fSizeKoef = o.fSizeKoef;
    fpropsize = o.fpropsize;
    FSmallDigits = o.FSmallDigits;
    FFilledBackground = o.FFilledBackground;
}

void TCaptionData::Assign(const TCaptionData& o) {
    AssignPropsOnly(o);
    ftext = o.ftext;
}

bool TCaptionData::StyleEqual(const TCaptionData& o) const {
    return ffont.height == o.ffont.height && ffont.color == o.ffont.color && ffont.name == o.ffont.name &&
           ffont.StyleBits() == o.ffont.StyleBits() && flinepen.style == o.flinepen.style && flinepen.color == o.flinepen.color &&
           flinepen.width == o.flinepen.width && fwithlineto == o.fwithlineto && fOnAtom == o.fOnAtom && fstyle3d == o.fstyle3d &&
           fpropsize == o.fpropsize && FSmallDigits == o.FSmallDigits && FFilledBackground == o.FFilledBackground &&
           std::fabs(fSizeKoef - o.fSizeKoef) <= 1e-10;
}

bool SameStyle(const TCaptionData& a, const TCaptionData& b) {
    return a.fSizeKoef == b.fSizeKoef && a.fwithlineto == b.fwithlineto && a.fOnAtom == b.fOnAtom && a.fstyle3d == b.fstyle3d &&
           a.fpropsize == b.fpropsize && a.FSmallDigits == b.FSmallDigits && a.FFilledBackground == b.FFilledBackground &&
           a.flinepen == b.flinepen && a.fsurf == b.fsurf && a.ffont == b.ffont;
}

namespace captiondata_detail {
template <class T>
void Put(std::string& out, T v) {
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.append(b, sizeof(T));
}
template <class T>
bool Get(const std::string& in, std::size_t& pos, T& v) {
    if (pos + sizeof(T) > in.size()) return false;
    std::memcpy(&v, in.data() + pos, sizeof(T));
    pos += sizeof(T);
    return true;
}
void PutUtf16(std::string& out, const std::string& s) {
    // Names are Latin-1 or ASCII; each byte becomes one UTF-16 code unit.
    Put<std::int32_t>(out, static_cast<std::int32_t>(s.size()));
    for (unsigned char c : s) Put<std::uint16_t>(out, c);
}
bool GetUtf16(const std::string& in, std::size_t& pos, std::string& s) {
    std::int32_t n;
    if (!Get(in, pos, n) || n < 0 || static_cast<std::size_t>(n) * 2 > in.size() - pos) return false;
    s.clear();
    for (int i = 0; i < n; ++i) {
        std::uint16_t u = 0;
        Get(in, pos, u);
        s.push_back(u < 256 ? static_cast<char>(u) : '?');
    }
    return true;
}
} // namespace captiondata_detail

void TCaptionData::WriteStyleToStream(std::string& out) const {
    using namespace captiondata_detail;
    Put<std::int64_t>(out, ffont.pixelsPerInch);
    Put<std::uint8_t>(out, ffont.charset);
    Put<std::int32_t>(out, ffont.color);
    Put<std::int64_t>(out, ffont.height);
    PutUtf16(out, ffont.name);
    Put<std::uint8_t>(out, ffont.pitch);
    Put<std::int64_t>(out, ffont.size);
    Put<std::uint8_t>(out, ffont.StyleBits());
    Put<std::int32_t>(out, flinepen.color);
    Put<std::uint8_t>(out, flinepen.mode);
    Put<std::uint8_t>(out, static_cast<std::uint8_t>(flinepen.style));
    Put<std::int64_t>(out, flinepen.width);
    std::uint8_t raw[MaterialRawSize];
    SurfaceToRaw(fsurf, raw);
    out.append(reinterpret_cast<const char*>(raw), MaterialRawSize);
    Put<std::uint8_t>(out, fwithlineto);
    Put<std::uint8_t>(out, fOnAtom);
    Put<std::uint8_t>(out, fstyle3d);
    Put<double>(out, fSizeKoef);
    Put<std::uint8_t>(out, fpropsize);
    Put<std::uint8_t>(out, FSmallDigits);
    Put<std::uint8_t>(out, FFilledBackground);
}

bool TCaptionData::ReadStyleFromStream(const std::string& in, std::size_t& pos) {
    using namespace captiondata_detail;
    std::uint8_t b8 = 0, style = 0;
    bool ok = Get(in, pos, ffont.pixelsPerInch) && Get(in, pos, ffont.charset) && Get(in, pos, ffont.color) &&
              Get(in, pos, ffont.height) && GetUtf16(in, pos, ffont.name) && Get(in, pos, ffont.pitch) &&
              Get(in, pos, ffont.size) && Get(in, pos, style);
    if (!ok) return false;
    ffont.SetStyleBits(style);
    ok = Get(in, pos, flinepen.color) && Get(in, pos, flinepen.mode) && Get(in, pos, b8);
    if (!ok) return false;
    flinepen.style = static_cast<qv::PenStyle>(b8 <= 6 ? b8 : 0);
    if (!Get(in, pos, flinepen.width) || pos + MaterialRawSize > in.size()) return false;
    fsurf = SurfaceFromRaw(reinterpret_cast<const std::uint8_t*>(in.data() + pos));
    pos += MaterialRawSize;
    auto getb = [&](bool& v) {
        std::uint8_t x;
        if (!Get(in, pos, x)) return false;
        v = x != 0;
        return true;
    };
    return getb(fwithlineto) && getb(fOnAtom) && getb(fstyle3d) && Get(in, pos, fSizeKoef) && getb(fpropsize) &&
           getb(FSmallDigits) && getb(FFilledBackground);
}
