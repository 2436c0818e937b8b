/*
 * Turns the text form of a display scheme into a TScheme. ReadLines splits each line into tokens
 * and acts on the first one, following includes through the caller's reader function. Plain
 * settings go straight into the scheme, while colours, material and radii that depend on one
 * another are gathered in a TState. Finish then works out the atom and bond surfaces and the radii
 * from that state, so it must run once after the last line. Any mistake throws an EQuorvantaError,
 * from a line's own checks with the source name and line number in front.
 */
#include "scene/scheme_source.h"

#include "foundation/simple_helpers.h"
#include "molecule/chem_data.h"
#include "scene/builtin_scheme_sources.h"

#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <sstream>

namespace schemesource {

// One element's row of the palette. The radii are kept as listed; scaling waits for Finish, since
// the radii rule may come later in the text.
struct TPaletteEntry {
    IntColor color = 0;
    double covrad = 0, vdwrad = 0;
};

// The defaults serve in two places: for atoms and bonds until a material line replaces them, and
// for vector colours, which take a fresh rule each time.
struct TMaterialRule {
    double ka = 0.75, kd = 0.45, ks = 0.55, shininess = 10;
};

// What the lines have said so far about values that hang together. It is shared by a source and
// all its includes, so a later line overrides an earlier one whichever text it stands in.
struct TState {
    std::array<TPaletteEntry, SchemeElementsCount> palette{};
    bool haspalette = false;
    // When set, takes the place of every element's palette colour; the palette itself is still
    // required for Finish to run.
    std::optional<IntColor> allcolor;
    TMaterialRule material;
    std::string radiirule = "fixed";
    // A factor on the palette radius under the covalent and vdw rules, but the radius itself under
    // fixed.
    double radiik = 0.3;
    // Radii given for single elements, used unscaled and ahead of the rule.
    std::array<std::optional<double>, SchemeElementsCount> radius{};
    bool hideframe = false;
    std::array<IntColor, SchemeBondTypesCount> bondcolor{};
};

class TSourceError {
public:
    std::string where;
    [[noreturn]] void Raise(const std::string& what) const { throw EQuorvantaError(where + ": " + what); }
};

// Splits a line at blanks; quotes keep blanks inside one token and may hold an empty one. A #
// opens a comment only where a token would start, so in "a#b # note" the single token is a#b.
std::vector<std::string> Tokens(const std::string& line, const TSourceError& err) {
    std::vector<std::string> res;
    std::size_t i = 0;
    while (i < line.size()) {
        const unsigned char c = line[i];
        if (c == '#') break;
        if (c <= ' ') {
            ++i;
            continue;
        }
        if (c == '"') {
            const std::size_t e = line.find('"', i + 1);
            // Raise never returns, so past this line e is a real position.
            if (e == std::string::npos) err.Raise("unclosed quote");
            res.push_back(line.substr(i + 1, e - i - 1));
            i = e + 1;
            continue;
        }
        std::size_t e = i;
        while (e < line.size() && static_cast<unsigned char>(line[e]) > ' ') ++e;
        res.push_back(line.substr(i, e - i));
        i = e;
    }
    return res;
}

// The token has to be a number to its last character: 1.5 passes, 1.5x does not. The classic
// locale keeps the dot as decimal sign whatever locale the program runs in.
double Num(const std::string& s, const TSourceError& err) {
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    double v = 0;
    if (!(in >> v) || !in.eof()) err.Raise("not a number: " + s);
    return v;
}

bool OnOff(const std::string& s, const TSourceError& err) {
    if (s == "on") return true;
    if (s == "off") return false;
    err.Raise("expected on or off: " + s);
}

// Goes through Num and then refuses fractions and anything outside 0 to 255, so that the shifts in
// Rgb cannot spill from one channel into the next.
int Byte(const std::string& s, const TSourceError& err) {
    const double v = Num(s, err);
    if (v < 0 || v > 255 || v != std::floor(v)) err.Raise("not a colour channel: " + s);
    return static_cast<int>(v);
}

// Colour from three tokens starting at i, as IntColor (red in bits 16-23).
IntColor Rgb(const std::vector<std::string>& t, std::size_t i, const TSourceError& err) {
    if (t.size() < i + 3) err.Raise("a colour needs three values");
    // The values 255 128 0 give 0xFF8000.
    return static_cast<IntColor>((Byte(t[i], err) << 16) | (Byte(t[i + 1], err) << 8) | Byte(t[i + 2], err));
}

TColor RgbT(const std::vector<std::string>& t, std::size_t i, const TSourceError& err) {
    return IntToTColor(Rgb(t, i, err));
}

qv::PenStyle PenStyleOf(const std::string& s, const TSourceError& err) {
    // The position in this list is cast to qv::PenStyle, so the order has to follow that
    // enumeration.
    static const char* const names[] = {"solid", "dash", "dot", "dashdot", "dashdotdot", "clear"};
    for (int i = 0; i < 6; ++i)
        if (s == names[i]) return static_cast<qv::PenStyle>(i);
    err.Raise("unknown pen style: " + s);
}

// red green blue width style, starting at i.
TPen PenOf(const std::vector<std::string>& t, std::size_t i, const TSourceError& err) {
    // Callers pass the index just past their keyword, and all five tokens have to be there; none
    // of them has a default.
    if (t.size() < i + 5) err.Raise("a pen needs red, green, blue, width and style");
    TPen p;
    p.color = RgbT(t, i, err);
    // A fraction is cut off: 1.9 becomes 1.
    p.width = static_cast<std::int64_t>(Num(t[i + 3], err));
    p.style = PenStyleOf(t[i + 4], err);
    return p;
}

// "name" size [bold] [italic]
TFont FontOf(const std::vector<std::string>& t, std::size_t i, const TSourceError& err) {
    if (t.size() < i + 2) err.Raise("a font needs a name and a size");
    TFont f;
    f.name = t[i];
    f.SetSize(static_cast<std::int64_t>(Num(t[i + 1], err)));
    // Every token left on the line is taken as a style word, so a font has to be the last thing on
    // its line.
    for (std::size_t k = i + 2; k < t.size(); ++k) {
        if (t[k] == "bold") f.bold = true;
        else if (t[k] == "italic") f.italic = true;
        else err.Raise("unknown font style: " + t[k]);
    }
    return f;
}

// The first two factors scale the given colour, while the third makes a grey that does not depend
// on it. The fourth is passed on as it stands.
tSurface MaterialOf(IntColor c, const TMaterialRule& m) {
    const fColor f = IntColorToF(c);
    return Surface(MultColor(f, m.ka), MultColor(f, m.kd), GrayColor(m.ks), m.shininess);
}

// Matches with regard to case and returns the index used for bondsinfo, so the order of the names
// has to follow that array.
int BondTypeOf(const std::string& s, const TSourceError& err) {
    static const char* const names[] = {"Single", "Aromatic", "Double", "Triple", "H-bond"};
    for (int i = 0; i < SchemeBondTypesCount; ++i)
        if (s == names[i]) return i;
    err.Raise("unknown bond type: " + s);
}

int ElementOf(const std::string& s, const TSourceError& err) {
    // Symbols must match exactly; only from index 104 on is the comparison that ignores case
    // accepted as well.
    for (int i = 0; i < SchemeElementsCount; ++i)
        if (atomstypenames[i] == s || (i >= 104 && ElementSymbolMatchesNoCase(s, i))) return i;
    err.Raise("unknown element: " + s);
}

int VectTypeOf(const std::string& s, const TSourceError& err) {
    // The index found picks the entry of VectsStyle, so the names stand in that array's order.
    static const char* const names[] = {"displ", "force", "dipole", "axes", "symaxes", "crystaxes", "crystcell", "custom"};
    for (int i = 0; i < VectTypesCount; ++i)
        if (s == names[i]) return i;
    err.Raise("unknown vector kind: " + s);
}

// Fills the whole table or throws. The flag that Finish asks for is set only at the very end,
// after the count was checked.
void ReadPalette(const std::string& text, const std::string& sourcename, TState& st) {
    std::istringstream in(text);
    std::string line;
    int linenum = 0, count = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so that messages give the line as an editor
        // shows it.
        ++linenum;
        const TSourceError err{sourcename + ":" + std::to_string(linenum)};
        const auto t = Tokens(line, err);
        if (t.empty()) continue;
        if (t.size() != 6) err.Raise("a palette line is a symbol, three colour values and two radii");
        const int el = ElementOf(t[0], err);
        // The row number must equal the element's index. That one test catches gaps, swaps and
        // repeats: if the row for index 5 is missing, the next one arrives with el 6 while count
        // is 5.
        if (el != count) err.Raise("elements must come in order");
        st.palette[el] = {Rgb(t, 1, err), Num(t[4], err), Num(t[5], err)};
        ++count;
    }
    if (count != SchemeElementsCount) throw EQuorvantaError(sourcename + ": the palette must list all 106 elements");
    st.haspalette = true;
}

