#pragma once
// File associations in the user's folders: a .desktop entry and MIME globs.
#include <filesystem>
#include <string>
#include <vector>

// The extensions offered by default (without the point).
std::vector<std::string> DefaultAssociatedExtensions();
// An extension as typed: one leading "." removed, lower case; empty when nothing is left.
std::string NormalizeExtension(const std::string& ext);
// Writes <datahome>/applications/quorvanta.desktop and <datahome>/mime/packages/quorvanta.xml
// for the extensions. Returns false when a file could not be written.
bool RegisterExtensions(const std::vector<std::string>& exts, const std::string& programpath,
                        const std::filesystem::path& datahome);
// $XDG_DATA_HOME or ~/.local/share.
std::filesystem::path XdgDataHome();
