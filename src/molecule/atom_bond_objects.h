#pragma once
// Atoms and bonds of the current molecule as scene objects: position and element, label,
// selection and visibility flags, and the style in force. The scene build adds their figures.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/geometry.h"
#include "molecule/chem_data.h"
#include "render/atom_bond_styles.h"
#include "render/captions.h"
#include "render/spheres.h"

class T3dfigure;
class TSphere;
class TCylinder;
class TScheme;

class TAtom {
public:
    // The atom's own sphere maps (lit and in shadow), rendered when first needed.
    std::unique_ptr<TSphereMap> fmap;
    std::unique_ptr<TSphereMap> fshmap;
    // The sphere figure of the last scene build (owned by the scene list).
    TSphere* fsphere = nullptr;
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
    // Drops the atom's own sphere maps (they are rendered again when needed).
    void StyleChanged();
    bool Hidden() const { return FHide || FSpecHide; }
    // Van der Waals radius of the element from the current radii table.
    double GetVanRad() const;

    // Counts of StyleChanged calls.
    int FStyleVersion = 0;

    // Scene: the label painted on the surface; own maps; figures of the atom.
    bool SurfLabeled() const;
    bool AtomUsesIndividualMap() const;
    const TSphereMap* GetMap();
    const TSphereMap* GetShMap();
    void DrawMap();
    void DrawShMap();
    void FreeMap() { fmap.reset(); }
    void FreeShMap() { fshmap.reset(); }
    void GenerateToScene();
    bool PointInSelf(double vx, double vy, double& z);
    bool WithinScreen() const;
};

class TBond {
public:
    // Figures of the last scene build (owned by the scene list).
    std::vector<T3dfigure*> ffigures;
    TCylinder* fcyl = nullptr;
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
    // True when the bond shares an atom with bonds[bondnum]; commonatom receives it.
    bool ConnectedWithBond(int bondnum, int& commonatom) const;
    // The individual style when set, else the scheme's style of the bond type.
    const TBondTypeInfo& GetStyle() const;
    bool SurfLabeled() const;
    void GenerateToScene();
    bool PointInSelf(double vx, double vy, double& z);
};

// While display schemes are mixed, the scheme of slot `slot` of the scheme list (null when schemes
// are not mixed or the slot is empty); the scheme list installs it.
extern std::function<const TScheme*(int slot)> MixedSchemeOfSlot;

// Offsets of cylnum parallel cylinders of radius cylrad around the z axis.
void SetCylsToRound(double cylrad, int cylnum, std::vector<TVect>& cyls);
// End points of a line between two spheres that keeps gapdist from each; false when the
// centres are too close.
bool CountLineCoordsToAvoidSphereIntersection(const TVect& sphpos1, const TVect& sphpos2, TVect& pos1, double sphrad1,
                                              double sphrad2, double gapdist, TVect& pos2);

// Bond order to bond type: <= 0.55 H-bond, < 1.2 Single, < 1.65 Aromatic, < 2.5 Double, else Triple.
TBondType BondOrderToType(double order);