// Vector line: kind, then pairs of key and values.
void ReadVector(const std::vector<std::string>& t, const TSourceError& err, TScheme& s) {
    if (t.size() < 2) err.Raise("a vector line needs a kind");
    // A reference into the scheme, so keys the line leaves out keep the value they had.
    TVectorStyle& v = s.VectsStyle[VectTypeOf(t[1], err)];
    // The loop has no step of its own: each branch moves i past its key and values, as 3 tokens
    // for length and 4 for color.
    for (std::size_t i = 2; i < t.size();) {
        const std::string& k = t[i];
        auto need = [&](std::size_t n) {
            // i + n is the index of the last value wanted. For "vector force length 2 relative"
            // the key is at 2 and n is 2, so token 4 must exist, and with five tokens it does.
            if (i + n >= t.size()) err.Raise("missing values after " + k);
        };
        if (k == "length" || k == "thickness") {
            need(2);
            const double val = Num(t[i + 1], err);
            const bool rel = t[i + 2] == "relative";
            if (!rel && t[i + 2] != "absolute") err.Raise("expected relative or absolute");
            if (k == "length") v.Length = val, v.LengthRelToMolSize = rel;
            else v.Thickness = val, v.ThicknessRelToMolSize = rel;
            i += 3;
        } else if (k == "heads") {
            need(2);
            v.RelPointerThickness = Num(t[i + 1], err);
            v.RelPointerLength = Num(t[i + 2], err);
            i += 3;
        } else if (k == "color") {
            need(3);
            // Uses the default material, so a material line in the source does not change the look
            // of vectors.
            v.surf = MaterialOf(Rgb(t, i + 1, err), TMaterialRule{});
            i += 4;
        } else if (k == "bothsided") {
            need(1);
            v.BothSided = OnOff(t[i + 1], err);
            i += 2;
        } else {
            err.Raise("unknown vector setting: " + k);
        }
    }
}

