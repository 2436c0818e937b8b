// Crystal files of the crystal tools: P1 CIF and VASP POSCAR writers, new crystal jobs made
// from the current molecule or an asymmetric unit, and the cell-parameters window's data.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "explorer/crystal_view.h"
#include "explorer/crystal_cell_tools.h"
#include "explorer/results_tree.h"
#include "foundation/simple_helpers.h"
#include "foundation/number_format.h"
#include "foundation/safe_save.h"
#include "foundation/text_numbers.h"
#include "foundation/text_helpers.h"
#include "molecule/work_molecule.h"
#include "molecule/current_molecule.h"
#include "molecule/cell_standard.h"
#include "molecule/chem_data.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "results/job_data.h"
#include "results/main_geometry.h"
#include "results/result_data.h"
#include "results/step_geometry.h"

namespace crystfiles {
// A value that would round to zero at the given number of digits is printed as plain zero, so the
// files never show "-0.0000000000". With 10 digits the limit is 5e-11: -3e-11 becomes 0.0 before
// printing, while -6e-11 prints as -0.0000000001.
std::string Fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, std::fabs(v) < 0.5 * std::pow(10.0, -digits) ? 0.0 : v);
    return buf;
}
} // namespace crystfiles

// Writes the entries of v.vects as they are, twelve decimals each; it gets no count of lattice
// vectors, so it cannot tell periodic directions from the others.
std::vector<std::string> LatticeVectorsDescription(const TLatticeVects& v) {
    std::vector<std::string> r;
    for (const TVect& p : v.vects) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%.12f   %.12f   %.12f", p.x, p.y, p.z);
        r.emplace_back(buf);
    }
    return r;
}

// Format 0 gives the P1 CIF, any other value the POSCAR. The positions must already be relative to
// the cell's origin, as CrystalGeometryFileText makes them. abc and hasabc matter for the CIF
// alone.
std::string CrystFileText(const std::vector<int>& elements, const std::vector<TVect>& cartesian,
                          const TLatticeVects& latvects, const TCrystABCParams& abc, bool hasabc, int format,
                          const std::string& title) {
    using crystfiles::Fixed;
    // Fractions come from the lattice vectors in both formats, so the a, b, c parameters affect
    // the CIF's cell lines and not its atom positions.
    const TRotMatrix tofrac = UnderAnyMatrix(GetFracToCartRotMatrixFromLatVects(latvects));
    // Dummy atoms have no element to write.
    std::vector<size_t> kept;
    // kept holds indices into both input vectors, and the shorter of the two sets the range. Both
    // writers below go through kept, so a dropped atom is missing from counts and coordinates
    // alike.
    for (size_t i = 0; i < elements.size() && i < cartesian.size(); ++i)
        if (elements[i] > 0 && IsTableElement(elements[i])) kept.push_back(i);
    // Thrown before any text exists. SaveCrystData builds the text before it starts saving, so in
    // this case no write is begun.
    if (kept.empty()) throw EQuorvantaError("The cell holds no atom with an element, so there is nothing to save.");
    auto frac = [&](size_t i) { return RotateVect(cartesian[i], tofrac); };
    std::string s;
    if (format == 0) {
        TCrystABCParams p = abc;
        // Without stored parameters the cell lengths and angles are worked out from the same
        // vectors that give the fractions.
        if (!hasabc) ComputeABCFromLatticeVectors(latvects.vects[0], latvects.vects[1], latvects.vects[2], p);
        std::string name;
        // A CIF data block name ends at white space, so blanks and control characters turn into
        // underscores: "my cell" gives data_my_cell.
        for (char c : title) name += c > ' ' ? c : '_';
        s += "data_" + (name.empty() ? std::string("crystal") : name) + "\n";
        s += "_symmetry_space_group_name_H-M 'P 1'\n_symmetry_Int_Tables_number 1\n";
        s += "_cell_length_a " + Fixed(p.a, 8) + "\n_cell_length_b " + Fixed(p.b, 8) + "\n_cell_length_c " +
             Fixed(p.c, 8) + "\n";
        s += "_cell_angle_alpha " + Fixed(p.AlphaInDegrees(), 8) + "\n_cell_angle_beta " + Fixed(p.BetaInDegrees(), 8) +
             "\n_cell_angle_gamma " + Fixed(p.GammaInDegrees(), 8) + "\n";
        // The identity is the one operation written, because every atom of the cell is listed
        // explicitly below; any further operation would generate the atoms a second time.
        s += "loop_\n_symmetry_equiv_pos_as_xyz\n'x, y, z'\n";
        s += "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
             "_atom_site_fract_z\n_atom_site_occupancy\n";
        std::map<int, int> counts;
        for (size_t i : kept) {
            const std::string el = AtomTypeName(elements[i]);
            const TVect f = frac(i);
            // Labels count within each element: atoms C, O, C become C1, O1, C2. The occupancy is
            // written as 1.0 whatever the source had.
            s += el + std::to_string(++counts[elements[i]]) + " " + el + " " + Fixed(f.x, 10) + " " + Fixed(f.y, 10) +
                 " " + Fixed(f.z, 10) + " 1.0\n";
        }
        return s;
    }
    // POSCAR: atoms grouped by element in the order elements first appear.
    std::vector<int> order;
    for (size_t i : kept)
        if (std::find(order.begin(), order.end(), elements[i]) == order.end()) order.push_back(elements[i]);
    // The second line is the POSCAR scaling factor; 1.0 leaves the vectors below in angstrom as
    // they stand.
    s += (title.empty() ? std::string("crystal") : title) + "\n1.0\n";
    for (const TVect& v : latvects.vects) s += "  " + Fixed(v.x, 10) + "  " + Fixed(v.y, 10) + "  " + Fixed(v.z, 10) + "\n";
    std::string names, counts;
    for (int e : order) {
        names += "  " + AtomTypeName(e);
        // Names, counts and coordinates must share one element order, since the coordinate lines
        // carry no element of their own. Kept atoms C, O, C give "C O", "2 1", then both C
        // positions followed by the O position.
        counts += "  " + std::to_string(std::count_if(kept.begin(), kept.end(), [&](size_t i) { return elements[i] == e; }));
    }
    s += names + "\n" + counts + "\nDirect\n";
    for (int e : order)
        for (size_t i : kept)
            if (elements[i] == e) {
                const TVect f = frac(i);
                s += "  " + Fixed(f.x, 10) + "  " + Fixed(f.y, 10) + "  " + Fixed(f.z, 10) + "\n";
            }
    return s;
}

