/*
 * Keeps the global SchemesData list in step with its folder on disk and with the picture that
 * draws from it. At start-up ReadSchemes empties the list, parses the index line by line, falls
 * back to the built-in scheme and applies the selected one. The list owns the scheme objects while
 * the picture only refers to one of them, so each removal has to move the picture off an object
 * that goes away. Three numbers must agree after every edit: SchemesCount, curscheme (selected)
 * and mainscheme (last applied, -1 for none).
 */
#include "scene/scheme_files.h"

#include "foundation/streams.h"
#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_helpers.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "scene/scheme_source.h"
#include "scene/sphere_maps.h"
#include "scene/molecule_display.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

fs::path SchemesWriteDir() { return qv::Paths::UserDataDir() / "Schemes3"; }

namespace schemelistimpl {

std::string ToLower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Every code up to 32 counts as blank, control characters included. The unsigned cast keeps bytes
// of UTF-8 letters, which may be negative as plain char, from being cut as blanks.
std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

// A file of the scheme folder, matched case-insensitively; the plain path when absent.
fs::path SchemeFilePath(const fs::path& dir, const std::string& filename) {
    fs::path p = qv::FindCaseInsensitive(dir, filename);
    return p.empty() ? dir / filename : p;
}

std::string ReadText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    if (!f) throw EQuorvantaError("Cannot open file \"" + p.string() + "\".");
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Index text to lines: a byte-order mark selects UTF-8 or UTF-16.
std::vector<std::string> IndexLines(std::string bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string u;
        // Two bytes make one unit, the low one first: 41 00 gives 0x0041. A lone byte at the end
        // is dropped.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            u.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        bytes = mystreams::Utf16ToUtf8(u);
    } else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        bytes.erase(0, 3);
    }
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        // The index is saved with CR LF line ends, while getline cuts at LF only.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool LastWordIsStar(const std::string& line) {
    const std::string t = Trim(line);
    const std::size_t sp = t.find_last_of(" \t");
    return (sp == std::string::npos ? t : t.substr(sp + 1)) == "*";
}

void SetUpBuiltinScheme(TPicture& pic) {
    // Clearing the list first also takes the picture off any listed scheme before slot 0 is filled
    // again.
    RemoveAllSchemes(pic);
    auto s = std::make_unique<TScheme>();
    GetBuiltinScheme(*s);
    // Saving takes the file name from this field, so the built-in scheme needs one although it
    // came from no file.
    s->sourcefilename = (SchemesWriteDir() / "ballandstick.bin").string();
    SchemesData.schemes[0] = std::move(s);
    SchemesData.SchemesCount = 1;
    SchemesData.curscheme = 0;
}

} // namespace schemelistimpl

std::string SchemesIndexLine(const std::string& name, const std::string& filename, bool current) {
    std::string line = "\"" + name + "\"   " + filename;
    if (current) line += "   *";
    return line;
}

// Takes the name from between the first and the last quote and the file name from after the last
// one. In "Ball and stick"   ballandstick.bin   * the last dot is found in the file name, the end
// then moves on over "bin" to the next blank, and the star is left out. Blanks before that dot
// stay part of the file name.
bool ReadSchemeFromString(const std::string& str) {
    using namespace schemelistimpl;
    if (str.size() < 6 || Trim(str).empty()) return false;
    if (SchemesData.Full()) return false;
    const std::string line = Trim(str);
    const std::size_t lastq = line.rfind('"');
    const std::size_t firstq = line.find('"');
    const std::size_t q = lastq == std::string::npos ? 0 : lastq;
    std::size_t d = line.rfind('.');
    // A dot inside the quoted name does not mark a file name. When no dot follows the last quote,
    // the file name runs to the end of the line.
    if (d == std::string::npos || d < q) d = line.size() - 1;
    std::size_t beg = q + 1;
    while (beg <= d && beg < line.size() && static_cast<unsigned char>(line[beg]) <= ' ') ++beg;
    if (beg > d) beg = q + 1;
    std::size_t end = d;
    while (end + 1 < line.size() && static_cast<unsigned char>(line[end + 1]) > ' ') ++end;
    const std::string filename = beg < line.size() && end >= beg ? line.substr(beg, end - beg + 1) : std::string();
    std::string name;
    if (firstq == std::string::npos) name = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
    else if (lastq > firstq) name = line.substr(firstq + 1, lastq - firstq - 1);
    if (filename.empty()) return false;
    auto s = std::make_unique<TScheme>();
    try {
        // The scheme is loaded before a slot is touched, so a file that fails leaves the list and
        // its count as they were.
        s->LoadFromFile(SchemeFilePath(SchemesData.SchemesReadDir, filename).string());
    } catch (const std::exception&) {
        return false;
    }
    // The name in the index replaces whatever name the file brought.
    s->name = name;
    SchemesData.schemes[SchemesData.SchemesCount++] = std::move(s);
    return true;
}