// Style, radius, number and blend go straight into the scheme. The colour is only noted in the
// state, because the surface made from it also needs the material, which a later line may still
// change.
void ReadBond(const std::vector<std::string>& t, const TSourceError& err, TScheme& s, TState& st) {
    if (t.size() < 3) err.Raise("a bond line needs a bond type and a style");
    const int bt = BondTypeOf(t[1], err);
    TBondTypeInfo& b = s.bondsinfo[bt];
    static const char* const styles[] = {"none", "normal", "colorbyelements", "fragmented"};
    int style = -1;
    for (int i = 0; i < 4; ++i)
        if (t[2] == styles[i]) style = i;
    if (style < 0) err.Raise("unknown bond style: " + t[2]);
    b.Style = static_cast<TBondStyle>(style);
    for (std::size_t i = 3; i < t.size();) {
        const std::string& k = t[i];
        // Checks for one value only; for a colour, Rgb makes sure of all three.
        if (i + 1 >= t.size()) err.Raise("missing value after " + k);
        if (k == "radius") b.Radius = Num(t[i + 1], err), i += 2;
        else if (k == "number") b.Number = static_cast<int>(Num(t[i + 1], err)), i += 2;
        else if (k == "blend") b.KInterColor = Num(t[i + 1], err), i += 2;
        else if (k == "color") st.bondcolor[bt] = Rgb(t, i + 1, err), i += 4;
        else err.Raise("unknown bond setting: " + k);
    }
}

