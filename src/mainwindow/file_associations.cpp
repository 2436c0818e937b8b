/*
 * Turns a list of file extensions into two files under a data folder: a MIME package with one type
 * for each extension, and a desktop entry that claims those types for the program. The list of
 * types is gathered while the first file is written and goes into the second, so their order
 * matters. Extensions pass through NormalizeExtension before they reach either file.
 */
#include "mainwindow/file_associations.h"

#include "foundation/safe_save.h"
#include "foundation/text_basic.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

std::vector<std::string> DefaultAssociatedExtensions() {
    return {"out", "xyz", "cub", "cube", "mol", "fch", "chk", "log", "gjf", "inp", "cif", "31", "41", "hess", "qvd", "trj"};
}

std::string NormalizeExtension(const std::string& ext) {
    std::string e = CuttenStringOf(ext, " \t");
    // Only one point goes: ".cub" becomes "cub", but "..cub" keeps a point, which the character
    // test below turns into an empty result.
    if (!e.empty() && e[0] == '.') e.erase(0, 1);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold.
    for (auto& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only characters that are safe in a glob and an XML attribute.
    if (!std::all_of(e.begin(), e.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }))
        return {};
    return e;
}

bool RegisterExtensions(const std::vector<std::string>& exts0, const std::string& programpath,
                        const std::filesystem::path& datahome) {
    std::vector<std::string> exts;
    for (const auto& e : exts0) {
        std::string n = NormalizeExtension(e);
        // Compared after normalizing, so ".XYZ" and "xyz" make one type, not two.
        if (!n.empty() && std::find(exts.begin(), exts.end(), n) == exts.end()) exts.push_back(n);
    }
    // The error code is not looked at here: when a folder is missing, it is the save into it that
    // fails and gives false.
    std::error_code ec;
    std::filesystem::create_directories(datahome / "applications", ec);
    std::filesystem::create_directories(datahome / "mime" / "packages", ec);
    std::string types;
    const bool mimeok = TrySafeSaveFile((datahome / "mime" / "packages" / "quorvanta.xml").string(), [&](std::ostream& mime) {
        mime << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
        for (const auto& e : exts) {
            mime << "  <mime-type type=\"application/x-quorvanta-" << e << "\">\n"
                 << "    <comment>Quorvanta ." << e << " file</comment>\n"
                 << "    <glob pattern=\"*." << e << "\"/>\n"
                 << "  </mime-type>\n";
            // For xyz and mol this yields
            // "application/x-quorvanta-xyz;application/x-quorvanta-mol;", each entry closed by a
            // semicolon as desktop-entry lists want it.
            types += "application/x-quorvanta-" + e + ";";
        }
        mime << "</mime-info>\n";
    });
    if (!mimeok) return false;
    // Exec takes the path quoted, as the desktop-entry rules ask for paths with blanks.
    return TrySafeSaveFile((datahome / "applications" / "quorvanta.desktop").string(), [&](std::ostream& desk) {
        desk << "[Desktop Entry]\nType=Application\nName=Quorvanta\n"
             << "Comment=Results of quantum-chemical computations in 3D\n"
             << "Exec=\"" << programpath << "\" %f\n"
             << "Terminal=false\nCategories=Science;Chemistry;\n"
             << "MimeType=" << types << "\n";
    });
}

std::filesystem::path XdgDataHome() {
    const char* x = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as not set.
    if (x && *x) return x;
    const char* h = std::getenv("HOME");
    return std::filesystem::path(h ? h : ".") / ".local" / "share";
}

