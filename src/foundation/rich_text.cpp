/*
 * Turns lists of lines into plain text or into RTF with highlighted ranges. TRichTextLines hides
 * which list type the lines come from. For RTF, GetRichTextLineData first works out per line where
 * marks open and close, and BuildRichTextWithSelection then writes the document from that layout
 * in one pass. Character positions count bytes from 1.
 */
#include "foundation/rich_text.h"

#include <algorithm>

namespace qvrich {

constexpr std::string_view kHeader[] = {
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fswiss\\fcharset1 MS Sans Serif;}{\\f3\\fmodern\\fcharset204{\\*\\fname Courier New;}Courier New Cyr;}",
    "{\\f4\\fmodern\\fcharset204{\\*\\fname Courier New;}Courier New Cyr;}}",
    "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue200;}",
    "\\deflang1033\\pard\\plain\\f3\\fs16",
};
constexpr std::string_view kClosing = "\\par }";
// The closing mark has to repeat the font and size, because \plain resets the character formatting
// that the header set up.
constexpr std::string_view kOpenMark = "\\plain\\f3\\fs16\\cf1\\b\\i ";
constexpr std::string_view kCloseMark = "\\plain\\f3\\fs16 ";
constexpr std::string_view kParPrefix = "\\par ";

static bool IsRtfSpecial(char c) { return c == '\\' || c == '{' || c == '}'; }

}  // namespace qvrich

TRichTextLines TRichTextLines::Of(const std::vector<std::string>& lines) {
    // The reader keeps a reference to the list, not a copy, so the list must outlive the returned
    // object and stay unchanged while it is read.
    return {static_cast<int>(lines.size()),
            [&lines](int i) { return std::string_view(lines[static_cast<std::size_t>(i)]); }};
}

TRichTextLines TRichTextLines::Of(const TEAnsiStringList& lines) {
    return {lines.FCount, [&lines](int i) { return lines.GetLine(i); }};
}

std::string BuildMemoText(const TRichTextLines& sourcelist) {
    std::size_t total = 0;
    // The exact final size (2 is for CR LF), so the text is built without reallocation.
    for (int i = 0; i < sourcelist.count; ++i) total += sourcelist.line(i).size() + 2;
    std::string r;
    r.reserve(total);
    for (int i = 0; i < sourcelist.count; ++i) {
        r += sourcelist.line(i);
        r += "\r\n";
    }
    return r;
}

std::vector<TRichTextLineData> GetRichTextLineData(const TRichTextLines& sourcelist,
                                                   std::span<const TTextLine> selectedlines, int selectedlinescount,
                                                   int& selbeg, int& sellast) {
    std::vector<TRichTextLineData> data(static_cast<std::size_t>(std::max(sourcelist.count, 0)));
    for (int i = 0; i < sourcelist.count; ++i) {
        std::string_view l = sourcelist.line(i);
        TRichTextLineData& d = data[static_cast<std::size_t>(i)];
        d.linelen = static_cast<int>(l.size());
        // Each such character costs one extra backslash in the RTF, which the size estimate of the
        // document needs.
        d.speccharscount = static_cast<int>(std::count_if(l.begin(), l.end(), qvrich::IsRtfSpecial));
    }

    selbeg = 0;
    sellast = -1;
    bool any = false;
    // The count may be larger than the span or negative; both are cut to what the span holds.
    const int n = std::clamp(selectedlinescount, 0, static_cast<int>(selectedlines.size()));
    for (int k = 0; k < n; ++k) {
        const TTextLine& t = selectedlines[static_cast<std::size_t>(k)];
        // A skipped range also has no effect on selbeg and sellast.
        if (t.linenum < 0 || t.linenum >= sourcelist.count) continue;
        TRichTextLineData& d = data[static_cast<std::size_t>(t.linenum)];
        d.hasselection = true;
        d.begchar = t.beg;
        d.lastchar = t.last;
        if (!any || t.linenum < selbeg) selbeg = t.linenum;
        if (!any || t.linenum > sellast) sellast = t.linenum;
        any = true;
    }

    // A highlight that ends a line and one that starts the next become one run.
    bool prevToEnd = false;
    for (std::size_t i = 0; i < data.size(); ++i) {
        TRichTextLineData& d = data[i];
        if (!d.hasselection) {
            prevToEnd = false;
            continue;
        }
        // Taken before this line's own marks change. A fully highlighted line can therefore join
        // both neighbours: it loses its opening mark here and its closing mark on the next pass.
        const bool toEnd = d.lastchar == d.linelen;
        if (d.begchar == 1 && prevToEnd) {
            // Index i - 1 is valid, since prevToEnd is false on the first line.
            data[i - 1].lastchar = -1;
            d.begchar = 0;
        }
        prevToEnd = toEnd;
    }
    return data;
}

std::string BuildRichTextWithSelection(const TRichTextLines& sourcelist, std::span<const TTextLine> selectedlines,
                                       int selectedlinescount, int& selbeg, int& sellast, bool getsellineslist,
                                       std::unique_ptr<TBoolArray>& sellineslist) {
    using namespace qvrich;
    const std::vector<TRichTextLineData> data =
        GetRichTextLineData(sourcelist, selectedlines, selectedlinescount, selbeg, sellast);

    // An upper bound of the document's size: text, escapes, line ends and one pair of marks per
    // highlighted line, even where joined lines drop some of them.
    std::size_t total = kClosing.size() + 2;
    for (std::string_view h : kHeader) total += h.size() + 2;
    for (const TRichTextLineData& d : data) {
        total += static_cast<std::size_t>(d.linelen + d.speccharscount) + kParPrefix.size() + 2;
        if (d.hasselection) total += kOpenMark.size() + kCloseMark.size();
    }
    std::string r;
    r.reserve(total);
    for (std::string_view h : kHeader) {
        r += h;
        r += "\r\n";
    }
    for (int i = 0; i < sourcelist.count; ++i) {
        const TRichTextLineData& d = data[static_cast<std::size_t>(i)];
        std::string_view l = sourcelist.line(i);
        // \par separates paragraphs, so the first line gets none.
        if (i > 0) r += kParPrefix;
        // 0 and -1 are the values the joining step leaves where a run crosses the line break; such
        // a line writes no mark on that side.
        const bool open = d.hasselection && d.begchar != 0;
        const bool close = d.hasselection && d.lastchar != -1;
        if (close && d.lastchar == 0) r += kCloseMark;  // after "character 0": at the start
        for (int c = 1; c <= d.linelen; ++c) {
            // The opening mark comes before the escape backslash and the closing mark after the
            // character itself, so a mark never splits an escape pair.
            if (open && c == d.begchar) r += kOpenMark;
            const char ch = l[static_cast<std::size_t>(c - 1)];
            if (IsRtfSpecial(ch)) r.push_back('\\');
            r.push_back(ch);
            if (close && c == d.lastchar) r += kCloseMark;
        }
        // Marks whose character lies beyond the line's end stand at its end.
        if (open && d.begchar > d.linelen) r += kOpenMark;
        if (close && d.lastchar > d.linelen) r += kCloseMark;
        r += "\r\n";
    }
    r += kClosing;
    r += "\r\n";

    if (getsellineslist) {
        // Without getsellineslist the caller's pointer is left untouched.
        sellineslist = std::make_unique<TBoolArray>();
        sellineslist->SetCount(sourcelist.count);
        for (int i = 0; i < sourcelist.count; ++i) sellineslist->SetItem(i, data[static_cast<std::size_t>(i)].hasselection);
    }
    return r;
}
