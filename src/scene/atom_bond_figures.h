#pragma once
// Figures of a molecule's atoms and bonds, kept by atom and bond number: what the last
// scene build made of each, and the atoms' own sphere maps (a labelled, individually styled or
// other-scheme atom), which live until the atom's style stamp or the light changes.
#include "foundation/geometry.h"
#include "render/spheres.h"

#include <cstdint>
#include <memory>
#include <vector>

class T3dfigure;
class TSphere;
class TCylinder;
class TAtom;
class TMolecule;
struct TPicture;
struct TScene;

// Offsets of cylnum parallel cylinders of radius cylrad around the z axis.
void SetCylsToRound(double cylrad, int cylnum, std::vector<TVect>& cyls);
// End points of a line between two spheres that keeps gapdist from each; false when the
// centres are too close.
bool CountLineCoordsToAvoidSphereIntersection(const TVect& sphpos1, const TVect& sphpos2, TVect& pos1, double sphrad1,
                                              double sphrad2, double gapdist, TVect& pos2);

struct TAtomFigures {
    TSphere* sphere = nullptr; // owned by the scene list
    std::unique_ptr<TSphereMap> map;
    std::unique_ptr<TSphereMap> shmap;
    std::uint64_t mapstamp = 0; // the atom's style stamp and the light the maps were rendered with
    bool visible = true;        // the atom was shown when last drawn (its bonds are drawn then)
};

struct TBondFigures {
    std::vector<T3dfigure*> figures; // owned by the scene list
    TCylinder* cyl = nullptr;
};

class TMoleculeFigures {
public:
    // The entry of atom or bond num (made when missing).
    TAtomFigures& Atom(int num);
    TBondFigures& Bond(int num);
    // Null when the atom or bond has no figure (or num is out of range).
    TSphere* AtomSphere(const TMolecule& mol, int num) const;
    TCylinder* BondCylinder(const TMolecule& mol, int num) const;
    // The light the maps are rendered with from now on (OwnMapsLight), taken by each build before
    // its atoms.
    void TakeLight(std::uint64_t light) { flight = light; }
    // The maps of entry num when they were rendered for this atom's present style under the light
    // taken, else none.
    void CheckMaps(int num, const TAtom& atom);
    // Forgets the figures of every entry (the scene list is being cleared); the maps stay.
    void ForgetFigures(const TMolecule& mol);
    // Atoms or bonds of the molecule were removed since the figures were made, so numbers
    // no longer match: no figure is found until the next build, which starts by forgetting them.
    bool Renumbered(const TMolecule& mol) const;
    void ForgetIfRenumbered(const TMolecule& mol) {
        if (Renumbered(mol)) ForgetFigures(mol);
    }
    // Drops the entries beyond the given counts.
    void Trim(int atomscount, int bondscount);
    // Drops everything.
    void Clear(const TMolecule& mol);

private:
    std::vector<TAtomFigures> fatoms;
    std::vector<TBondFigures> fbonds;
    std::uint64_t fnumbering = 0; // the molecule's numbering stamp the figures were made under
    std::uint64_t flight = 0;     // the light of the last build
};

// The table of the molecule the scene shows.
TMoleculeFigures& MoleculeFigures(TScene& scene);
// What the atoms' own maps are rendered from besides their styles: the scheme drawn with, whole
// (SphereMapLightStamp), and while schemes are mixed every scheme an atom may take its style from.
std::uint64_t OwnMapsLight(TPicture& pic);

// Adds the figures of a visible atom or of a bond to the scene and records them.
void GenerateAtomFigures(TPicture& pic, TScene& scene, TMolecule& mol, int atomnum);
void GenerateBondFigures(TPicture& pic, TScene& scene, TMolecule& mol, int bondnum);
// The atom's own sphere maps (or the shared map of its element or selection), rendered when
// first needed; null for the lit map when lighting is off.
const TSphereMap* AtomMap(TPicture& pic, TScene& scene, const TMolecule& mol, int atomnum);
const TSphereMap* AtomShMap(TPicture& pic, TScene& scene, const TMolecule& mol, int atomnum);
// Whether the pixel lies on the figure of the atom or bond; z receives its depth.
bool AtomPointInSelf(TScene& scene, const TMolecule& mol, int atomnum, double vx, double vy, double& z);
bool BondPointInSelf(TScene& scene, const TMolecule& mol, int bondnum, double vx, double vy, double& z);
// The atom's sphere stands in front of the viewer and inside the picture.
bool AtomWithinScreen(TPicture& pic, TScene& scene, const TMolecule& mol, int atomnum);
