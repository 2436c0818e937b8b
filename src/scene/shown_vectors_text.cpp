// The plain-text form of vectors, planes and labels: one object per line, as drawn.
#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/simple_helpers.h"
#include "scene/scene.h"
#include "scene/shown_vectors.h"

#include <cctype>
#include <cstdio>
#include <sstream>

namespace vectorstextimpl {

std::string ExampleArrowLine(const char* from, const char* to) {
    return std::string("Vector   ") + from + "   " + to +
           "   Single   \"\"   Width  0.036   PLength  0.120   PWidth 0.096"
           "   CAmbR  1.000   CAmbG  0.502   CAmbB  0.000   CDiffR  1.000   CDiffG  0.502   CDiffB  0.000"
           "   CSpecR  0.200   CSpecG  0.200   CSpecB  0.200   CShin  2.732   Solid   LPos   1.2   LHeight   0.5";
}

std::string G(double v) { return FloatToStr(v); }

std::string F3(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

std::string Material(const tSurface& m) {
    const std::pair<const char*, double> items[] = {
        {"CAmbR", m.ambient.red},   {"CAmbG", m.ambient.green},   {"CAmbB", m.ambient.blue},   {"CDiffR", m.diffuse.red},
        {"CDiffG", m.diffuse.green}, {"CDiffB", m.diffuse.blue}, {"CSpecR", m.specular.red}, {"CSpecG", m.specular.green},
        {"CSpecB", m.specular.blue}, {"CShin", m.shininess}};
    std::string s;
    for (const auto& [k, v] : items) s += std::string("   ") + k + "   " + F3(v);
    return s;
}

std::string Point(const TVect& p) { return G(p.x) + "   " + G(p.y) + "   " + G(p.z); }

// Tokens split at characters of code 32 and below; a text in double quotes is one token with
// its quotes (so captions of several words survive a round trip).
std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> res;
    std::size_t i = 0;
    while (i < line.size()) {
        if (static_cast<unsigned char>(line[i]) <= ' ') {
            ++i;
            continue;
        }
        std::size_t e = i;
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            e = close == std::string::npos ? line.size() : close + 1;
        }
        while (e < line.size() && static_cast<unsigned char>(line[e]) > ' ') ++e;
        res.push_back(line.substr(i, e - i));
        i = e;
    }
    return res;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Unquote(std::string s) {
    if (!s.empty() && s.front() == '"') s.erase(0, 1);
    if (!s.empty() && s.back() == '"') s.pop_back();
    return s;
}

double Num(const std::vector<std::string>& t, std::size_t i) {
    if (i >= t.size()) throw EQuorvantaError("List index out of bounds (" + std::to_string(i) + ")");
    return StrToFloat(t[i]);
}

TVect Vect(const std::vector<std::string>& t, std::size_t i) { return {Num(t, i), Num(t, i + 1), Num(t, i + 2)}; }

// The key words at tokens first, first+step, ...
template <class Keys>
void CheckKeys(const std::vector<std::string>& lower, std::size_t first, const Keys& keys, std::size_t step) {
    std::size_t i = first;
    for (const auto& key : keys) {
        if (lower[i] != key) throw EQuorvantaError("Incorrect substring in line");
        i += step;
    }
}

// Ten material values at tokens first+1, first+3, ...
tSurface ReadMaterial(const std::vector<std::string>& t, std::size_t first) {
    tSurface m;
    double v[10];
    for (int k = 0; k < 10; ++k) v[k] = Num(t, first + 1 + 2 * k);
    m.ambient = {v[0], v[1], v[2]};
    m.diffuse = {v[3], v[4], v[5]};
    m.specular = {v[6], v[7], v[8]};
    m.shininess = v[9];
    return m;
}

// Character tables, not pointers: constant data that needs no relocation.
constexpr char MaterialKeys[10][7] = {"cambr", "cambg", "cambb", "cdiffr", "cdiffg",
                                      "cdiffb", "cspecr", "cspecg", "cspecb", "cshin"};
constexpr char VectorWidthKeys[3][8] = {"width", "plength", "pwidth"};

} // namespace vectorstextimpl

void TShownVectors::AddFromVectors(TPicture& pic, std::vector<std::string>& lines) const {
    using namespace vectorstextimpl;
    for (int i = 0; i < FVectorsCount; ++i) {
        const TShownVector& v = Vector(i);
        TVect S, E;
        double cwid = 0, pwid = 0, plen = 0;
        GetVectorCoordsAndWidths(pic, i, S, E, cwid, pwid, plen);
        const tSurface m = GetVectorSurface(pic, i);
        const char* heads = v.endtype == vetNoArrows ? "NoArrow" : v.endtype == vetBothArrows ? "Double" : "Single";
        std::string s = "Vector   " + Point(S) + "   " + Point(E) + "   " + heads + "   \"" + v.caption + "\"";
        s += "   Width  " + F3(cwid) + "   PLength  " + F3(plen) + "   PWidth " + F3(pwid);
        s += Material(m);
        s += std::string("   ") + (m.transparent ? "Transparent" : "Solid");
        s += "   LPos   " + G(v.captionpos) + "   LHeight   " + G(v.captionrad);
        lines.push_back(s);
    }
    for (int i = 0; i < FPlanesCount; ++i) {
        const TShownPlane& p = Plane(i);
        std::string s = "Plane      " + Point(p.pos1) + "   " + Point(p.pos2) + "   " + Point(p.pos3) + "   " + Point(p.pos4);
        if (!p.StandardStyle) s += std::string("    ") + (p.surf.transparent ? "Transp" : "Solid") + Material(p.surf);
        lines.push_back(s);
    }
    for (int i = 0; i < FLabelsCount; ++i) {
        const TShownLabel& l = Label(i);
        lines.push_back("Label      " + Point(l.pos) + "   " + G(l.rad) + "   \"" + l.text + "\"");
    }
}

