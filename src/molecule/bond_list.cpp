/*
 * Keeps bonds at fixed addresses inside large raw blocks, while a slot table maps bond numbers to
 * them. Creating a bond takes a place from the free list and constructs it there; destroying one
 * returns the place for reuse. Blocks are released only when the whole list is cleared.
 */
#include "molecule/bond_list.h"

#include <algorithm>
#include <new>
#include <type_traits>
#include <utility>

namespace {
static_assert(alignof(TBond) <= alignof(std::max_align_t));
constexpr std::size_t kFirstBlock = 64;
constexpr std::size_t kLargestBlock = std::size_t(1) << 16;
} // namespace

TBondList::TBondList(TBondList&& other) noexcept { *this = std::move(other); }

TBondList& TBondList::operator=(TBondList&& other) noexcept {
    if (this == &other) return *this;
    clear();
    fslots = std::move(other.fslots);
    fblocks = std::move(other.fblocks);
    ffree = std::move(other.ffree);
    fcapacity = std::exchange(other.fcapacity, 0);
    // A moved-from vector need not be empty, so the clears leave the source a usable empty list.
    other.fslots.clear();
    other.fblocks.clear();
    other.ffree.clear();
    return *this;
}

TBondList::~TBondList() { clear(); }

void TBondList::resize(std::size_t count) {
    if (count > fslots.size()) fslots.resize(count, nullptr);
}

void TBondList::AddBlock(std::size_t count) {
    fblocks.push_back(AllocatePageBlock(count * sizeof(TBond)));
    TBond* block = static_cast<TBond*>(fblocks.back().get());
    // Taken from the back: the block is used from its start.
    for (std::size_t k = count; k-- > 0;) ffree.push_back(block + k);
    fcapacity += count;
}

void TBondList::ReserveBonds(std::size_t count) {
    // At least as much again (up to the largest block), so that counts rising a little at a
    // time do not make a block each.
    if (count > fcapacity) AddBlock(std::max(count - fcapacity, std::clamp(fcapacity, kFirstBlock, kLargestBlock)));
}

TBond& TBondList::Create(std::size_t i) {
    // Block sizes run 64, 64, 128, 256 and so on up to 65536.
    if (ffree.empty()) AddBlock(std::clamp(fcapacity, kFirstBlock, kLargestBlock));
    TBond* place = ffree.back();
    TBond* b = ::new (static_cast<void*>(place)) TBond();
    // Taken off only after construction, so a throwing constructor leaves the place free.
    ffree.pop_back();
    fslots[i] = b;
    return *b;
}

void TBondList::Destroy(std::size_t i) {
    TBond* b = fslots[i];
    if (!b) return;
    b->~TBond();
    ffree.push_back(b);
    fslots[i] = nullptr;
}

void TBondList::MoveSlot(std::size_t to, std::size_t from) {
    // Slot to must be empty, or its bond would lose its only pointer.
    fslots[to] = fslots[from];
    fslots[from] = nullptr;
}

void TBondList::clear() {
    for (TBond*& b : fslots)
        if (b) {
            b->~TBond();
            b = nullptr;
        }
    fslots.clear();
    ffree.clear();
    fblocks.clear();
    fcapacity = 0;
}
