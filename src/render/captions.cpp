/*
 * Rasterises a label in large letters and turns the bitmap into bands of text and background
 * intervals laid over a sphere or cylinder. Data goes from GetBitmapFromCaption to
 * ObtainFromBitmap, and GetOnSphere or GetOnCylinder then rewrites farr in place from pixels to
 * surface coordinates. Lookups through boolvalue and TsurfMap::surface read that table, so it has
 * to be built first. The string functions stand apart and sort a label's characters into digits,
 * signs and the rest.
 */
#include "render/captions.h"

#include <cmath>
#include <cstring>
#include <numbers>

int DetermineSepChar(char c) {
    if (c >= '0' && c <= '9') return scdigit;
    if (c == '-' || c == '+') return scsign;
    return scnormal;
}

// Wants at least one ordinary character, then at least one digit or sign, and nothing ordinary
// after that: "CH3" gives true, while "H2O", "12" and an empty string give false.
bool StringHasSomeDigChars(const std::string& s) {
    bool ordinary = false, dig = false;
    for (char c : s) {
        if (DetermineSepChar(c) == scnormal) {
            if (dig) return false;
            ordinary = true;
        } else {
            dig = true;
        }
    }
    return ordinary && dig;
}

bool StringHasAnyDigCharsAnyway(const std::string& s) {
    for (char c : s)
        if (c >= '0' && c <= '9') return true;
    return false;
}

