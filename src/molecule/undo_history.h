#pragma once
// Undo history of the current molecule: at most 49 named snapshots of atoms, bonds, labels and
// shown parameters. A snapshot stores each atom and bond compactly (element, position, an index
// into a small table of distinct label styles) and keeps label texts only where they are set;
// blocks equal to those of the previous snapshot are shared, so a history of a big structure costs
// little more than its coordinates.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/geometry.h"
#include "foundation/caption_data.h"
#include "molecule/geometric_parameters.h"

class TMolecule;

struct TCoordLogAtom {
    TVect coord;
    std::uint8_t atomtype = 0;
    std::uint32_t captionstyle = 0; // index into the snapshot's style table
    bool operator==(const TCoordLogAtom& o) const {
        return atomtype == o.atomtype && captionstyle == o.captionstyle && coord.x == o.coord.x &&
               coord.y == o.coord.y && coord.z == o.coord.z;
    }
};

struct TCoordLogBond {
    int atom1 = 0;
    int atom2 = 0;
    std::uint8_t bondtype = 0;
    std::uint32_t captionstyle = 0;
    bool operator==(const TCoordLogBond& o) const {
        return atom1 == o.atom1 && atom2 == o.atom2 && bondtype == o.bondtype && captionstyle == o.captionstyle;
    }
};

// The results node a snapshot's structure was shown from, as the results tree records it: the
// numbering of the jobs it belongs to, the job, the kind of node and its place among the job's
// nodes of that kind. The history only keeps it.
struct TShownResultsNode {
    std::uint64_t JobsStamp = 0;
    int Job = -1;
    int Kind = -1;
    int Index = -1;
    bool operator==(const TShownResultsNode&) const = default;
};

// A shown parameter as a snapshot keeps it: the parameter, its fixed text and how it is shown
// (the scene makes its overlay objects anew).
struct TCoordLogShownVari {
    TVariInfo vari;
    std::string caption;
    bool valnotvisible = false;
    bool bondsalwaysvisible = false;
    int varitype = 0;
    bool operator==(const TCoordLogShownVari& o) const {
        return vari.typ == o.vari.typ && vari.num1 == o.vari.num1 && vari.num2 == o.vari.num2 && vari.num3 == o.vari.num3 &&
               vari.num4 == o.vari.num4 && caption == o.caption && valnotvisible == o.valnotvisible &&
               bondsalwaysvisible == o.bondsalwaysvisible && varitype == o.varitype;
    }
};

using TCoordLogTexts = std::vector<std::pair<int, std::string>>; // (index, label text), texts set only

struct TCoordLogRec {
    std::string lastchangename;
    int atomscount = 0;
    std::shared_ptr<const std::vector<TCoordLogAtom>> atoms;
    std::shared_ptr<const TCoordLogTexts> atomtexts;
    int bondscount = 0;
    std::shared_ptr<const std::vector<TCoordLogBond>> bonds;
    std::shared_ptr<const TCoordLogTexts> bondtexts;
    std::shared_ptr<const std::vector<TCaptionData>> styles; // distinct label styles (texts empty)
    std::shared_ptr<const std::vector<TCoordLogShownVari>> shownvaries;
    bool CifHasBeenProjectedAndDrawn = false;
    // The node shown when the structure was applied from the results; an edit keeps the node of
    // the structure it changed. None for a structure of no node.
    std::optional<TShownResultsNode> shownnode;

    // Caption of atom i / bond i as it was stored (style and text).
    TCaptionData AtomCaption(int i) const;
    TCaptionData BondCaption(int i) const;
};

class TCoordLog {
public:
    static constexpr int MaxCoords = 49;
    // The name of a snapshot no one named.
    static constexpr const char* kUnnamedStep = "???";

    std::vector<TCoordLogRec> FCoords; // FCoordsCount snapshots
    int FCoordsCount = 0;
    int FCurCoord = -1;

    TCoordLog() = default;
    ~TCoordLog() { Clear(); }

    void RememberCurMolecule(const TMolecule& mol, const std::string& lastchangename = kUnnamedStep);
    void SetLastModificationName(const std::string& name);
    // Names the node the newest snapshot's structure was shown from.
    void SetLastShownNode(const TShownResultsNode& node);
    // Whether the current snapshot holds mol's structure: its atoms (elements and positions), the
    // bonds shown and the shown parameters (labels aside).
    bool CurHoldsStructureOf(const TMolecule& mol) const;
    // The node the current snapshot's structure was shown from; none without one.
    std::optional<TShownResultsNode> CurShownNode() const;
    // How often Undo and Redo moved through the history (never reset): a window that follows
    // them tells their moves from new snapshots.
    std::uint64_t Moves() const { return FMoves; }
    // How often the history was started afresh (Clear; never reset).
    std::uint64_t Starts() const { return FStarts; }

    // A user action is one step: while one runs (BeginAction to EndAction) its first snapshot adds
    // an entry and each later one takes that entry's place. An action within another (an input in
    // a modal window's loop) is a step of its own: the outer one is set aside meanwhile.
    struct TActionStep {
        bool Running = false;
        int Entry = -1; // the action's entry, once it recorded one
    };
    void BeginAction() { FAction = {true, -1}; }
    void EndAction() { FAction = {}; }
    TActionStep SetActionAside() { return std::exchange(FAction, {}); }
    void PutActionBack(const TActionStep& outer) { FAction = outer; }
    std::string ModificationName(int coordnum) const;
    bool PrevCoordAvailable() const { return FCurCoord >= 1 && FCoordsCount >= 1; }
    bool NextCoordAvailable() const { return FCurCoord < FCoordsCount - 1 && FCoordsCount > 0; }
    bool GoToPrevCoord();
    bool GoToNextCoord();
    // Rebuilds mol from the snapshot FCurCoord; nothing when the history is empty.
    void ApplyCurCoord(TMolecule& mol) const { ApplyCoord(FCurCoord, mol); }
    // Rebuilds mol from snapshot coordnum (atoms, bonds, labels, shown parameters); nothing for no
    // snapshot.
    void ApplyCoord(int coordnum, TMolecule& mol) const;
    void FreeCoord(int num);
    void DeleteFirstCoord();
    void Clear();
    // Marks the newest snapshot as drawn by the crystal display.
    void SetCifHasBeenProjectedAndDrawn();

    // Bytes held by the history, shared blocks counted once.
    std::size_t MemoryBytes() const;

private:
    std::uint64_t FMoves = 0;
    std::uint64_t FStarts = 0;
    TActionStep FAction;
};
