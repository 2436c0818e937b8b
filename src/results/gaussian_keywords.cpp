/*
 * Holds the constant word and header tables for reading Gaussian output, and the list of archive
 * fields with their places. The three word lists are copied from plain arrays into parser lists on
 * first use, or ahead of time through PrepareResultTables. TArcLines keeps the field texts in its
 * base list and the places in two vectors under the same index, so a field's text and place are
 * found by one number.
 */
#include "results/gaussian_keywords.h"

// Constant data: ready before any start-up code runs.
const char* const ArcEnergyKeys[15] = {"CCSD(T)", "QCISD(T)", "CCSD", "QCISD", "CCD", "CISD", "MP5", "MP4SDTQ",
                                       "MP4SDQ", "MP4DQ", "MP4D", "MP4", "MP3", "MP2", "HF"};

// Entries are found by position, so their order matters more than their text: entry 10 is layout
// 3, kind 1 (3 * 3 + 1). Some texts occur in several layouts, as entries 3 and 6 do, so a text
// alone does not tell the layout.
const TAtomPropHeaderRec AtomPropHeaders[15] = {
    {"Total atomic charges:", 2},
    {"Atomic charges with hydrogens summed into heavy atoms:", 2},
    {"Total atomic spin densities:", 2},
    {"Mulliken atomic charges", 2},
    {"Atomic charges with hydrogens summed into heavy atoms", 2},
    {"Mulliken atomic spin densities", 2},
    {"Mulliken atomic charges", 2},
    {"Mulliken charges with hydrogens summed into heavy atoms", 2},
    {"Mulliken atomic spin densities", 2},
    {"Mulliken charges:", 2},
    {"Mulliken charges with hydrogens summed into heavy atoms:", 2},
    {"Mulliken atomic spin densities", 2},
    {"Mulliken charges and spin densities:", 2},
    {"Mulliken charges and spin densities with hydrogens summed into heavy atoms:", 2},
    {"qwertyiuop", 2},
};

namespace kwtables {
const char* const Methods[] = {"hf",  "b3lyp", "blyp", "b3pw91", "mpw1pw91", "am1",      "mp2",   "mp4",
                               "qcisd", "ccsd", "casscf", "g1",   "g2",       "cbs",      "uff",   "dreiding",
                               "amber", "zindo", "cis",  "sac",    "rpa",      "g2mp2",    "pm3"};
const char* const Basises[] = {"sto-", "-31", "1g", "d95", "shc", "cep-", "lanl",
                               "sdd",  "cc-pv", "5d", "6d", "7f", "10f"};
const char* const Keywords[] = {"test", "opt",    "scan",  "freq",   "geom",   "trajectory", "irc",
                                "scrf", "gen",    "extrabasis", "massage", "charge", "guess", "cube",
                                "pop",  "output", "field", "pseudo", "nosym"};

// The array's length is deduced, so a word can be added to a table without changing a count.
template <size_t N>
TParserList ListOf(const char* const (&words)[N]) {
    TParserList list;
    for (const char* w : words) list.Add(w);
    return list;
}
} // namespace kwtables

// The static local is built once, even when several threads call first, and the returned reference
// stays valid until the program's exit.
const TParserList& MethodsStrings() {
    static const TParserList list = kwtables::ListOf(kwtables::Methods);
    return list;
}

const TParserList& BasisesStrings() {
    static const TParserList list = kwtables::ListOf(kwtables::Basises);
    return list;
}

const TParserList& KeywordsStrings() {
    static const TParserList list = kwtables::ListOf(kwtables::Keywords);
    return list;
}

void PrepareResultTables() {
    MethodsStrings();
    BasisesStrings();
    KeywordsStrings();
}

TArcLines::~TArcLines() { Clear(); }

int TArcLines::AddWithPos(const std::string& text, int line, int pos) {
    // Refused before anything is stored, so the text list and the place vectors keep the same
    // indexes.
    if (text.size() > 1000) return -1;
    const int index = Count();
    Add(text);
    FPos.resize(static_cast<size_t>(index + 1));
    // Fields appended through the plain Add have no entry yet; they are filled in here as having
    // no place.
    FHasPos.resize(static_cast<size_t>(index + 1), false);
    TTextLine t;
    t.linenum = line;
    t.beg = static_cast<std::uint16_t>(pos);
    // The last column is inclusive: a text of 3 characters at pos 5 ends at 7.
    t.last = static_cast<std::uint16_t>(pos + static_cast<int>(text.size()) - 1);
    FPos[static_cast<size_t>(index)] = t;
    FHasPos[static_cast<size_t>(index)] = true;
    return index;
}

bool TArcLines::HasLinePos(int index) const {
    return index >= 0 && index < static_cast<int>(FHasPos.size()) && FHasPos[static_cast<size_t>(index)];
}

TTextLine TArcLines::GetLine(int index) const {
    if (!HasLinePos(index)) return TTextLine{};
    return FPos[static_cast<size_t>(index)];
}

void TArcLines::TryDisposeLine(int index) {
    // Drops only the mark; the text stays, and so do the indexes of the other fields.
    if (HasLinePos(index)) FHasPos[static_cast<size_t>(index)] = false;
}

void TArcLines::Clear() {
    FPos.clear();
    FHasPos.clear();
    TParserList::Clear();
}