std::vector<std::string> ShownVectorsText(TPicture& pic, const TScene& scene) {
    std::vector<std::string> lines;
    scene.ConstantShownVectors.AddFromVectors(pic, lines);
    scene.ShownVectors.AddFromVectors(pic, lines);
    return lines;
}


void TShownVectors::UpdateFromText(TPicture& pic, const std::vector<std::string>& lines) {
    using namespace vectorstextimpl;
    Clear();
    for (std::string line : lines) {
        const std::size_t comment = line.find("//");
        if (comment != std::string::npos) line.erase(comment);
        const std::vector<std::string> t = Tokens(line);
        if (t.empty()) continue;
        std::vector<std::string> lower;
        for (const auto& w : t) lower.push_back(Lower(w));
        const char kind = lower[0][0];
        if (kind == 'l') {
            if (t.size() < 6) throw EQuorvantaError("List index out of bounds (5)");
            AddLabel(Vect(t, 1), Num(t, 4), 0.5, Unquote(t[5]));
        } else if (kind == 'p') {
            const TVect p1 = Vect(t, 1), p2 = Vect(t, 4), p3 = Vect(t, 7), p4 = Vect(t, 10);
            if (t.size() == 34) {
                CheckKeys(lower, 14, MaterialKeys, 2);
                tSurface m = ReadMaterial(t, 14);
                m.transparent = lower[13].empty() || lower[13][0] != 's';
                AddCustomNonStPlane(p1, p2, p3, p4, m);
            } else {
                AddCustomNonStPlane(pic, p1, p2, p3, p4);
            }
        } else if (kind == 'v') {
            if (t.size() < 7) continue;
            const TVect S = Vect(t, 1), E = Vect(t, 4);
            if (t.size() == 40) {
                TVectEndType end = vetOneArrow;
                if (lower[7][0] == 'n') end = vetNoArrows;
                else if (lower[7][0] == 'd') end = vetBothArrows;
                CheckKeys(lower, 9, VectorWidthKeys, 2);
                CheckKeys(lower, 15, MaterialKeys, 2);
                if (lower[36] != "lpos" || lower[38] != "lheight") throw EQuorvantaError("Incorrect substring in line");
                tSurface m = ReadMaterial(t, 15);
                m.transparent = !lower[35].empty() && lower[35][0] == 't';
                // The stored vector is drawn through the custom style's length: keep the drawn ends.
                const double len = DrawScheme(pic).VectsStyle[vtcustom].Length;
                const TVect stored = std::abs(len) > 1e-12 ? SumVects(S, MultVect(SubstrVects(E, S), 1 / len)) : E;
                AddCustomVector(pic, S, stored, end, Num(t, 10), Num(t, 12), Num(t, 14), m);
                TShownVector& v = Vector(FVectorsCount - 1);
                v.caption = Unquote(t[8]);
                v.captionpos = Num(t, 37);
                v.captionrad = Num(t, 39);
            } else {
                AddStandCustomVector(pic, S, E);
            }
        }
    }
}

std::string ShownObjectsExampleText() {
    const char* p1 = "0.375694278124729   -1.09058562660018   1.24547987839959E-5";
    const char* p2 = "-2.37915765477098   -1.46708306959339   -2.14801790309138E-5";
    const char* p3 = "-2.00436217213414   1.26183741306217   -1.85327436573249E-5";
    const char* p4 = "0.750489760766566   1.63833485605538   1.54022341575848E-5";
    std::string s;
    s += vectorstextimpl::ExampleArrowLine(p1, p2) + "\n";
    s += vectorstextimpl::ExampleArrowLine(p2, p3) + "\n";
    s += vectorstextimpl::ExampleArrowLine(p3, p4) + "\n";
    s += vectorstextimpl::ExampleArrowLine(p4, p1) + "\n";
    s += vectorstextimpl::ExampleArrowLine("-0.814233946003287   0.0856233976759946   0",
                                           "-0.814233946003287   0.0856233976759946   1.5") +
         "\n";
    s += "Plane      -3   -2.5   -0.5   1.5   -2.5   -0.5   1.5   2.5   -0.5   -3   2.5   -0.5    Transp"
         "   CAmbR  0.800   CAmbG  1.000   CAmbB  0.600   CDiffR  0.000   CDiffG  0.000   CDiffB  0.000"
         "   CSpecR  0.000   CSpecG  0.000   CSpecB  0.000   CShin  0.000\n";
    s += "Label      -0.480916007   0.012218705   1.236905624   0.2   \"Text\"";
    return s;
}
