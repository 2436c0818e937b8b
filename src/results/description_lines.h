#pragma once
// The description lines of a structure, kept on the heap only once a line is written: the
// steps of a long trajectory have none, and an empty list costs one pointer. Reads through a
// const object see an empty list without making one; the list itself is reached by conversion
// (a non-const object makes it) and the usual calls are passed on.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "results/parser_list.h"

class TDescriptionLines {
public:
    TDescriptionLines() = default;
    TDescriptionLines(const TDescriptionLines& other) : FLines(Copy(other)) {}
    TDescriptionLines& operator=(const TDescriptionLines& other) {
        if (this != &other) FLines = Copy(other);
        return *this;
    }
    TDescriptionLines(TDescriptionLines&&) noexcept = default;
    TDescriptionLines& operator=(TDescriptionLines&&) noexcept = default;

    bool Made() const { return FLines != nullptr; }
    const TParserList& Read() const {
        static const TParserList empty;
        return FLines ? *FLines : empty;
    }
    TParserList& Lines() {
        if (!FLines) FLines = std::make_unique<TParserList>();
        return *FLines;
    }
    operator const TParserList&() const { return Read(); }
    operator TParserList&() { return Lines(); }

    int Count() const { return FLines ? FLines->Count() : 0; }
    std::string_view GetLine(int index) const { return Read().GetLine(index); }
    std::string_view LineView(int index) const { return Read().GetLine(index); }
    std::string GetString(int index) const { return std::string(GetLine(index)); }
    std::string GetText() const { return Read().GetText(); }
    int Add(std::string_view s) { return Lines().Add(s); }
    void AddStrings(const std::vector<std::string>& strlist) { Lines().AddStrings(strlist); }
    void Insert(int index, std::string_view s) { Lines().Insert(index, s); }
    // Ignored for an index out of range, as in the list (and so without making one).
    void SetString(int index, std::string_view s) {
        if (FLines) FLines->SetString(index, s);
    }
    // Empty again, the heap block freed.
    void Clear() { FLines.reset(); }

    int FindCopyFromTo(std::string_view s, int firstchar, int begline, int lastline) const {
        return Read().FindCopyFromTo(s, firstchar, begline, lastline);
    }
    int FindCopiesFromTo(std::initializer_list<TColumnMarker> markers, int begline, int lastline,
                         int& foundnum) const {
        return Read().FindCopiesFromTo(markers, begline, lastline, foundnum);
    }

private:
    static std::unique_ptr<TParserList> Copy(const TDescriptionLines& other) {
        return other.FLines ? std::make_unique<TParserList>(*other.FLines) : nullptr;
    }

    std::unique_ptr<TParserList> FLines;
};
