/*
 * Reads one vibrational mode from a column of a Gaussian frequency block and measures how far a
 * mode stretches the bonds of a molecule. The reader fills one displacement vector per atom, then
 * takes symmetry, frequency and intensities from the label lines, and records which source columns
 * each value came from. The bond measures combine those vectors with the coordinates of the parent
 * geometry, so they give 0 until such a geometry is known. The small helpers in freqgeom test
 * fixed columns of a line and turn unreadable numbers into 0.
 */
#include "results/normal_mode.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "foundation/text_basic.h"
#include "molecule/isotopes.h"
#include "results/job_data.h"
#include "results/reader_numbers.h"

const char* const FreqDescript[7] = {"Symmetry    ", "Frequency   ", "Red. mass   ", "Frc consts  ",
                                     "IR Inten    ", "Raman Activ ", "Depolar: "};

// A geometry set on the mode itself wins over the job's main one; with neither, the result is null
// and callers have to test for it.
TStepGeometry* TFreqGeometry::GetParentGeometry() const {
    if (FParentGeometry) return FParentGeometry;
    return FParentJob ? FParentJob->GetMainGeometry() : nullptr;
}

double TFreqGeometry::GetBondDisplacement2(int atom1, int atom2) const {
    const TStepGeometry* g = GetParentGeometry();
    if (!g || atom1 < 0 || atom2 < 0 || atom1 >= fcount || atom2 >= fcount) return 0;
    const auto& coords = g->SourceCoords(0).Coords;
    // The mode and the geometry can differ in atom count, so the indices are checked against both.
    if (atom1 >= static_cast<int>(coords.size()) || atom2 >= static_cast<int>(coords.size())) return 0;
    TVect d = SubstrVects(GetVect(atom2), GetVect(atom1));
    TVect b = SubstrVects(coords[static_cast<size_t>(atom2)], coords[static_cast<size_t>(atom1)]);
    // This is the part of the relative displacement that lies along the bond. With d = (0.3, 0.4,
    // 0) and b = (2, 0, 0) it is 0.6 / 2 = 0.3, and 0.09 is returned; the sideways 0.4 does not
    // count.
    double p = ScalMult(d, b) / Safe(b.VectRad());
    return p * p;
}

double TFreqGeometry::GetSumBondsDisplacement2() const {
    const TStepGeometry* g = GetParentGeometry();
    if (!g) return 0;
    double s = 0;
    for (int b = 0; b < g->BondsCount(); ++b)
        s += GetBondDisplacement2(g->FBonds[static_cast<size_t>(b)].atom1, g->FBonds[static_cast<size_t>(b)].atom2);
    return s;
}

namespace freqgeom {
// Blanks and control characters both count as empty, and a line shorter than 17 characters is
// judged by what it has.
bool Blank17(const std::string& s) {
    for (size_t i = 0; i < 17 && i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) > 32) return false;
    return true;
}

char CharAt(const std::string& s, int col) { return col >= 1 && col <= static_cast<int>(s.size()) ? s[col - 1] : '\0'; }

// The column is 1-based. The length is tested before compare, which would throw for a start beyond
// the end of the line.
bool HoldsAt(const std::string& s, const char* text, int col) {
    std::string t(text);
    return col >= 1 && s.size() >= static_cast<size_t>(col) - 1 + t.size() && s.compare(col - 1, t.size(), t) == 0;
}

double Tolerant(const std::string& w, bool& ok) {
    double v = 0;
    ok = resnum::TryTolerantFloat(w, v);
    return ok ? v : 0;
}
} // namespace freqgeom

