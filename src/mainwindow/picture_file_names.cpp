/*
 * Matches a picture's file name to the kind that gets written: a known extension wins over the
 * chosen kind and leaves the name as typed.
 */
#include "mainwindow/picture_file_names.h"

#include "mainwindow/main_window_core.h"

int PictureKindOfName(const std::string& name) {
    const std::string ext = mwcore::LowerExt(name);
    if (ext == ".bmp") return 0;
    if (ext == ".jpg" || ext == ".jpeg") return 1;
    if (ext == ".gif") return 2;
    if (ext == ".wmf" || ext == ".emf") return 3;
    return -1;
}

TPictureTarget PictureTargetOfName(const std::string& typed, int chosenkind, bool emf) {
    const int kind = PictureKindOfName(typed);
    if (kind >= 0) return {typed, kind};
    const char* exts[4] = {".bmp", ".jpg", ".gif", emf ? ".emf" : ".wmf"};
    if (chosenkind < 0 || chosenkind > 3) chosenkind = 1;
    // The extension is appended, not swapped: "a.png" with kind 1 becomes "a.png.jpg".
    return {typed + exts[chosenkind], chosenkind};
}
