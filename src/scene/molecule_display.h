#pragma once
// The display scheme in force applied to a molecule: the style in force of an atom or
// bond, the label style and automatic label rules given to the molecule, and texts of geometric
// parameters in the scheme's digits.
#include "foundation/atom_bond_styles.h"
#include "molecule/geometric_parameters.h"

#include <functional>
#include <string>

class TAtom;
class TBond;
class TMolecule;
class TScheme;
struct TPicture;

// The individual style when set, else the current scheme's style of the element.
const TAtomTypeInfo& GetSourceStyle(TPicture& pic, const TAtom& a);
// The record the atom's style in force is taken from: individual, mixed-in scheme or current scheme.
const TAtomTypeInfo& StyleInForceSource(TPicture& pic, const TAtom& a);
// The atom's style in force, worked out when drawn: that record, with the selection material when
// selected atoms are not drawn with a border; and that material alone.
TAtomTypeInfo StyleInForce(TPicture& pic, const TAtom& a);
tSurface SurfaceInForce(TPicture& pic, const TAtom& a);
// The atom is drawn with a sphere map of its own.
bool AtomUsesIndividualMap(TPicture& pic, const TAtom& a);
// The individual style when set, else the style of the bond type in the scheme of both atoms.
const TBondTypeInfo& GetBondStyle(TPicture& pic, const TMolecule& mol, const TBond& b);
// The parameter's value with the scheme's digits for lengths or angles.
std::string GetVariValueAsText(TPicture& pic, const TMolecule& mol, const TVariInfo& vari);
// The molecule takes the label style and the automatic label rules of the scheme the picture
// draws with (its SchemeLabels).
void TakeSchemeLabels(TPicture& pic, TMolecule& mol);
