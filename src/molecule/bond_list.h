#pragma once
// The numbered bonds of the current molecule. Slot i holds bond i (null when empty); the bonds
// live in large blocks that the list owns and reuses after a removal, so a structure of a
// million bonds costs a few allocations instead of one per bond.
#include <cstddef>
#include <memory>
#include <vector>

#include "foundation/page_blocks.h"
#include "molecule/atom_bond_objects.h"

class TBondList {
public:
    TBondList() = default;
    TBondList(TBondList&& other) noexcept;
    TBondList& operator=(TBondList&& other) noexcept;
    TBondList(const TBondList&) = delete;
    TBondList& operator=(const TBondList&) = delete;
    ~TBondList();

    TBond* operator[](std::size_t i) const { return fslots[i]; }
    // Number of slots (filled or not).
    std::size_t size() const { return fslots.size(); }
    // More slots (new ones empty); never fewer.
    void resize(std::size_t count);
    // Room for count bonds without a further block.
    void ReserveBonds(std::size_t count);
    // A new default bond in the empty slot i.
    TBond& Create(std::size_t i);
    // Ends the bond in slot i and empties the slot.
    void Destroy(std::size_t i);
    // Moves the bond of slot from into the empty slot to; from becomes empty.
    void MoveSlot(std::size_t to, std::size_t from);
    // Ends every bond and gives back the blocks; no slots remain.
    void clear();

private:
    std::vector<TBond*> fslots;
    std::vector<TPageBlock> fblocks;
    std::vector<TBond*> ffree; // places where no bond lives
    std::size_t fcapacity = 0;  // places in all blocks

    void AddBlock(std::size_t count);
};
