/*
 * Hands out the installed clipboard, or else one shared in-memory clipboard.
 */
#include "clipboard.h"

namespace qv {
namespace { Clipboard* g_clipboard = nullptr; }
Clipboard& GetClipboard() {
    static MemoryClipboard memory;
    return g_clipboard ? *g_clipboard : memory;
}
void SetClipboard(Clipboard* c) { g_clipboard = c; }
}