void TFreqGeometry::ReadFreqsFromGaussList(const TParserList& list, int begline, int lastline,
                                           const TIntArray& atoms, int colnum, int& linescount) {
    TGeometry::Clear();
    sourcebeg = begline;
    sourcelast = lastline;
    // Each mode takes 23 characters of a row, so the third column (colnum 2) is shifted by 46.
    const int a = 23 * colnum;
    int header = -1;
    for (int l = begline; l <= begline + 12; ++l) {
        std::string s(list.GetLine(l));
        if (freqgeom::HoldsAt(s, "Atom AN", 2) || freqgeom::HoldsAt(s, "Atom  AN", 3) ||
            freqgeom::HoldsAt(s, "Atom AN", 3)) {
            header = l;
            break;
        }
    }
    // Without a recognised header the rows are taken to start nine lines below the line of mode
    // numbers.
    const int firstatom = header >= 0 ? header + 1 : begline + 9;
    const int n = atoms.fcount;
    // Frozen atoms leave blank rows or gaps in the atom numbers.
    bool frozen = false;
    {
        int cur = firstatom;
        for (int i = 0; i < n; ++i) {
            std::string s(list.GetLine(cur));
            // An entry of 0 or less in atoms has no row of its own unless column 10 of the current
            // row is '0'. The reading loop below repeats this test and gives such atoms a zero
            // vector.
            if (atoms.GetItem(i) <= 0 && freqgeom::CharAt(s, 10) != '0') continue;
            if (freqgeom::Blank17(std::string(list.GetLine(firstatom + i)))) {
                frozen = true;
                break;
            }
            ++cur;
        }
    }
    const std::string firstline(list.GetLine(firstatom));
    // A first decimal point in column 17 marks the wider layout, whose value columns lie two
    // characters further right.
    const bool newer = firstline.find('.') != std::string::npos && firstline.find('.') == 16;
    int cur = firstatom;
    for (int i = 0; i < n; ++i) {
        std::string s(list.GetLine(cur));
        if (atoms.GetItem(i) <= 0 && freqgeom::CharAt(s, 10) != '0') {
            Add(TVect{0, 0, 0});
            continue;
        }
        if (frozen) {
            // The row is not advanced here, so once the printed rows end, the remaining atoms also
            // get zero vectors.
            if (freqgeom::Blank17(s)) {
                Add(TVect{0, 0, 0});
                continue;
            }
            auto w = SeekStrings(s);
            int num = 0;
            // The row belongs to a later atom. If it starts with 5 while i is 2 (atom 3), atoms 3
            // and 4 get zero vectors and the row waits for atom 5.
            if (!w.empty() && resnum::TryStrictInt(w[0], num) && num > i + 1) {
                Add(TVect{0, 0, 0});
                continue;
            }
        }
        if (freqgeom::Blank17(s)) {
            // With no frozen atoms a blank row means the table ended early; the mode then keeps
            // fewer vectors than atoms.
            if (FParentJob) FParentJob->FSignificantReadError = true;
            break;
        }
        auto w = SeekStrings(s);
        TVect v{0, 0, 0};
        bool ok;
        // Two leading words precede the x, y, z triples: colnum 1 reads words 5, 6 and 7, counted
        // from 0.
        size_t base = static_cast<size_t>(3 * colnum + 2);
        if (base < w.size()) v.x = freqgeom::Tolerant(w[base], ok);
        if (base + 1 < w.size()) v.y = freqgeom::Tolerant(w[base + 1], ok);
        if (base + 2 < w.size()) v.z = freqgeom::Tolerant(w[base + 2], ok);
        Add(v);
        if (newer)
            AddSourceLine(cur, a + 11, a + 33);
        else
            AddSourceLine(cur, a + 9, a + 31);
        ++cur;
    }
    // Rows used, not atoms: atoms given a zero vector without a row are left out.
    linescount = cur - firstatom;
    // Label lines: symmetry first, then the labelled values.
    for (int l = begline + 1; l <= firstatom - 2; ++l) {
        std::string s(list.GetLine(l));
        std::string label(resnum::Columns(s, 2, 13));
        std::string rest = s;
        // Overwriting the label with blanks keeps words of the label out of the split, so colnum
        // indexes the values directly.
        for (size_t k = 0; k < 15 && k < rest.size(); ++k) rest[k] = ' ';
        auto w = SeekStrings(rest);
        std::string v = colnum < static_cast<int>(w.size()) ? w[static_cast<size_t>(colnum)] : std::string();
        bool ok = false;
        if (l == begline + 1) {
            label = FreqDescript[0];
            FSym = v;
        } else if (label.rfind("Frequencies", 0) == 0) {
            FFreq = freqgeom::Tolerant(v, ok);
            label = FreqDescript[1];
        } else if (label.rfind("IR Inten", 0) == 0) {
            FIRInten = freqgeom::Tolerant(v, ok);
            label = FreqDescript[4];
        } else if (label.rfind("Raman Activ", 0) == 0) {
            double x = freqgeom::Tolerant(v, ok);
            // An unreadable value leaves this unset, whereas the frequency and IR intensity become
            // 0.
            FRamAct = ok ? std::optional(x) : std::nullopt;
            label = FreqDescript[5];
        } else if (label.rfind("Dip. str.", 0) == 0) {
            double x = freqgeom::Tolerant(v, ok);
            FDipStr = ok ? std::optional(x) : std::nullopt;
        } else if (label.rfind("Rot. str.", 0) == 0) {
            double x = freqgeom::Tolerant(v, ok);
            FRotStr = ok ? std::optional(x) : std::nullopt;
        }
        int last = a + 28;
        if (l == begline + 1 && static_cast<int>(s.size()) < last) last = static_cast<int>(s.size());
        AddSourceLine(l, a + 16, last);
        Description.Add(label + v);
    }
    if (header >= 0) {
        if (newer)
            AddSourceLine(header, a + 17, a + 32);
        else
            AddSourceLine(header, a + 15, a + 30);
    }
    Name = "Frequency " + resnum::FormatFixed(Freq(), 2) + " (" + FSym + ")";
}