void ReadBond2d(const std::vector<std::string>& t, const TSourceError& err, TScheme& s) {
    if (t.size() < 4) err.Raise("a bond2d line needs a bond type, on or off and a line type");
    TBondTypeInfo& b = s.bondsinfo[BondTypeOf(t[1], err)];
    b.F2dStyle = OnOff(t[2], err);
    const double lt = Num(t[3], err);
    if (lt < 0 || lt > 4) err.Raise("line types are 0 to 4");
    // As in scheme files, the line type counts only for bonds drawn as lines.
    b.F2dLineType = b.F2dStyle ? static_cast<int>(lt) : 0;
    // A step of 6 covers the keyword and the five tokens of its pen; PenOf raises when the line
    // ends before that.
    for (std::size_t i = 4; i < t.size(); i += 6) {
        if (t[i] == "pen") b.F2dStick1Pen = PenOf(t, i + 1, err);
        else if (t[i] == "pen2") b.F2dStick2Pen = PenOf(t, i + 1, err);
        else err.Raise("expected pen or pen2: " + t[i]);
    }
}

std::vector<std::string> Rest(const std::vector<std::string>& t) { return {t.begin() + 1, t.end()}; }

// Handles one text and calls itself for each include, passing on the same scheme, state and info.
// Included lines therefore act as if they stood in place of the include line, and the order of
// lines decides which value stays.
void ReadLines(const std::string& text, const std::string& sourcename, const TSchemeSourceReader& readfile, TScheme& s,
               TState& st, TSchemeSourceInfo& info, int depth) {
    // The outermost text has depth 0, so eight levels of includes are accepted and the ninth
    // throws. A text that includes itself ends here too.
    if (depth > 8) throw EQuorvantaError(sourcename + ": includes nested too deeply");
    std::istringstream in(text);
    std::string line;
    int linenum = 0;
    while (std::getline(in, line)) {
        ++linenum;
        const TSourceError err{sourcename + ":" + std::to_string(linenum)};
        const auto t = Tokens(line, err);
        if (t.empty()) continue;
        const std::string& k = t[0];
        // Counts only the values after the keyword, so n + 1 tokens are the least. Surplus tokens
        // pass without complaint.
        auto need = [&](std::size_t n) {
            if (t.size() < n + 1) err.Raise(k + " needs " + std::to_string(n) + " value(s)");
        };
        // Takes exactly the first six values: three for the colour, then the three intensities as
        // plain numbers.
        auto light = [&](TLightData& l) {
            need(6);
            l.color = IntColorToF(Rgb(t, 1, err));
            l.ambint = Num(t[4], err);
            l.diffint = Num(t[5], err);
            l.specint = Num(t[6], err);
        };
        auto vect = [&](TVect& v) {
            need(3);
            v = {Num(t[1], err), Num(t[2], err), Num(t[3], err)};
        };
        if (k == "include") {
            need(1);
            // The name goes to the reader as written, with no folder of the including text put in
            // front, and it also serves as the place named in messages.
            ReadLines(readfile(t[1]), t[1], readfile, s, st, info, depth + 1);
        } else if (k == "palette") {
            need(1);
            ReadPalette(readfile(t[1]), t[1], st);
        } else if (k == "palette.all") {
            st.allcolor = Rgb(t, 1, err);
        } else if (k == "name") {
            need(1);
            // Goes to info first; the scheme gets it once the whole text was read and found
            // complete.
            info.name = t[1];
        } else if (k == "file") {
            need(1);
            info.file = t[1];
        } else if (k == "lighting") {
            need(1);
            s.enablelighting = OnOff(t[1], err);
        } else if (k == "shadows") {
            need(1);
            s.drawshadows = OnOff(t[1], err);
        } else if (k == "background") {
            s.backcolor = Rgb(t, 1, err);
        } else if (k == "mainlight") {
            light(s.mainlight);
        } else if (k == "secondlight") {
            light(s.secondlight);
        } else if (k == "mainlight.direction") {
            vect(s.lightvect);
        } else if (k == "secondlight.direction") {
            vect(s.secondlightvect);
        } else if (k == "secondlight.on") {
            need(1);
            s.drawsecondlight = OnOff(t[1], err);
        } else if (k == "fog") {
            need(1);
            s.FogKoef = static_cast<int>(Num(t[1], err));
        } else if (k == "edges") {
            need(1);
            s.DrawAtomsEdges = OnOff(t[1], err);
        } else if (k == "edges.width") {
            need(1);
            s.AtomsEdgesWidth = Num(t[1], err);
        } else if (k == "edges.fixed") {
            need(1);
            s.fixededgewidth = OnOff(t[1], err);
        } else if (k == "monochrome") {
            need(1);
            s.Monochrome = OnOff(t[1], err);
        } else if (k == "grid") {
            need(1);
            s.GridOnAtoms = OnOff(t[1], err);
        } else if (k == "selectborder") {
            need(1);
            s.SelectAtomsWithBorder = OnOff(t[1], err);
        } else if (k == "material") {
            need(4);
            st.material = {Num(t[1], err), Num(t[2], err), Num(t[3], err), Num(t[4], err)};
        } else if (k == "radii") {
            need(2);
            if (t[1] != "covalent" && t[1] != "vdw" && t[1] != "fixed") err.Raise("radii are covalent, vdw or fixed");
            st.radiirule = t[1];
            st.radiik = Num(t[2], err);
            // A new rule drops the single radii given so far, so radius lines belong after the
            // radii line. "radius H 0.2" followed by "radii vdw 0.25" leaves H with the scaled
            // palette value.
            st.radius.fill(std::nullopt);
        } else if (k == "radius") {
            need(2);
            st.radius[ElementOf(t[1], err)] = Num(t[2], err);
        } else if (k == "hideframe") {
            need(1);
            st.hideframe = OnOff(t[1], err);
        } else if (k == "bond") {
            ReadBond(t, err, s, st);
        } else if (k == "bond2d") {
            ReadBond2d(t, err, s);
        } else if (k == "caption.font") {
            s.captionstyle.ffont = FontOf(t, 1, err);
        } else if (k == "caption.color") {
            s.captionstyle.ffont.color = RgbT(t, 1, err);
        } else if (k == "caption.linecolor") {
            s.captionstyle.flinepen.color = RgbT(t, 1, err);
        } else if (k == "caption.onatom") {
            need(1);
            s.captionstyle.fOnAtom = OnOff(t[1], err);
        } else if (k == "caption.style3d") {
            need(1);
            s.captionstyle.fstyle3d = OnOff(t[1], err);
        } else if (k == "caption.size") {
            need(1);
            s.captionstyle.fSizeKoef = Num(t[1], err);
        } else if (k == "params.font") {
            s.StructParamsStyle.Font = FontOf(t, 1, err);
        } else if (k == "params.pen") {
            s.StructParamsStyle.Pen = PenOf(t, 1, err);
        } else if (k == "params.arcpen") {
            s.StructParamsStyle.ArcPen = PenOf(t, 1, err);
        } else if (k == "params.digits") {
            need(2);
            s.StructParamsStyle.DigNumLen = static_cast<int>(Num(t[1], err));
            s.StructParamsStyle.DigNumAng = static_cast<int>(Num(t[2], err));
        } else if (k == "axes.font") {
            s.AxesLabelsFont = FontOf(t, 1, err);
        } else if (k == "vector") {
            ReadVector(t, err, s);
        } else if (k == "plane.color") {
            s.SymPlaneColor = IntColorToF(Rgb(t, 1, err));
        } else if (k == "plane.transparent") {
            need(1);
            s.SymPlaneTransp = OnOff(t[1], err);
        } else if (k == "plane.size") {
            need(1);
            s.SymPlaneSize = Num(t[1], err);
        } else if (k == "proplabels.size") {
            need(1);
            s.AtomPropLabelsSizeCoef = Num(t[1], err);
        } else if (k == "autolabels") {
            need(1);
            s.AutoLabelsOnAtoms = OnOff(t[1], err);
        } else if (k == "addhydrogens") {
            need(1);
            s.AddHydrogensToLabels = OnOff(t[1], err);
        } else if (k == "addhydrogens.types") {
            // The line replaces the list and does not add to it; with no elements after the
            // keyword the list ends up empty.
            s.AddAtomToLabelsTypes.clear();
            for (const auto& e : Rest(t)) s.AddAtomToLabelsTypes.push_back(ElementOf(e, err));
        } else if (k == "addhydrogens.carbonsonly") {
            need(1);
            s.AddHydrogensToCarbonsOnly = OnOff(t[1], err);
        } else if (k == "hidecaptions") {
            // The keyword alone turns hiding on, and the names replace those of an earlier line.
            s.HideCertainCaptionsOnAtoms = true;
            s.CertainCaptionsOnAtomsToHide = Rest(t);
        } else if (k == "hidefragments") {
            s.HideCertainFragments = true;
            s.CertainFrasgmentsToHide = Rest(t);
        } else {
            err.Raise("unknown setting: " + k);
        }
    }
}

