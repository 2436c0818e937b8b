// The plain-text form of a molecule (atom lines, then optionally "Bonds" and bond lines)
// and its clipboard commands.
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/text_basic.h"
#include "molecule/mol_data.h"
#include "molecule/atom_lines.h"
#include "platform/clipboard.h"

namespace moltext_detail {

bool HasCharAboveBlank(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) > 32) return true;
    return false;
}

// Takes the last blank-separated token off the line; false when none is left.
bool CutLastToken(std::string& line, std::string& token) {
    size_t e = line.size();
    while (e > 0 && static_cast<unsigned char>(line[e - 1]) <= 32) --e;
    if (e == 0) return false;
    size_t b = e;
    while (b > 0 && static_cast<unsigned char>(line[b - 1]) > 32) --b;
    token = line.substr(b, e - b);
    line.erase(b);
    return true;
}

char BondLetter(TBondType t) {
    switch (t) {
    case btAromatic: return 'A';
    case btDouble: return 'D';
    case btTriple: return 'T';
    case btHBond: return 'H';
    default: return 0;
    }
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) s += "\r\n";
        s += lines[i];
    }
    return s;
}

} // namespace moltext_detail

void TMolDataSource::ReadCoordsFromStrings(const std::vector<std::string>& strings, int begline, int lastline) {
    using namespace moltext_detail;
    struct ReadAtom {
        int el;
        int alt;
        TVect pos;
    };
    std::vector<ReadAtom> atoms;
    if (begline < 0) begline = 0;
    if (lastline >= int(strings.size())) lastline = int(strings.size()) - 1;
    for (int l = begline; l <= lastline; ++l) {
        std::string line = strings[l];
        if (!HasCharAboveBlank(line)) continue;
        for (char& c : line)
            if (c == ',') c = '.';
        std::string tz, ty, tx, tel;
        double x = 0, y = 0, z = 0;
        int el = 0;
        bool ok = CutLastToken(line, tz) && TryStrToFloat(tz, z) && CutLastToken(line, ty) && TryStrToFloat(ty, y) &&
                  CutLastToken(line, tx) && TryStrToFloat(tx, x) && CutLastToken(line, tel) && TryGetAtomCharge(tel, el);
        if (!ok) {
            if (!atoms.empty()) break;
            continue;
        }
        int alt = 0;
        std::string rest;
        if (CutLastToken(line, rest)) {
            try {
                alt = AtomTypeNum(rest);
            } catch (const EQuorvantaError&) {
                alt = 0;
            }
        }
        atoms.push_back(ReadAtom{el, alt, TVect{x, y, z}});
    }
    if (atoms.empty()) {
        if (!strings.empty()) throw EQuorvantaError("Incorrect molecule text!");
        return;
    }
    bool allzero = true;
    for (const auto& a : atoms)
        if (a.el != 0) allzero = false;
    for (const auto& a : atoms) AddAtom(allzero ? a.alt : a.el, a.pos);
}

// Bond lines with atom numbers outside 1..atom count are skipped, so that no bond can refer
// to a missing atom.
void TMolDataSource::ReadBondsFromStrings(const std::vector<std::string>& strings, int begline, int lastline) {
    if (begline < 0) begline = 0;
    if (lastline >= int(strings.size())) lastline = int(strings.size()) - 1;
    std::vector<TBondInfo> read;
    for (int l = begline; l <= lastline; ++l) {
        std::vector<std::string> w = SeekStrings(strings[l]);
        if (w.size() < 2 || w.size() > 3) continue;
        int a1 = 0, a2 = 0;
        if (!TryStrToIntStd(w[0], a1) || !TryStrToIntStd(w[1], a2)) continue;
        if (a1 < 1 || a1 > FAtomsCount || a2 < 1 || a2 > FAtomsCount) continue;
        TBondType t = btSingle;
        if (w.size() == 3 && w[2].size() == 1) {
            switch (w[2][0]) {
            case 'a': case 'A': t = btAromatic; break;
            case 'd': case 'D': t = btDouble; break;
            case 't': case 'T': t = btTriple; break;
            case 'h': case 'H': t = btHBond; break;
            default: t = btSingle;
            }
        }
        read.push_back({a1 - 1, a2 - 1, t});
    }
    AddBondsOnce(read);
}

std::vector<std::string> TMolData::WriteToStrings(bool withbonds) const {
    std::vector<std::string> r;
    if (FAtomsCount == 0) return r;
    for (int i = 0; i < FAtomsCount; ++i) r.push_back(GetFormat1AtomCoord(FAtoms[i].AtomType, FAtoms[i].Pos));
    if (withbonds && FBondsCount > 0) {
        r.push_back("Bonds");
        for (int i = 0; i < FBondsCount; ++i) {
            std::string s = InsertDigitToStr("", std::to_string(FBonds[i].atom1 + 1), -1);
            s = InsertDigitToStr(s, std::to_string(FBonds[i].atom2 + 1), -8);
            char letter = moltext_detail::BondLetter(FBonds[i].bondtype);
            if (letter) {
                s += "  ";
                s += letter;
            }
            r.push_back(s);
        }
    }
    return r;
}

void TMolData::ReadFromStrings(const std::vector<std::string>& strings, bool canreadbonds, bool CountHBonds) {
    Clear();
    int bondsline = -1;
    if (canreadbonds)
        for (size_t i = 0; i < strings.size(); ++i) {
            std::string t = CuttenString(strings[i]);
            for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (t == "bonds") {
                bondsline = int(i);
                break;
            }
        }
    int lastatomline = bondsline >= 0 ? bondsline - 1 : int(strings.size()) - 1;
    std::vector<std::string> atomlines(strings.begin(), strings.begin() + (lastatomline + 1));
    ReadCoordsFromStrings(atomlines, 0, lastatomline);
    if (bondsline >= 0 && bondsline + 1 < int(strings.size()))
        ReadBondsFromStrings(strings, bondsline + 1, int(strings.size()) - 1);
    else if (FAtomsCount < 1000)
        CountBonds(false, CountHBonds, false);
}

void TMolData::PasteFromClipboard() {
    Clear();
    std::string text = qv::GetClipboard().GetText();
    try {
        ReadFromStrings(GetStringListFromString(text, false), true, false);
    } catch (const std::exception&) {
        throw EQuorvantaError("Incorrect molecule text");
    }
}

void TMolData::CopyToClipboard() const {
    qv::GetClipboard().SetText(moltext_detail::JoinLines(WriteToStrings(true)));
}
