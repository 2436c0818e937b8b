#pragma once
// Fixed word tables of the Gaussian route, the population headers, and the
// lines of a job's archive entry with their places in the file.
#include <string>
#include <vector>

#include "foundation/simple_helpers.h"
#include "results/parser_list.h"

// Words of methods, basis sets and other keywords; built on first use.
const TParserList& MethodsStrings();
const TParserList& BasisesStrings();
const TParserList& KeywordsStrings();

struct TAtomPropHeaderRec {
    const char* text;
    int column;
};
// Five layouts of three headers: entry layout * 3 + kind (kind 0 charges,
// 1 charges with hydrogens summed into heavy atoms, 2 spin densities).
extern const TAtomPropHeaderRec AtomPropHeaders[15];

// Archive fields that hold a job's energy, from the highest level of theory
// down; a key matches every field that begins with it.
extern const char* const ArcEnergyKeys[15];

// Builds the word tables now (safe to call again).
void PrepareResultTables();

class TArcLines : public TParserList {
public:
    TArcLines() = default;
    ~TArcLines();
    // Appends a field with its place; a text above 1000 characters is refused (-1).
    int AddWithPos(const std::string& text, int line, int pos);
    // The place of field `index` (the text is GetString; this hides the line view).
    TTextLine GetLine(int index) const;
    bool HasLinePos(int index) const;
    void TryDisposeLine(int index);
    void Clear();

private:
    std::vector<TTextLine> FPos;
    std::vector<bool> FHasPos;
};
