#pragma once
// Folders of the fragment library offered when a fragment is stored: every folder below the
// root, depth first, shown by its path below the root ("A/B/C").
#include <string>
#include <vector>

#include "molecule/fragment_library.h"

struct TFragmentFolderEntry {
    std::string text;
    TFragmentNode* node = nullptr;
};

// The folders below the root; when the library has none, the root itself (shown by its name),
// so a fragment always has a place to go.
std::vector<TFragmentFolderEntry> FragmentFolderList(TFragmentNode& root);
// The folder offered first: 0, or for a fragment whose name begins with "-" the first folder
// whose shown text begins with "-".
int DefaultFragmentFolder(const std::vector<TFragmentFolderEntry>& folders, const std::string& fragmentname);
// Appends the fragment as a new leaf at the end of the folder and marks the library changed.
void StoreFragmentInFolder(TFragmentNode& folder, const TFragmentData& data, const std::string& name);