bool FileNameIsInSchemes(const std::string& filename) {
    using namespace schemelistimpl;
    // Only the file part is compared, without regard to case, so equal names in two different
    // folders count as the same.
    const std::string want = ToLower(fs::path(filename).filename().string());
    for (int i = 0; i < SchemesData.SchemesCount; ++i)
        if (ToLower(fs::path(SchemesData.schemes[i]->sourcefilename).filename().string()) == want) return true;
    return false;
}

// Makes a file name from the scheme's name by keeping ASCII letters and digits in lower case:
// "Ball & Stick 2" gives ballstick2.bin. While that is taken in the write folder, the read folder
// or the list, AddNumberToString alters it and the test is made again.
std::string GetSchemeFileByName(const std::string& name) {
    using namespace schemelistimpl;
    std::string reduced;
    for (char c : ToLower(name))
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) reduced.push_back(c);
    auto taken = [](const std::string& file) {
        if (fs::exists(SchemeFilePath(SchemesWriteDir(), file))) return true;
        if (!SchemesData.SchemesReadDir.empty() && fs::exists(SchemeFilePath(SchemesData.SchemesReadDir, file))) return true;
        return FileNameIsInSchemes(file);
    };
    // The guard only bounds the search; it ends as soon as a free name turns up.
    for (int guard = 0; guard < 100000 && taken(reduced + ".bin"); ++guard) reduced = AddNumberToString(reduced, false);
    return (SchemesWriteDir() / (reduced + ".bin")).string();
}

int ReadSchemesFromDir(const fs::path& dir) {
    using namespace schemelistimpl;
    const fs::path index = SchemeFilePath(dir, "schemdat.txt");
    const std::vector<std::string> lines = IndexLines(ReadText(index));
    // Has to be set before the loop, because ReadSchemeFromString looks up each file in this
    // folder.
    SchemesData.SchemesReadDir = dir;
    int current = -1;
    for (const std::string& line : lines) {
        const bool read = ReadSchemeFromString(line);
        if (read && current < 0 && LastWordIsStar(line)) current = SchemesData.SchemesCount - 1;
    }
    SchemesData.curscheme = current < 0 ? 0 : current;
    return SchemesData.SchemesCount;
}

int ReadSchemes(TPicture& pic, TScene& scene, TMolecule& mol) {
    using namespace schemelistimpl;
    RemoveAllSchemes(pic);
    const fs::path index = qv::Paths::FindDataFile("Schemes3/schemdat.txt");
    int count = 0;
    std::string problem;
    if (index.empty() || !fs::exists(index)) {
        problem = "The display schemes list Schemes3/schemdat.txt was not found.";
    } else {
        try {
            count = ReadSchemesFromDir(index.parent_path());
        } catch (const std::exception& e) {
            problem = e.what();
        }
        if (count == 0 && problem.empty()) problem = "No display scheme of Schemes3/schemdat.txt could be read.";
    }
    if (count == 0) {
        SetUpBuiltinScheme(pic);
        qv::GetNotifier().ShowMessage(problem + " The built-in scheme \"" + SchemesData.schemes[0]->name + "\" is used.",
                                      qv::MessageKind::Warning);
    }
    // Slot numbers from the former list mean nothing now; -1 matches no slot, so ApplyCurScheme
    // cannot take its early way out.
    SchemesData.mainscheme = -1;
    ApplyCurScheme(pic, scene, mol);
    SchemesData.SchemesChanged = false;
    return count;
}

// Does nothing when the selected scheme is already the applied one, unless schemes are mixed:
// mixing may have put the picture on another scheme through SetCurScheme, which leaves mainscheme
// alone.
void ApplyCurScheme(TPicture& pic, TScene& scene, TMolecule& mol) {
    TSchemesData& d = SchemesData;
    if (d.SchemesCount == 0) return;
    d.curscheme = std::clamp(d.curscheme, 0, d.SchemesCount - 1);
    if (d.mainscheme == d.curscheme && !d.MixedSchemesMode) return;
    // The picture must be on the new scheme before AllSchemeChanged is told of the change.
    SetDrawScheme(pic, d.schemes[d.curscheme].get());
    d.mainscheme = d.curscheme;
    AllSchemeChanged(pic, scene, mol);
    d.MixedSchemesMode = false;
    d.SchemeNumChanged = true;
    mol.SetDefaultCapInfo();
}

std::string ProposedCloneName() {
    if (SchemesData.SchemesCount == 0) return "Scheme 1";
    return AddNumberToString(SchemesData.schemes[SchemesData.curscheme]->name, true);
}

