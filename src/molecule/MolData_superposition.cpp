// Atom correspondence and superposition: the direction for attaching a fragment to an atom.
#include "molecule/MolData_u.h"

TVect TMolData::FindBestOrientFromAtom(int atomnum) const {
    TVect s;
    const TVect& p = FAtoms[atomnum].Pos;
    for (int n : FirstBondedAtoms(atomnum, false)) {
        s.x += p.x - FAtoms[n].Pos.x;
        s.y += p.y - FAtoms[n].Pos.y;
        s.z += p.z - FAtoms[n].Pos.z;
    }
    TVect r = SmallRandomVect();
    return NormalizedVect(TVect{s.x + r.x, s.y + r.y, s.z + r.z});
}