// Reads the geometry itself and not the molecule on screen, so edits of the picture do not get
// into the file. The caller makes sure that the geometry has crystal data, as it is dereferenced
// here without a test.
std::string CrystalGeometryFileText(TStepGeometry& g, int format) {
    std::unique_ptr<TAdvMolData> mol(g.GetMolData_WithoutBonds());
    std::vector<int> el;
    std::vector<TVect> pos;
    for (int i = 0; i < mol->FAtomsCount; ++i) {
        el.push_back(mol->FAtoms[static_cast<size_t>(i)].AtomType);
        pos.push_back(mol->FAtoms[static_cast<size_t>(i)].Pos);
    }
    // Positions relative to the cell's origin.
    for (TVect& p : pos) p = SubstrVects(p, g.FCrystalData->fLatticeOrigin);
    // The Hill formula serves as the title: the data block name of the CIF and the first line of
    // the POSCAR.
    return CrystFileText(el, pos, g.FCrystalData->flatticevects, g.FCrystalData->fcellabc, g.FCrystalData->fhasabc,
                         format, mol->GetHillFormula());
}

// Returns quietly, without a file, when the node has no crystal geometry; errors of building or
// saving the text are left to the caller, as SaveCrystFileAs does with its try block.
void TCrystView::SaveCrystData(TMainNodeData& node, const std::string& filename, int crystdataformat) {
    TStepGeometry* g = node.FGeom;
    if (!g || !g->FHasCrystalData) return;
    SafeSaveBytes(filename, CrystalGeometryFileText(*g, crystdataformat));
}

namespace crystfiles {
// The error_code form does not throw. If the path cannot be examined, exists gives false and the
// command goes on unasked, leaving the failure to the save itself.
bool ConfirmOverwrite(const std::string& name) {
    std::error_code ec;
    if (!std::filesystem::exists(name, ec)) return true;
    return qv::GetNotifier().AskYesNo("The file " + name + " already exists. Overwrite it?", false);
}
} // namespace crystfiles

