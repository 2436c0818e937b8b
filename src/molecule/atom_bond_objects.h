#pragma once
// Atoms and bonds of the current molecule: position and element, label, selection and visibility
// flags, and the style in force. Their figures and sphere maps are kept by the scene, by number.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/atom_bond_styles.h"
#include "foundation/caption_data.h"
#include "foundation/geometry.h"
#include "molecule/chem_data.h"

class TMolecule;

class TAtom {
public:
    std::string Name;
    TVect pos; // angstrom
    TAtomType typ = 0;
    bool ShowVanSphere = false;
    TCaptionData caption;
    bool IgnoreSmallDigsForCaption = false;
    std::unique_ptr<TAtomTypeInfo> FIndividStyle;
    bool Selected = false;
    bool GraySelection = false;
    bool FHide = false;
    bool FSpecHide = false;
    int FSchemeApplied = 0;

    // Not selected, with the default label; a new atom of the current molecule takes the label
    // style of the display scheme in force, and the scene works out its style in force.
    TAtom();
    ~TAtom() = default;
    TAtom(const TAtom&) = delete;
    TAtom& operator=(const TAtom&) = delete;

    // The style in force is worked out by the scene, when drawn, from the individual style, the
    // display scheme and the selection.
    void SetNewStyle(const TAtomTypeInfo& newstyle);
    void RestoreDefaultStyle();
    // Copies the caption; true when its text changed.
    bool SetCaption(const TCaptionData& newcaption);
    // Gives the atom a new style stamp: what was drawn from its old style is drawn again.
    void StyleChanged();
    bool Hidden() const { return FHide || FSpecHide; }
    // Van der Waals radius of the element from the current radii table.
    double GetVanRad() const;

    // Unique among all atoms ever made, renewed by StyleChanged: caches of what is drawn from the
    // atom's style (its own sphere maps) compare it.
    std::uint64_t FStyleStamp;

    // The label is painted on the atom's surface.
    bool SurfLabeled() const { return !caption.IsNil() && caption.fOnAtom && caption.fstyle3d; }
};

// The label of a bond. Most bonds carry no text and the same style, so the record is shared and
// copied when one bond's label is changed; no record at all stands for a default label.
class TBondCaption {
public:
    const TCaptionData& Get() const { return frec ? *frec : Default(); }
    // The default label, without a record of its own.
    bool Usual() const { return !frec; }
    // Both hold the same record (so the same label).
    bool SharesRecord(const TBondCaption& other) const { return frec && frec == other.frec; }
    // The bond's own record, copied first when shared.
    TCaptionData& Edit();
    void Set(const TCaptionData& caption) { Edit().Assign(caption); }
    void SetText(const std::string& text);
    // Takes the style of the shared record (without text); a label with text keeps its text.
    void SetProps(const std::shared_ptr<TCaptionData>& style);

private:
    std::shared_ptr<TCaptionData> frec;
    static const TCaptionData& Default();
};

class TBond {
public:
    int Atom1 = 0; // 0-based atom numbers
    int Atom2 = 0;
    TBondType Typ = btSingle;
    bool FHide = false;
    std::unique_ptr<TBondTypeInfo> StyleInfo;
    TBondCaption caption;

    TBond();
    TBond(const TBond&) = delete;
    TBond& operator=(const TBond&) = delete;

    const TCaptionData& Caption() const { return caption.Get(); }
    void SetCaption(const TCaptionData& newcaption) { caption.Set(newcaption); }
    void SetNewStyle(const TBondTypeInfo& newstyle);
    void RestoreDefaultStyle() { StyleInfo.reset(); }
    // True when the bond joins atomnum; otheratom receives the other end.
    bool IsWithAtom(int atomnum, int& otheratom) const;
    bool HasDummyAtom(const TMolecule& mol) const;
    bool HasHydrogenAtom(const TMolecule& mol) const;
    // True when the bond shares an atom with mol.bonds[bondnum]; commonatom receives it.
    bool ConnectedWithBond(const TMolecule& mol, int bondnum, int& commonatom) const;
    // The label is painted on the bond's cylinder.
    bool SurfLabeled() const {
        const TCaptionData& c = Caption();
        return !c.IsNil() && c.fOnAtom && c.fstyle3d;
    }
};

// Bond order to bond type: <= 0.55 H-bond, < 1.2 Single, < 1.65 Aromatic, < 2.5 Double, else Triple.
TBondType BondOrderToType(double order);
