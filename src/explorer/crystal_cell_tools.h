#pragma once
// Crystal tools of the results window that build new cells (lattice redefinition, slabs, cells by
// disorder groups), assign disorder groups, and wrap or convert the coordinates of the picture.
// Each `...Click` is the whole command of one menu item on the focused geometry.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/geometry.h"
#include "molecule/cell_standard.h"
#include "molecule/cell_parameters.h"
#include "molecule/mol_data.h"

class TMolData;
class TAdvMolData;
class TJobData;
class TResultData;
class TResultDataTree;
class TStepGeometry;
struct TAddCrystalData;
struct TCIFAtomsPropsRec;

// Miller indices and matrix entries above this are refused.
constexpr int MaxCrystToolIndex = 48;

// ---- Building blocks (tested headless)

// The description lines of a cell: "Lattice vectors:" and one "%.12f" line per vector.
std::vector<std::string> LatticeVectorsDescription(const TCrystABCParams& cell);
// Marks a geometry as a crystal with the cell and writes the description lines.
void SetGeometryCell(TStepGeometry& geom, const TCrystABCParams& cell);
// A job "Crystal coordinates" from a Cartesian molecule and its cell, bonds perceived. Each site
// holds one atom: an atom within the crystal files' cut-off (CutCoordsCifThreshold, at least
// SameSiteDistance) of an earlier atom of its element or of that atom's periodic image is left out.
TJobData* AddCrystCoordsJob(TResultData& data, const TCrystABCParams& cell, const TMolData& mol);
// Atoms nearer than this (angstrom) are one atom, whatever the cut-off says.
constexpr double SameSiteDistance = 1e-4;
// The atoms of mol, one to a site of the cell (as AddCrystCoordsJob keeps them).
TMolData OneAtomToASite(const TMolData& mol, const TCrystABCParams& cell, double mindist);

// The block of cells that `cells` lists, each once, filling a box of offsets; nothing when they
// leave a gap or repeat one, or when there are none.
std::optional<TCellBlockRange> WholeCellBlock(const std::vector<TVectorInt>& cells);
// A molecule that shows a block of cells (a duplicated cell) as one cell: the lengths of the block
// (na a, nb b, nc c) with the angles of the cell, the molecule moved by whole cells so that the
// block's lowest corner is the origin. vects are the cell's vectors the block was built along.
struct TCellOfBlock {
    TCrystABCParams cell;
    TMolData mol;
};
TCellOfBlock CellOfBlock(const TMolData& mol, const TCrystABCParams& cell, const TLatticeVects& vects,
                         const TCellBlockRange& block);

// The asymmetric unit split by disorder groups: the common atoms followed by the atoms of each
// group, in increasing group order. False with the message when there are no groups or a
// group number is outside 0..100000.
bool SplitByDisorderGroups(const TAddCrystalData& crystal, std::vector<TMolData>& mols,
                           std::vector<std::vector<int>>& unatoms, std::string& message);
// Groups from the occupancies other than 1, numbered in order of first appearance.
bool DisorderGroupsFromOccupancies(TCIFAtomsPropsRec& props, std::string& message);
// Groups from the captions of the expanded atoms (one caption per expanded atom, blank: none).
bool DisorderGroupsFromLabels(const TAddCrystalData& crystal, const std::vector<std::string>& captions,
                              TCIFAtomsPropsRec& props, std::string& message);
// A job "Crystal coordinates" from an asymmetric unit (fractional) with the cell and operations of
// geometry src: atoms folded into the cell, repeats cut as the reader settings say, bonds perceived.
// unatoms, when given, numbers each atom of unique in src's own unit, and their occupancies and
// disorder groups come along. geomname names the geometry (empty: the tree's default caption).
TJobData* AddCrystCifJob(TResultData& data, const TStepGeometry& src, const TMolData& unique,
                         const std::vector<int>* unatoms = nullptr, const std::string& geomname = {});
// Atoms whose fractional coordinates all lie in [0, 1] (1e-10 slack) of the cell.
TMolData KeepAtomsInsideCell(const TMolData& mol, const TRotMatrix& carttofrac, const TRotMatrix& fractocart);

// ---- Menu commands of the crystal tools popup
void RedefineLatticeClick(TResultDataTree& tree);
void BuildSlabClick(TResultDataTree& tree);
void BuildCellsByDisorderGroupsClick(TResultDataTree& tree);
void CheckDisorderGroupsByOccupanciesClick(TResultDataTree& tree);
void CheckDisorderGroupsByLabelsClick(TResultDataTree& tree);
void DeleteAtomsOutsideCellClick(TResultDataTree& tree);
void PlaceAtomsIntoFirstCellClick(TResultDataTree& tree);
void RemoveDuplicatesKeepingMoleculesClick(TResultDataTree& tree);
void RecountCartesianToFractionalOnImageClick(TResultDataTree& tree);
void RecountFractionalToCartesianOnImageClick(TResultDataTree& tree);
// Runs the command of a crystal tools item by its name; false when the name is none of them.
bool CrystCellToolsItemClick(TResultDataTree& tree, const std::string& name);