// Common path of both save commands: ask for a name, confirm an overwrite, write, then give the
// hint. An empty name or a refused question ends the command without a message.
void TCrystView::SaveCrystFileAs(TMainNodeData& node, int crystdataformat, const std::string& command,
                                 const std::string& filter, const std::string& defaultname) {
    if (!ftree.Hooks.Ask) return qv::ReportUnhandledCommand(command);
    TCrystSaveFileQuestion save{filter, defaultname, {}};
    // A reference into the question, not a copy, so that it sees the name that Ask fills in on the
    // next line.
    const std::string& name = save.FileName;
    if (!ftree.Ask(save) || name.empty() || !crystfiles::ConfirmOverwrite(name)) return;
    try {
        SaveCrystData(node, name, crystdataformat);
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return;
    }
    // The file holds the node's geometry, so after a successful save a hint is opened if the
    // current molecule is flagged as differing from it. ShowCrystData takes that flag down.
    if (ftree.Molecule.CurMolState.CifMustBeRebuilt) ftree.OpenWindow(TSpecialHintRequest{4});
}

void TCrystView::Saveciffile2Click() {
    TMainNodeData* node = CrystNode();
    if (!node) return;
    // The CIF command insists on stored cell parameters, while the POSCAR command below does not
    // need them because its file is written from the vectors.
    if (!node->FGeom->FCrystalData->fhasabc) {
        qv::GetNotifier().ShowMessage("Current cell do not contain a,b,c,alpha... parameters, so you should firstly "
                                      "rebuild cif data before saving the file.");
        return;
    }
    SaveCrystFileAs(*node, 0, "Save .cif file", ".cif files|*.cif", ftree.Molecule.GetCurMolName() + ".cif");
}

void TCrystView::Saveposcarfile1Click() {
    TMainNodeData* node = CrystNode();
    if (!node) return;
    SaveCrystFileAs(*node, 1, "Save VASP poscar file", "poscar files|*.*", ftree.Molecule.GetCurMolName());
}

void TCrystView::Rebuildcifdatafromcurrentmolecule1Click() {
    TMainNodeData* node = CrystNode();
    if (!node) return;
    // A writable reference: the parameters computed below are stored in the focused geometry
    // itself and stay there after the command.
    TCrystalData& cd = *node->FGeom->FCrystalData;
    if (cd.flatticevectscount != 3) {
        qv::GetNotifier().ShowMessage("The number of lattice vectors is not 3, currently such files are not supported.");
        return;
    }
    // The atoms come from the molecule as shown, with its edits and duplicated cells, and not from
    // the geometry.
    std::unique_ptr<TMolData> copy = ftree.Molecule.GetCurMolData();
    if (!cd.fhasabc) {
        cd.UpdateABCParamsByLatticeVectors();
        if (cd.fCellLatVectsNonStandardForabc) {
            qv::GetNotifier().ShowMessage("This file contains lattice vectors which are considered non-standard by "
                                          "Quorvanta, and Quorvanta can't generate the a,b,c,alpha... parameters.");
            return;
        }
    }
    // A duplicated cell becomes one cell of its block's lattice, so that no site holds two atoms.
    const TCellOfBlock block = CellOfBlock(*copy, cd.fcellabc, cd.flatticevects, ShownCellBlock());
    // With a block of 2 x 1 x 1 cells and a = 5, the job gets a = 10 and the atoms of both cells.
    // The block was read beforehand, since BuildCrystData goes back to the standard view and so
    // resets the chosen cells.
    BuildCrystData(block.cell, block.mol);
}

void TCrystView::Rebuildcifabcparametersfilefromlatticevectors1Click() {
    TMainNodeData* node = CrystNode();
    if (!node) return;
    const TCrystalData& cd = node->FGeom->FCrystalData.Read();
    if (cd.flatticevectscount != 3) {
        qv::GetNotifier().ShowMessage("The number of lattice vectors is not 3, currently such files are not supported.");
        return;
    }
    // The vectors are copied before the view is reset, so the steps below do not depend on the
    // geometry's data staying as it is.
    const TLatticeVects vects = cd.flatticevects;
    // Back to the single cell first, because PrepareDataForCif reads the current molecule and is
    // given the vectors of one cell, not of a duplicated block.
    SetStandCrystMode();
    std::unique_ptr<TMolData> mol;
    TCrystABCParams cellabc;
    if (!PrepareDataForCif(ftree.Molecule, TVect{0, 0, 0}, vects.vects[0], vects.vects[1], vects.vects[2], true, mol, cellabc)) return;
    BuildCrystData(cellabc, *mol);
}

