#pragma once
// The description lines of a structure, kept on the heap only once a line is written: the
// steps of a long trajectory have none, and an empty list costs one pointer. The usual calls of
// the list are passed on; those that only read make no list, even through a non-const object.
// The list itself is reached by conversion (a non-const object makes it).
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/lazy_holder.h"
#include "foundation/number_format.h"
#include "results/parser_list.h"

class TDescriptionLines : public TLazyHolder<TParserList> {
public:
    operator const TParserList&() const { return Read(); }
    operator TParserList&() { return **this; }

    int Count() const { return Read().Count(); }
    std::string_view GetLine(int index) const { return Read().GetLine(index); }
    std::string_view LineView(int index) const { return Read().GetLine(index); }
    std::string GetString(int index) const { return std::string(GetLine(index)); }
    std::string GetText() const { return Read().GetText(); }
    int Add(std::string_view s) { return (*this)->Add(s); }
    void AddStrings(const std::vector<std::string>& strlist) { (*this)->AddStrings(strlist); }
    void Insert(int index, std::string_view s) { (*this)->Insert(index, s); }
    // Ignored for an index out of range, as in the list (and so without making one).
    void SetString(int index, std::string_view s) {
        if (Allocated()) (*this)->SetString(index, s);
    }
    // Empty again, the heap block freed.
    void Clear() { Reset(); }

    int FindCopyFromTo(std::string_view s, int firstchar, int begline, int lastline) const {
        return Read().FindCopyFromTo(s, firstchar, begline, lastline);
    }
    int FindCopiesFromTo(std::initializer_list<TColumnMarker> markers, int begline, int lastline,
                         int& foundnum) const {
        return Read().FindCopiesFromTo(markers, begline, lastline, foundnum);
    }
};

// The description's line of a structure's energy (hartree), to the decimals a chemist reads;
// the energy itself keeps every digit.
inline std::string EnergyDescriptionLine(double energy) {
    return "Energy: " + ShownValueText(energy, TShownQuantity::Hartree);
}