bool CloneScheme(const std::string& newname) {
    TSchemesData& d = SchemesData;
    if (d.Full() || d.SchemesCount == 0) return false;
    const std::string file = GetSchemeFileByName(newname);
    auto s = std::make_unique<TScheme>();
    s->Assign(*d.schemes[d.curscheme]);
    s->name = newname;
    s->sourcefilename = file;
    d.schemes[d.SchemesCount] = std::move(s);
    // With 3 schemes the copy lands in slot 3, curscheme becomes 3 and the count 4. The picture
    // goes on drawing with the former scheme until ApplyCurScheme is called.
    d.curscheme = d.SchemesCount++;
    return true;
}

bool RemoveCurScheme(TPicture& pic, TScene& scene, TMolecule& mol) {
    TSchemesData& d = SchemesData;
    if (d.SchemesCount <= 1) return false;
    const int num = d.curscheme;
    // Must be asked before the reset below, while the object the picture may refer to still
    // exists.
    const bool wascurrent = d.schemes[num].get() == &DrawScheme(pic);
    d.schemes[num].reset();
    // Moving the owning pointers leaves the scheme objects at their addresses, so a picture that
    // draws with one of the others is not disturbed.
    for (int i = num; i < d.SchemesCount - 1; ++i) d.schemes[i] = std::move(d.schemes[i + 1]);
    --d.SchemesCount;
    if (d.curscheme >= d.SchemesCount) d.curscheme = d.SchemesCount - 1;
    // The applied scheme slid down one slot: with slot 2 removed, mainscheme 4 becomes 3.
    if (d.mainscheme > num) --d.mainscheme;
    if (wascurrent || d.MixedSchemesMode) {
        // The scheme drawn with is gone (or atoms may refer to it): apply the selected one.
        d.MixedSchemesMode = false;
        d.mainscheme = -1;
        ApplyCurScheme(pic, scene, mol);
    }
    return true;
}

namespace schemelistimpl {
// Swaps the contents and not the pointers, so each object stays in its slot and references to it
// remain valid, but they then show the other scheme's settings.
void ExchangeSlots(int a, int b) {
    TScheme temp;
    temp.AssignWithSourceFileName(*SchemesData.schemes[a]);
    SchemesData.schemes[a]->AssignWithSourceFileName(*SchemesData.schemes[b]);
    SchemesData.schemes[b]->AssignWithSourceFileName(temp);
    SchemesData.SchemesChanged = SchemesData.SchemesStructChanged = true;
}
} // namespace schemelistimpl

bool MoveCurSchemeUp() {
    if (SchemesData.curscheme < 1 || SchemesData.curscheme >= SchemesData.SchemesCount) return false;
    schemelistimpl::ExchangeSlots(SchemesData.curscheme, SchemesData.curscheme - 1);
    --SchemesData.curscheme;
    return true;
}

bool MoveCurSchemeDown() {
    if (SchemesData.curscheme < 0 || SchemesData.curscheme >= SchemesData.SchemesCount - 1) return false;
    schemelistimpl::ExchangeSlots(SchemesData.curscheme, SchemesData.curscheme + 1);
    ++SchemesData.curscheme;
    return true;
}

void SaveSchemesData() {
    std::string text;
    for (int i = 0; i < SchemesData.SchemesCount; ++i) {
        const TScheme& s = *SchemesData.schemes[i];
        // Only the bare file name is written, as reading joins it to the folder the index lies in.
        text += SchemesIndexLine(s.name, fs::path(s.sourcefilename).filename().string(), i == SchemesData.curscheme) + "\r\n";
    }
    fs::create_directories(SchemesWriteDir());
    const fs::path p = SchemesWriteDir() / "schemdat.txt";
    SafeSaveBytes(p.string(), text);
}

void SaveAllSchemes() {
    SaveSchemesData();
    for (int i = 0; i < SchemesData.SchemesCount; ++i) {
        TScheme& s = *SchemesData.schemes[i];
        // SaveToFile is given no path, so the scheme is pointed at the user's folder first; its
        // file name stays the same.
        s.sourcefilename = (SchemesWriteDir() / fs::path(s.sourcefilename).filename()).string();
        s.SaveToFile(SchemeBuildNum);
    }
    // From now on index lines and the search for free file names go by the folder just written.
    SchemesData.SchemesReadDir = SchemesWriteDir();
}

void RemoveAllSchemes(TPicture& pic) {
    // The picture is taken off a listed scheme before any of them is destroyed. curscheme and
    // mainscheme are left as they are, for the caller to set.
    for (auto& s : SchemesData.schemes)
        if (s.get() == &DrawScheme(pic)) SetDrawScheme(pic, nullptr);
    for (auto& s : SchemesData.schemes) s.reset();
    SchemesData.SchemesCount = 0;
}