// Runs after all lines, when colour, material and radii are settled. An element's own radius comes
// first, then the rule: a vdW radius of 1.7 under "radii vdw 0.25" gives 0.425, and under "radii
// fixed 0.25" it is 0.25 whatever the palette says.
void Finish(const std::string& sourcename, TScheme& s, const TState& st) {
    if (!st.haspalette) throw EQuorvantaError(sourcename + ": no palette");
    for (int el = 0; el < SchemeElementsCount; ++el) {
        TAtomTypeInfo& a = s.atomsinfo[el];
        const TPaletteEntry& p = st.palette[el];
        a.Surf = MaterialOf(st.allcolor.value_or(p.color), st.material);
        if (st.radius[el]) a.Radius = *st.radius[el];
        else if (st.radiirule == "covalent") a.Radius = p.covrad * st.radiik;
        else if (st.radiirule == "vdw") a.Radius = p.vdwrad * st.radiik;
        else a.Radius = st.radiik;
        a.FHideFrame = st.hideframe;
    }
    // Bonds share the atoms' material. A bond type whose colour was never given has colour 0,
    // which is black.
    for (int b = 0; b < SchemeBondTypesCount; ++b) s.bondsinfo[b].surf = MaterialOf(st.bondcolor[b], st.material);
    // Comes last because caption lines may change the font and its colour up to the end of the
    // text.
    UpdateSurfaceByFont(s.captionstyle);
}

} // namespace schemesource

