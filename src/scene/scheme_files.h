#pragma once
// The scheme list kept in the folder Schemes3: its index file schemdat.txt (one line per scheme:
// the name in double quotes, three blanks, the file name, and three blanks and "*" on the line
// of the current scheme), reading at start-up, applying, cloning, reordering, removing and saving.
// Files are read from the user's copy of the folder when it has an index, else from the shipped
// one; they are always written to the user's copy.
#include "scene/scheme_list_state.h"

#include <filesystem>
#include <string>

struct TPicture;
struct TScene;
class TMolecule;

// Folder that "Save all" writes (the user's Schemes3).
std::filesystem::path SchemesWriteDir();

// Reads one index line and appends its scheme; false when the line is skipped (too short,
// blank, a file that cannot be read, or a full list).
bool ReadSchemeFromString(const std::string& str);
bool FileNameIsInSchemes(const std::string& filename);
std::string GetSchemeFileByName(const std::string& name);
// One index line as written.
std::string SchemesIndexLine(const std::string& name, const std::string& filename, bool current);

// Reads the index and applies the marked scheme. A missing index, or one from which no scheme
// can be read, gives the built-in scheme and a warning. Returns the number of schemes read
// from files.
int ReadSchemes(TPicture& pic, TScene& scene, TMolecule& mol);
// Reads the index of the given folder (no fallback); the number of schemes read.
int ReadSchemesFromDir(const std::filesystem::path& dir);
// Draws the picture with the selected scheme and renews the scene's sphere maps.
void ApplyCurScheme(TPicture& pic, TScene& scene, TMolecule& mol);
// The name a clone of the selected scheme is offered.
std::string ProposedCloneName();
// Appends a copy of the selected scheme with the given name and makes it the selected one;
// false when the list is full.
bool CloneScheme(const std::string& newname);
// Removes the selected scheme (never the last one); the current scheme stays valid.
bool RemoveCurScheme(TPicture& pic, TScene& scene, TMolecule& mol);
bool MoveCurSchemeUp();
bool MoveCurSchemeDown();
void SaveSchemesData();
void SaveAllSchemes();
// The picture draws with its built-in scheme when it drew with one of the list.
void RemoveAllSchemes(TPicture& pic);
