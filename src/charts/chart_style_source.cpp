/*
 * Turns a list of style fields into "Name = value" text and back. Reading takes the text line by
 * line, finds each name in the caller's list and lets a converter chosen by the field's kind store
 * the value through the field's untyped Target pointer; writing walks the same list in order. The
 * converters raise errors that know only the bad value, and the reading loop adds the line and the
 * field name. Reading a plain list stores into the caller's objects as it goes, so a failure
 * leaves them partly set, while the chart version fills a local style first.
 */
#include "charts/chart_style_source.h"

#include <map>
#include <sstream>
#include <vector>

#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_helpers.h"

namespace chartstylesource_detail {

// Writes 0..0xFFFFFF as '$' and six digits, highest first, so 255 becomes "$0000FF". Values
// outside that range are written in decimal, which ColorValue passes to IntValue on the way back.
std::string ColorText(TColor c) {
    if (c < 0 || c > 0xFFFFFF) return std::to_string(c);
    static const char* hex = "0123456789ABCDEF";
    std::string s = "$";
    for (int shift = 20; shift >= 0; shift -= 4) s.push_back(hex[(c >> shift) & 0xF]);
    return s;
}

int IntValue(const std::string& v) {
    int r = 0;
    if (!TryStrToIntStd(CuttenStringView(v), r)) throw EQuorvantaError("'" + v + "' is not an integer");
    return r;
}

TColor ColorValue(const std::string& v) {
    const std::string t = CuttenString(v);
    if (t.size() == 7 && t[0] == '$') {
        TColor c = 0;
        for (size_t i = 1; i < t.size(); ++i) {
            const char ch = LowerAsciiChar(t[i]);
            const int d = IsDigitChar(ch) ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
            if (d < 0) throw EQuorvantaError("'" + t + "' is not a colour");
            // Each digit shifts the earlier ones up by four bits: the last two of "$0000FF" give
            // 15, then 15 * 16 + 15 = 255.
            c = c * 16 + d;
        }
        return c;
    }
    return IntValue(t);
}

bool BoolValue(const std::string& v) {
    const std::string t = CuttenString(v);
    if (t == "yes" || t == "true") return true;
    if (t == "no" || t == "false") return false;
    throw EQuorvantaError("'" + t + "' is not yes or no");
}

double DoubleValue(const std::string& v) {
    double r = 0;
    if (!TryStrToFloatStd(CuttenStringView(v), r)) throw EQuorvantaError("'" + v + "' is not a number");
    return r;
}

// "key value, key value" pairs.
std::map<std::string, std::string> Pairs(const std::string& v) {
    std::map<std::string, std::string> m;
    for (const std::string& part : SeekStrings(v, ',', 8)) {
        std::string rest = CuttenString(part);
        if (rest.empty()) continue;
        const std::string key = FirstString(rest, true);
        // A key given twice keeps its last value. The map also hands the pairs on sorted by key,
        // whatever their order in the text.
        m[key] = CuttenString(rest);
    }
    return m;
}

TFontData FontValue(const std::string& v) {
    TFontData f;
    for (const auto& [key, val] : Pairs(v)) {
        if (key == "name") f.Name = val;
        else if (key == "size") f.Size = IntValue(val);
        else if (key == "color") f.Color = ColorValue(val);
        else if (key == "charset") f.Charset = static_cast<std::uint8_t>(IntValue(val));
        else if (key == "pitch") f.Pitch = static_cast<TFontPitch>(IntValue(val) & 3);
        else if (key == "ppi") f.PixelsPerInch = IntValue(val);
        else if (key == "style") {
            // The listed words are the whole style, so the default bits are cleared first;
            // "regular" adds none.
            f.Style = 0;
            for (const std::string& w : SeekStrings(val)) {
                if (w == "bold") f.Style |= fsBold;
                else if (w == "italic") f.Style |= fsItalic;
                else if (w == "underline") f.Style |= fsUnderline;
                else if (w == "strikeout") f.Style |= fsStrikeOut;
                else if (w != "regular") throw EQuorvantaError("unknown font style '" + w + "'");
            }
        } else {
            throw EQuorvantaError("unknown font property '" + key + "'");
        }
    }
    if (f.Pitch > fpFixed) throw EQuorvantaError("font pitch outside 0..2");
    // The text has no key for the height. It is set after the loop because size and ppi can each
    // be given or left at the default.
    FontHeightFromSize(f);
    return f;
}

TPenData PenValue(const std::string& v) {
    TPenData p;
    for (const auto& [key, val] : Pairs(v)) {
        if (key == "color") p.Color = ColorValue(val);
        else if (key == "width") p.Width = IntValue(val);
        else if (key == "style") {
            const int s = IntValue(val);
            // The range is checked on the plain integer, before the cast, so that an out-of-range
            // number never gets into the enum.
            if (s < 0 || s > psAlternate) throw EQuorvantaError("pen style outside 0..8");
            p.Style = static_cast<TPenStyle>(s);
        } else if (key == "mode") {
            const int m = IntValue(val);
            if (m < 0 || m > pmNotXor) throw EQuorvantaError("pen mode outside 0..15");
            p.Mode = static_cast<TPenMode>(m);
        } else {
            throw EQuorvantaError("unknown pen property '" + key + "'");
        }
    }
    return p;
}

// Style words are joined with spaces because commas separate the properties: bold and italic give
// "style bold italic". The height is left out, since FontValue works it out again.
std::string FontText(const TFontData& f) {
    std::string style;
    for (auto [bit, word] : {std::pair{fsBold, "bold"}, {fsItalic, "italic"}, {fsUnderline, "underline"}, {fsStrikeOut, "strikeout"}})
        if (f.Style & bit) style += std::string(style.empty() ? "" : " ") + word;
    return "name " + f.Name + ", size " + std::to_string(f.Size) + ", style " + (style.empty() ? "regular" : style) +
           ", color " + ColorText(f.Color) + ", charset " + std::to_string(f.Charset) + ", pitch " +
           std::to_string(int(f.Pitch)) + ", ppi " + std::to_string(f.PixelsPerInch);
}

std::string PenText(const TPenData& p) {
    return "color " + ColorText(p.Color) + ", width " + std::to_string(p.Width) + ", style " + std::to_string(int(p.Style)) +
           ", mode " + std::to_string(int(p.Mode));
}

// Target has no type of its own, so Kind must match the object it points to; nothing here can
// check that. The value is converted before it is assigned, so a bad one leaves the field as it
// was.
void SetField(const TStyleField& f, const std::string& v) {
    switch (f.Kind) {
    case sfkInt: *static_cast<int*>(f.Target) = IntValue(v); break;
    case sfkBool: *static_cast<bool*>(f.Target) = BoolValue(v); break;
    case sfkDouble: *static_cast<double*>(f.Target) = DoubleValue(v); break;
    case sfkColor: *static_cast<TColor*>(f.Target) = ColorValue(v); break;
    case sfkString: *static_cast<std::string*>(f.Target) = CuttenString(v); break;
    case sfkFont: *static_cast<TFontData*>(f.Target) = FontValue(v); break;
    case sfkPen: *static_cast<TPenData*>(f.Target) = PenValue(v); break;
    }
}

std::string FieldText(const TStyleField& f) {
    switch (f.Kind) {
    case sfkInt: return std::to_string(*static_cast<int*>(f.Target));
    case sfkBool: return *static_cast<bool*>(f.Target) ? "yes" : "no";
    case sfkDouble: return FloatToStr(*static_cast<double*>(f.Target));
    case sfkColor: return ColorText(*static_cast<TColor*>(f.Target));
    case sfkString: return *static_cast<std::string*>(f.Target);
    case sfkFont: return FontText(*static_cast<TFontData*>(f.Target));
    case sfkPen: return PenText(*static_cast<TPenData*>(f.Target));
    }
    return {};
}

} // namespace chartstylesource_detail