void ReadSchemeSource(const std::string& text, const std::string& sourcename, const TSchemeSourceReader& readfile,
                      TScheme& scheme, TSchemeSourceInfo& info) {
    using namespace schemesource;
    // The state starts fresh on each call, but the scheme does not: settings the text leaves out
    // keep what the caller passed in. When something throws, the scheme may be half filled, which
    // is why a caller should hand in one it can discard.
    TState st;
    ReadLines(text, sourcename, readfile, scheme, st, info, 0);
    Finish(sourcename, scheme, st);
    if (info.name.empty()) throw EQuorvantaError(sourcename + ": no name");
    scheme.name = info.name;
}

// Reads the scheme compiled into the program by the same path as any other source, with a reader
// that serves two fixed texts for its includes and throws on any other name.
void GetBuiltinScheme(TScheme& scheme) {
    TSchemeSourceInfo info;
    const TSchemeSourceReader reader = [](const std::string& name) -> std::string {
        if (name == "common.txt") return BuiltinSchemeCommonText();
        if (name == "elements.txt") return BuiltinSchemeElementsText();
        throw EQuorvantaError("The built-in scheme has no file " + name + ".");
    };
    // ReadSchemeSource writes over what it is given, so the scheme is first put back to its
    // defaults.
    scheme = TScheme();
    ReadSchemeSource(BuiltinSchemeMainText(), "ballandstick.txt", reader, scheme, info);
}
