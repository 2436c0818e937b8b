#pragma once
// Private helpers shared by the current molecule's source files.

namespace molecules_detail {

// Slots and places for count more bonds, taken at once.
void ReserveMoreBonds(int count);

} // namespace molecules_detail
