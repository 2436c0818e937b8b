#pragma once
// Colouring atoms by a per-atom value through individual atom styles, with the state before the
// colouring kept so that closing without applying puts it back.
#include "foundation/atom_bond_styles.h"

#include <array>
#include <memory>
#include <vector>

struct TPicture;
struct TScene;
class TMolecule;

struct TAtomColoring {
    std::array<TColor, 2> twocolors{};  // low end, high end
    std::array<TColor, 5> fivecolors{};
    bool usefive = true;
    double minval = -0.1, maxval = 0.1;
    double shine = 0; // 0..1
};

// The colour of a value: in five-colour mode the shared map at (value - min) / (max - min), in
// two-colour mode k low + (1 - k) high with k = (max - value) / (max - min). A range whose
// minimum equals its maximum gives every value the middle colour.
fColor AtomValueColor(TPicture& pic, double value, const TAtomColoring& c);

class TColorAtomsSession {
public:
    // The session restyles the molecule's atoms in this scene and picture.
    TColorAtomsSession(TPicture& pic, TScene& scene, TMolecule& mol) : fpic(pic), fscene(scene), fmol(mol) {}
    // Keeps the lighting switch and the atoms' individual styles; above 200 atoms switches the
    // current scheme's lighting off while the session lasts.
    void Begin(int structureatoms);
    // Atom i of the molecule takes the colour of values[i] (radius of its current style).
    void Apply(const std::vector<double>& values, const TAtomColoring& c);
    // The window closes: the lighting comes back in every case; without "Apply and close" the
    // atoms get back the styles they had before.
    void End(bool applied);
    bool Active() const { return factive; }
    bool LightingSwitchedOff() const { return ftmpnolight; }

private:
    TPicture& fpic;
    TScene& fscene;
    TMolecule& fmol;
    bool factive = false;
    bool foldlight = false;
    bool ftmpnolight = false;
    std::vector<std::unique_ptr<TAtomTypeInfo>> fsaved;
};