// Cuts the string into the longest runs of one kind, so "Ca2+" gives "Ca", "2" and "+". Joining
// the parts restores the input; an empty string gives an empty vector.
std::vector<std::string> GetSepStrings(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        const int kind = DetermineSepChar(s[i]);
        std::size_t j = i + 1;
        while (j < s.size() && DetermineSepChar(s[j]) == kind) ++j;
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

TPoint CaptionSize(const TCaptionData& caption, qv::Canvas& canvas) { return TextSizeOnAnyCanvas(caption.ftext, caption.ffont, canvas); }

void DrawCaptionOnCanvas(const TCaptionData& caption, qv::Canvas& canvas, TPoint begpos) {
    canvas.SetFont(caption.ffont);
    canvas.DrawText(begpos.x, begpos.y, caption.ftext, false, 0);
}

TBitmap32 GetBitmapFromCaption(const TCaptionData& caption) {
    TCaptionData big;
    // The height is changed on a copy, so the caller's caption keeps its own font size.
    big.Assign(caption);
    big.ffont.SetHeight(80);
    auto canvas = qv::CreateCanvas();
    const TPoint sz = CaptionSize(big, *canvas);
    TBitmap32 bmp;
    bmp.SetSize(std::max(1, sz.x), std::max(1, sz.y));
    // ObtainFromBitmap finds text by exact colour match, so the background has to differ from the
    // font colour: white for colour 0, black otherwise.
    const IntColor back = (caption.ffont.color == 0) ? 0xFFFFFF : 0;
    std::fill(bmp.pixels.begin(), bmp.pixels.end(), back);
    canvas->Attach(bmp.pixels.data(), bmp.width, bmp.height);
    DrawCaptionOnCanvas(big, *canvas, TPoint{0, 0});
    canvas->Attach(nullptr, 0, 0);
    return bmp;
}

// fsurf is a stored result, so this has to run again after the font colour changes.
void UpdateSurfaceByFont(TCaptionData& caption) { caption.fsurf = CaptionSurface(TColorToInt(caption.ffont.color)); }

// Each bitmap row gives two lines with equal edges, at q - 0.5 and q + 0.5, which bound one band.
// Intervals between edges alternate between text and background, starting with firsttrue. The span
// is centred: W = 100 with actualwidth = 40 covers 30 to 70.
void TFloatArr::ObtainFromBitmap(const TBitmap32& bitmap, double actualwidth, IntColor textcolor) {
    const int W = bitmap.width, H = bitmap.height;
    const double fbegx = W / 2.0 - actualwidth / 2, flastx = actualwidth / 2 + W / 2.0;
    const int begx = static_cast<int>(std::nearbyint(fbegx)), lastx = static_cast<int>(std::nearbyint(flastx));
    farr.assign(static_cast<std::size_t>(2 * H), TFloatLine{});
    textcolor &= 0xFFFFFF;
    auto istext = [&](int col, int scan) {
        // The span can reach column W or beyond the bitmap; whatever lies outside counts as
        // background.
        if (col < 0 || col >= W || scan < 0 || scan >= H) return false;
        return (bitmap.ScanLine(scan)[col] & 0xFFFFFF) == textcolor;
    };
    for (int q = 0; q < H; ++q) {
        const int scan = H - 1 - q;
        std::vector<float> edges{static_cast<float>(fbegx)};
        const bool first = istext(begx, scan);
        bool prev = first;
        for (int w = begx + 1; w <= lastx; ++w) {
            const bool cur = istext(w, scan);
            if (cur != prev) edges.push_back(static_cast<float>(w - 0.5));
            prev = cur;
        }
        edges.push_back(static_cast<float>(flastx));
        farr[2 * q] = TFloatLine{q - 0.5, first, edges};
        farr[2 * q + 1] = TFloatLine{q + 0.5, first, std::move(edges)};
    }
}

void TFloatArr::GetOnSphere(const TBitmap32& bitmap, double sizekoef, IntColor textcolor) {
    const double W = bitmap.width, H = bitmap.height;
    ObtainFromBitmap(bitmap, W, textcolor);
    // The radius in pixels makes the longer side fill sizekoef of a half turn. With W = 200 as the
    // longer side and sizekoef = 1 it is about 63.7, so 100 pixels from the centre is a quarter
    // turn.
    const double rad = std::max(H / sizekoef / std::numbers::pi, W / sizekoef / std::numbers::pi);
    const double centy = (H - 1) / 2, centx = (W - 1) / 2;
    for (auto& line : farr) {
        const double a = (line.y - centy) / rad;
        line.y = std::sin(a);
        for (float& e : line.edges) e = static_cast<float>(std::cos(a) * std::sin((e - centx) / rad));
    }
}

void TFloatArr::GetOnCylinder(const TBitmap32& bitmap, double sizekoef, double cyllength, double cylrad, IntColor textcolor) {
    const double W = bitmap.width, H = bitmap.height;
    // The radius must suit both the height around the cylinder and the width along it, so the
    // larger wins. H = 80, W = 200, sizekoef = 0.5, cyllength = 4 and cylrad = 1 give 50.9 and
    // 100, hence L = 400 and text from about 0.25 to 0.75 of the length.
    const double a = H / sizekoef / std::numbers::pi, b = W / sizekoef * cylrad / Safe(cyllength);
    const double rad = std::max(a, b);
    const double L = rad * cyllength / Safe(cylrad);
    ObtainFromBitmap(bitmap, std::min(W, L), textcolor);
    const double centy = (H - 1) / 2, begx = (W - 1) / 2 - L / 2;
    for (auto& line : farr) {
        line.y = std::sin((line.y - centy) / rad);
        for (float& e : line.edges) e = static_cast<float>((e - begx) / Safe(L));
    }
}

void TFloatArr::GetOnSphereFromCaption(const TCaptionData& caption, double sizekoef) {
    GetOnSphere(GetBitmapFromCaption(caption), sizekoef, TColorToInt(caption.ffont.color));
}

void TFloatArr::GetOnCylinderFromCaption(const TCaptionData& caption, double sizekoef, double cyllength, double cylrad) {
    GetOnCylinder(GetBitmapFromCaption(caption), sizekoef, cyllength, cylrad, TColorToInt(caption.ffont.color));
}

// Finds the band around y, interpolates its edges at that height and looks for the interval
// holding x. Even intervals have the state of firsttrue, odd ones the opposite. When the result is
// false, istext is left as it was.
bool TFloatArr::boolvalue(double x, double y, bool& istext) const {
    const int n = static_cast<int>(farr.size());
    if (n < 2 || y < farr.front().y || y > farr.back().y) return false;
    int g = 0;
    const int pairs = n / 2;
    for (; g < pairs; ++g)
        if (farr[2 * g].y < y && y < farr[2 * g + 1].y) break;
    if (g >= pairs) g = pairs - 1;
    const TFloatLine& lo = farr[2 * g];
    const TFloatLine& up = farr[2 * g + 1];
    const double t = (y - lo.y) / Safe(up.y - lo.y);
    const std::size_t cnt = std::min(lo.edges.size(), up.edges.size());
    for (std::size_t i = 0; i + 1 < cnt; ++i) {
        const double e0 = (1 - t) * lo.edges[i] + t * up.edges[i];
        const double e1 = (1 - t) * lo.edges[i + 1] + t * up.edges[i + 1];
        if (e0 < x && x < e1) {
            istext = (i % 2 == 0) ? lo.firsttrue : !lo.firsttrue;
            return true;
        }
    }
    return false;
}

TsurfMap::TsurfMap() { surf = RandomSurface(); }

TsurfMap TsurfMap::CreateOnSphereFromCaption(const TCaptionData& caption) {
    TsurfMap m;
    m.GetOnSphereFromCaption(caption, caption.fSizeKoef);
    // Replaces the random material set by the constructor; caption.fsurf therefore has to be up to
    // date beforehand.
    m.surf = caption.fsurf;
    return m;
}

// On the label's background the result is still true but material stays unchanged, so the caller's
// own material shows there.
bool TsurfMap::surface(double x, double y, tSurface& material) const {
    bool istext = false;
    if (!boolvalue(x, y, istext)) return false;
    if (istext) material = surf;
    return true;
}

void TsurfMap::SetRandomSurfaces() {
    surf = RandomSurface();
    surf.ambient = BlackColor();
    surf.diffuse = MultColor(surf.diffuse, 3);
    surf.specular = MultColor(surf.specular, 3);
}
