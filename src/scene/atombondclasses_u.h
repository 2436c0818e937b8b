#pragma once
// Atoms and bonds of the current molecule as scene objects: position and element, label,
// selection and visibility flags, and the style in force. The scene build adds their figures.
#include <memory>
#include <string>

#include "foundation/geometry.h"
#include "molecule/BasicMolDecl_styles.h"
#include "molecule/chemdata_u.h"
#include "render/picsandcaptions.h"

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
    bool Visible = true;
    bool FHide = false;
    bool FSpecHide = false;
    TAtomTypeInfo FCurStyle;
    int FSchemeApplied = 0;
    bool FShowAsDummy = false;

    // Not selected; the caption takes the current scheme's caption style.
    TAtom();
    virtual ~TAtom() = default;
    TAtom(const TAtom&) = delete;
    TAtom& operator=(const TAtom&) = delete;

    // The individual style when set, else the current scheme's style of the element.
    const TAtomTypeInfo& GetSourceStyle() const;
    void UpdateCurStyle();
    void SetNewStyle(const TAtomTypeInfo& newstyle);
    void RestoreDefaultStyle();
    // Copies the caption; true when its text changed.
    bool SetCaption(const TCaptionData& newcaption);
    // Drops cached pictures so that the atom is drawn again (the scene keeps its caches).
    void StyleChanged();
    bool Hidden() const { return FHide || FSpecHide; }
    // Van der Waals radius of the element from the current radii table.
    double GetVanRad() const;

    // Counts of StyleChanged calls (the scene's picture cache reads it).
    int FStyleVersion = 0;
};

class TBond {
public:
    int Atom1 = 0; // 0-based atom numbers
    int Atom2 = 0;
    TBondType Typ = btSingle;
    std::unique_ptr<TBondTypeInfo> StyleInfo;
    TCaptionData caption;
    bool FHide = false;

    TBond();
    virtual ~TBond() = default;
    TBond(const TBond&) = delete;
    TBond& operator=(const TBond&) = delete;

    void SetCaption(const TCaptionData& newcaption) { caption.Assign(newcaption); }
    void SetNewStyle(const TBondTypeInfo& newstyle);
    void RestoreDefaultStyle() { StyleInfo.reset(); }
    // True when the bond joins atomnum; otheratom receives the other end.
    bool IsWithAtom(int atomnum, int& otheratom) const;
    bool HasDummyAtom() const;
    bool HasHydrogenAtom() const;
};

// Bond order to bond type: <= 0.55 H-bond, < 1.2 Single, < 1.65 Aromatic, < 2.5 Double, else Triple.
TBondType BondOrderToType(double order);
