#pragma once
// The file name and the written kind of "Save picture" agree: a known picture extension
// typed in the name chooses the kind, any other name gets the chosen kind's extension.
#include <string>

// Kinds of "Save picture": 0 bitmap, 1 JPEG, 2 GIF, 3 metafile.
struct TPictureTarget {
    std::string name;
    int kind = 1;
};

// The kind of the name's extension (.bmp, .jpg, .jpeg, .gif, .wmf, .emf, any case); -1 for none.
int PictureKindOfName(const std::string& name);
// emf: the metafile's extension is "emf" (else "wmf") when one is appended.
TPictureTarget PictureTargetOfName(const std::string& typed, int chosenkind, bool emf);
