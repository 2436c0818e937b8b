#pragma once
// Logic behind the File menu's saving commands: overwrite questions for one
// or several files, the Tinker atom types text and the property choices of
// the MFJ and SD file windows.
#include <optional>
#include <string>
#include <vector>

class TResultData;
struct TDocument;

// The names among these that exist already.
std::vector<std::string> ExistingFiles(const std::vector<std::string>& names);
// The question before files are overwritten; empty when none exists.
// One file: File "name" already exists. Overwrite it?
std::string OverwriteQuestion(const std::vector<std::string>& existing);

// The types of the Tinker atom-types window: the first atomscount lines, each
// an integer. False with a message when a line is missing or not an integer.
bool ParseTinkerTypes(const std::string& text, int atomscount, std::vector<int>& types, std::string& error);
// One "1" line per atom: the window's starting text.
std::string DefaultTinkerTypesText(int atomscount);

enum class TMFJSaveKind { OneFile, ManyFiles, SDF };
// The per-atom properties offered (empty: the property controls stay off):
// those of the first job's main geometry (of job jobnum for SDF); for several
// files only when every job's main geometry has as many properties with the
// same first name.
std::vector<std::string> MFJPropertyChoices(const TResultData& data, TMFJSaveKind kind, int jobnum);

// The SD file window's words on what it saves: the main structure of job jobnum, the one chosen in
// Data Explorer, named; the structure shown when there is no such job.
std::string SdfSaveDescription(const TResultData& data, int jobnum);

// What "Save molecule as .stl file" says when the picture gives no surface.
inline constexpr const char* EmptyPictureText = "The picture shows nothing: there is nothing to save.";

// The total charge of the molecule shown where it is known: the user's, else the one the shown
// job's file gives (shownjob, -1: none); none otherwise. Molecule files written from the molecule
// shown carry it.
std::optional<int> KnownCharge(const TDocument& doc, int shownjob);
