/*
 * Turns stored colour values into plain RGB, with system-colour codes looked up in a fixed table,
 * so the result does not follow the colour scheme of the running desktop.
 */
#include "foundation/graphics_records.h"

#include <iterator>

TColor SystemColorRGB(int index) {
    // Standard window scheme (TColor byte order), by system-colour index.
    static const TColor table[] = {
        0xC8D0D4, 0x6E4F24, 0x6A240A, 0x808080, 0xF0F0F0, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0xFFFFFF,
        0xB4B4B4, 0xF4F7FC, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000,
        0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800,
        0xF0F0F0};
    if (index < 0 || index >= static_cast<int>(std::size(table))) return 0;
    return table[index];
}

TColor ColorToRGB(TColor c) {
    // A top byte of 0xFF makes the signed value negative; 0xFF000008 reads entry 8, black.
    if (c < 0) return SystemColorRGB(c & 0xFF);
    return c & 0xFFFFFF;
}
