#pragma once
// Texts with which the text views are filled in one step: the plain text of a
// list of lines, and an RTF document of the lines in which character ranges
// (the text behind values a reader took) are bold italic and dark blue.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/line_list.h"
#include "foundation/arrays.h"
#include "foundation/simple_helpers.h"

// Per-line layout of the highlights.
struct TRichTextLineData {
    bool hasselection = false;
    int begchar = 0;    // the opening mark goes before this character; 0: none on this line
    int lastchar = -1;  // the closing mark goes after this character; -1: none on this line
    int linelen = 0;
    int speccharscount = 0;  // "\", "{" and "}" in the line
};

// The lines of a list, seen through a count and a line reader.
struct TRichTextLines {
    int count = 0;
    std::function<std::string_view(int)> line;
    static TRichTextLines Of(const std::vector<std::string>& lines);
    static TRichTextLines Of(const TEAnsiStringList& lines);
};

// Every line followed by CR LF (the text a memo or a plain rich edit is loaded from).
std::string BuildMemoText(const TRichTextLines& sourcelist);

// Highlights of the first `selectedlinescount` ranges: a later range on a line
// replaces an earlier one, a range ending a line and one starting the next line
// at character 1 make one highlight across the line break. Ranges naming a line
// outside the list are ignored. selbeg and sellast get the smallest and largest
// line of the ranges used (0 and -1 when there is none).
std::vector<TRichTextLineData> GetRichTextLineData(const TRichTextLines& sourcelist,
                                                   std::span<const TTextLine> selectedlines, int selectedlinescount,
                                                   int& selbeg, int& sellast);

// The RTF document of the lines with those highlights (Courier New 8 pt; "\", "{"
// and "}" escaped); with `getsellineslist`, `sellineslist` gets one flag per line
// telling whether it holds a highlight.
std::string BuildRichTextWithSelection(const TRichTextLines& sourcelist, std::span<const TTextLine> selectedlines,
                                       int selectedlinescount, int& selbeg, int& sellast, bool getsellineslist,
                                       std::unique_ptr<TBoolArray>& sellineslist);