void ReadStyleSourceFields(const std::string& text, const std::vector<TStyleField>& fields) {
    using namespace chartstylesource_detail;
    std::map<std::string, const TStyleField*> byname;
    // The map points into the caller's list, which must stay unchanged during the call. Of two
    // fields with one name the later would be used.
    for (const TStyleField& f : fields) byname[f.Name] = &f;
    std::map<std::string, int> seen;
    const std::vector<std::string> lines = GetStringListFromString(text, false);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = CuttenString(lines[i]);
        // Only a '#' at the start of the line makes a comment; further on it belongs to the value.
        if (line.empty() || line[0] == '#') continue;
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        // The first '=' divides the line, so a text value may itself contain '='.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) throw EQuorvantaError(where + "\"Name = value\" expected");
        const std::string name = CuttenString(std::string_view(line).substr(0, eq));
        const auto it = byname.find(name);
        if (it == byname.end()) throw EQuorvantaError(where + "unknown field " + name);
        // emplace fails when the name is already there, so a repeat is refused before its value is
        // converted.
        if (!seen.emplace(name, int(i)).second) throw EQuorvantaError(where + name + " given twice");
        try {
            SetField(*it->second, line.substr(eq + 1));
        } catch (const EQuorvantaError& e) {
            throw EQuorvantaError(where + name + ": " + e.what());
        }
    }
    // Checked last, in list order, so the first missing field is the one reported. The fields that
    // were given have been stored by then.
    for (const TStyleField& f : fields)
        if (!seen.count(f.Name)) throw EQuorvantaError("field " + f.Name + " is missing");
}

std::string WriteStyleSourceFields(const std::vector<TStyleField>& fields) {
    std::string text;
    for (const TStyleField& f : fields) text += f.Name + " = " + chartstylesource_detail::FieldText(f) + "\n";
    return text;
}

void ReadChartStyleSource(const std::string& text, TChartPrefs& prefs) {
    TChartPrefs r;
    // The list points into r, and prefs is assigned only after the whole text has been accepted,
    // so an exception leaves prefs unchanged.
    ReadStyleSourceFields(text, r.Fields());
    prefs = r;
}

std::string WriteChartStyleSource(const TChartPrefs& prefs) {
    // Fields() is not const and hands out writable pointers, so it needs a copy that can be
    // modified.
    TChartPrefs copy = prefs;
    return WriteStyleSourceFields(copy.Fields());
}
