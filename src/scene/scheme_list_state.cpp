/*
 * Decides which scheme of the global list a picture or a mixed-mode slot draws with, and whether
 * shadows are drawn.
 */
#include "scene/scheme_list_state.h"

#include "molecule/current_molecule.h"
#include "render/draw_frame.h"
#include "render/picture.h"
#include "results/options.h"
#include "scene/molecule_display.h"

// The limit itself still passes: 200 atoms keep their shadows, 201 lose them.
bool TooBigForShadows(const TMolecule& mol) { return SchemesData.FHideShadowsIfNumberOfAtomsBigger200 && mol.AtomsCount > 200; }

bool TInfoData::GetDrawShadows(TPicture& pic, const TMolecule& mol) const {
    if (TooBigForShadows(mol)) return false;
    const TScheme& s = DrawScheme(pic);
    return s.enablelighting && s.drawshadows;
}

const TScheme* MixedSchemeOfSlot(int slot) {
    const TSchemesData& d = SchemesData;
    if (!d.MixedSchemesMode || slot < 0 || slot >= d.SchemesCount) return nullptr;
    return d.schemes[slot].get();
}

// Leaves mainscheme alone, so it still names the scheme last applied as a whole; a number outside
// the list is ignored.
void TSchemesData::SetCurScheme(TPicture& pic, int num) {
    if (num < 0 || num >= SchemesCount) return;
    curscheme = num;
    SetDrawScheme(pic, schemes[num].get());
}

void FillSchemeSettings(const TOptionsData& options, TSchemesData& schemes) {
    schemes.FHideShadowsIfNumberOfAtomsBigger200 = options.FHideShadowsIfNumberOfAtomsBigger200;
}