// A window that accepts the request takes the whole command over. Otherwise the job is added here,
// unless the program is busy or there is no result data.
void TCrystView::BuildCrystData(const TCrystABCParams& cellabc, const TMolData& mol) {
    if (ftree.OpenWindow(TCrystDataRequest{cellabc, &mol})) return;
    if (qv::RefuseWhileBusy()) return;
    TResultData* d = ftree.Data();
    if (!d) return;
    // Copied before the mode switch, which redraws the current molecule, so the job gets the atoms
    // as they were passed.
    const TMolData keep(mol);
    SetStandCrystMode();
    AddCrystCoordsJob(*d, cellabc, keep);
    // The tree is refreshed at the last job, taken to be the one just added.
    ftree.UpdateWithData(d->fjobscount - 1);
}

// Adds the job and marks it as an addition; unlike BuildCrystData it neither changes the view mode
// nor refreshes the tree.
void TCrystView::BuildCrystCifData(const TStepGeometry& parentcrystgeom, const TMolData& unatomsmoldatafrac) {
    TResultData* d = ftree.Data();
    if (!d) return;
    AddCrystCifJob(*d, parentcrystgeom, unatomsmoldatafrac)->FRole = TJobRole::Addition;
}

void TCrystView::Showcrystalcellparameters1Click() {
    TMainNodeData* node = CrystNode();
    if (!node) return;
    const TCrystalData& cd = node->FGeom->FCrystalData.Read();
    if (!ftree.OpenWindow(TCellParamsRequest{cd.fhasabc, cd.fcellabc, node->FGeom, node->fjobnum, cd.flatticevects}))
        qv::ReportUnhandledCommand("Show/edit crystal cell parameters");
}

// The order a, b, c, alpha, beta, gamma and the use of degrees must match SetNewABCParams, which
// reads the same six fields back.
std::array<std::string, 6> TCrystView::CellParamTexts(bool hasabc, const TCrystABCParams& abc) {
    if (!hasabc) return {"-", "-", "-", "-", "-", "-"};
    return {FloatToStr(abc.a), FloatToStr(abc.b), FloatToStr(abc.c), FloatToStr(abc.AlphaInDegrees()),
            FloatToStr(abc.BetaInDegrees()), FloatToStr(abc.GammaInDegrees())};
}

std::array<std::array<std::string, 3>, 3> TCrystView::LatticeVectorTexts(bool hasabc, const TCrystABCParams& abc,
                                                                         const TLatticeVects& latvect) {
    TLatticeVects v = latvect;
    // Parameters that are present and not all empty win over the passed vectors, so the table
    // shows the vectors those parameters give; otherwise the passed ones are shown.
    if (hasabc && !abc.IsZero()) abc.ComputeLatticeVectors(v.vects[0], v.vects[1], v.vects[2]);
    std::array<std::array<std::string, 3>, 3> r;
    for (size_t i = 0; i < 3; ++i) {
        r[i][0] = BriefFloatToStr(v.vects[i].x, 1e-13);
        r[i][1] = BriefFloatToStr(v.vects[i].y, 1e-13);
        r[i][2] = BriefFloatToStr(v.vects[i].z, 1e-13);
    }
    return r;
}

// Takes the six texts in the order of CellParamTexts, angles in degrees. The set is refused when
// all six values are zero, and then the geometry is left untouched.
bool TCrystView::SetNewABCParams(TStepGeometry& geom, const std::array<std::string, 6>& values) {
    double v[6];
    for (size_t i = 0; i < 6; ++i) v[i] = FreeStrToFloat(values[i]);
    bool zero = true;
    for (double x : v) zero = zero && x == 0;
    if (zero) {
        qv::GetNotifier().ShowMessage("Cell ABC parameters are empty!");
        return false;
    }
    constexpr double torad = 3.14159265358979323846 / 180;
    TCrystABCParams& p = geom.FCrystalData->fcellabc;
    p.a = v[0], p.b = v[1], p.c = v[2];
    // Angles are kept in radians: 90 is stored as about 1.5708.
    p.alpha = v[3] * torad, p.beta = v[4] * torad, p.gamma = v[5] * torad;
    geom.FCrystalData->fhasabc = true;
    // Called last, so that it works with the new parameters and the fhasabc flag already in place.
    geom.FCrystalData->CellABCChanged();
    return true;
}
