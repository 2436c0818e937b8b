// Formatted-checkpoint sections: headers at fixed columns, then values.
#include "results/fchk_sections.h"

#include "foundation/text_numbers.h"
#include "foundation/text_helpers.h"
#include "results/parser_list.h"

#include <algorithm>

namespace fch_detail {

// Columns firstcol..firstcol+count-1 (1-based) of a line, cut at its end.
std::string_view Columns(std::string_view line, int firstcol, int count) {
    const size_t b = size_t(firstcol - 1);
    if (b >= line.size()) return {};
    return line.substr(b, std::min(size_t(count), line.size() - b));
}

} // namespace fch_detail

TFCHReader::TFCHReader(const TParserList& list) : FSourceList(&list) { Parse(); }

void TFCHReader::Parse() {
    const TParserList& list = *FSourceList;
    FDescription.assign(1, std::string(list.LineView(0)));
    for (std::string_view w : SeekStringViews(list.LineView(1))) FRoute.emplace_back(w);
    if (FRoute.size() < 3) FRoute.clear();
    int line = 2;
    while (line >= 0 && line < list.Count()) line = ReadSection(line);
}

int TFCHReader::ReadSection(int header) {
    using fch_detail::Columns;
    const TParserList& list = *FSourceList;
    const std::string_view h = list.LineView(header);
    TFCHSectionRec sec;
    sec.name = std::string(CuttenStringView(Columns(h, 1, 43)));
    sec.IsRational = Columns(h, 44, 1) == "R";
    sec.sourcebeg = header;
    if (Columns(h, 48, 2) != "N=") {
        sec.sourcelast = header;
        if (sec.IsRational) {
            sec.DigitString = std::string(Columns(h, 50, 22));
            double v = 0;
            if (!TryStrToFloat(sec.DigitString, v)) FCorrect = false;
            sec.RValues.assign(1, v);
        } else {
            sec.DigitString = std::string(Columns(h, 50, 12));
            int v = 0;
            if (!TryStrToInt(sec.DigitString, v)) FCorrect = false;
            sec.IValues.assign(1, v);
        }
        FSections.push_back(std::move(sec));
        return header + 1;
    }
    int count = 0;
    if (!TryStrToInt(Columns(h, 50, 12), count) || count < 0) {
        // Without a count the next header cannot be found: the parse ends here.
        FCorrect = false;
        sec.sourcelast = header;
        FSections.push_back(std::move(sec));
        return -1;
    }
    // Text sections ("C", five 12-character pieces per line) and logical ones
    // ("L", 72 one-character flags per line) are laid out apart from integers.
    const char type = Columns(h, 44, 1).empty() ? ' ' : Columns(h, 44, 1).front();
    const bool text = type == 'C', logical = type == 'L';
    const int perline = sec.IsRational ? 5 : text ? 5 : logical ? 72 : 6;
    const int width = sec.IsRational ? 16 : logical ? 1 : 12;
    const int64_t datalines = (int64_t(count) + perline - 1) / perline;
    // The count is checked against the lines the list holds before anything is allocated.
    if (int64_t(header) + datalines > int64_t(list.Count()) - 1) {
        // A cut section holds no values, so no reader indexes past them.
        sec.sourcelast = list.Count() - 1;
        FCorrect = false;
        FSections.push_back(std::move(sec));
        return -1;
    }
    sec.sourcelast = int(header + datalines);
    if (sec.IsRational)
        sec.RValues.assign(size_t(count), 0.0);
    else
        sec.IValues.assign(size_t(count), 0);
    for (int k = 0; k < count; ++k) {
        const std::string_view item =
            Columns(list.LineView(header + 1 + k / perline), (k % perline) * width + 1, width);
        if (text) {
            sec.DigitString += item;
        } else if (logical) {
            sec.IValues[size_t(k)] = item == "T" ? 1 : 0;
        } else if (sec.IsRational) {
            double v = 0;
            if (TryStrToFloat(item, v))
                sec.RValues[size_t(k)] = v;
            else
                FCorrect = false;
        } else {
            int v = 0;
            if (TryStrToInt(item, v))
                sec.IValues[size_t(k)] = v;
            else
                FCorrect = false;
        }
    }
    FSections.push_back(std::move(sec));
    return int(header + datalines + 1);
}

int TFCHReader::FindSection(std::string_view name) {
    for (size_t i = 0; i < FSections.size(); ++i) {
        const TFCHSectionRec& s = FSections[i];
        if (s.name != name) continue;
        for (int l = s.sourcebeg; l <= s.sourcelast; ++l) {
            TTextLine t;
            t.linenum = l;
            t.beg = 1;
            t.last = uint16_t(std::min<size_t>(FSourceList->LineView(l).size(), 65535));
            FSourceLines.push_back(t);
        }
        return int(i);
    }
    return -1;
}
