#include "readers/xtb_file.h"

#include <filesystem>

#include "foundation/text_helpers.h"
#include "molecule/atom_lines.h"
#include "molecule/mol_data.h"
#include "readers/molecule_writing.h"
#include "results/job_data.h"
#include "results/file_kind_head.h"
#include "results/job_splitting.h"
#include "foundation/text_basic.h"

void ReadFromxtbOutList(TJobData& job, const TParserList& /*list*/, int /*begline*/, int /*lastline*/) {
    job.FNothingReadReason = "An xtb output holds no structure to show.";
}

bool FileIsxtbMultXYZ(const TFileHead& head) {
    if (head.Count() < 3) return false;
    const std::string_view first = CuttenStringView(head.Line(0));
    if (!filetype_detail::IsIntegerField(first)) return false;
    long long n = 0;
    bool neg = false;
    size_t k = 0;
    if (k < first.size() && first[k] == '-') neg = true, ++k;
    if (k == first.size()) return false;
    for (; k < first.size(); ++k) {
        if (first[k] < '0' || first[k] > '9') return false;
        n = n * 10 + (first[k] - '0');
        if (n > 2147483647LL) return false;
    }
    if (neg) n = -n;
    const std::string_view second = head.Line(1);
    bool digit = false;
    for (char c : second) digit = digit || (c >= '0' && c <= '9');
    if (!digit) return false;
    const long long last = std::min<long long>({n + 1, head.Count() - 1, 22});
    for (long long i = 2; i <= last; ++i) {
        const auto f = filetype_detail::Fields(head.Line(int(i)));
        if (f.size() < 4 || !filetype_detail::IsElementField(f[0]) || !filetype_detail::IsNumericField(f[1]) ||
            !filetype_detail::IsNumericField(f[2]) || !filetype_detail::IsNumericField(f[3]))
            return false;
    }
    return true;
}

namespace {

bool IsOutOrLogName(const TFileToRecognise& file) { return file.Ext() == ".out" || file.Ext() == ".log"; }

// xtb's optimisation logs are XYZ trajectories.
std::optional<TJobFileType> XtbTrajectoryByContent(const TFileToRecognise& file) {
    if (!IsOutOrLogName(file) || !FileIsxtbMultXYZ(*file.Head())) return std::nullopt;
    return jftMultyStructXYZ;
}

// The xtb banner between its bars, at column 6.
std::optional<TJobFileType> XtbOutputByBanner(const TFileToRecognise& file) {
    constexpr std::string_view banner = "|                           x T B                           |";
    if (!IsOutOrLogName(file) || filetype_detail::HeadFindAt(*file.Head(), {{banner, 6}}) < 0) return std::nullopt;
    return jftxtbout;
}

} // namespace

std::vector<std::string> XtbResultFilesBeside(const std::string& xtbout) {
    std::vector<std::string> r;
    const std::filesystem::path dir = std::filesystem::path(xtbout).parent_path();
    std::error_code ec;
    for (const char* f : {"xtbopt.xyz", "g98.out", "molden.input"})
        if (std::filesystem::is_regular_file(dir / f, ec)) r.push_back((dir / f).string());
    return r;
}

std::string XtbOutputMessage(const std::string& xtbout) {
    const std::vector<std::string> files = XtbResultFilesBeside(xtbout);
    if (files.empty())
        return "An xtb output holds no structure to show; open the files xtb writes beside it "
               "(xtbopt.xyz, g98.out, molden.input).";
    std::string names;
    for (const std::string& f : files) names += (names.empty() ? "" : ", ") + std::filesystem::path(f).filename().string();
    return "An xtb output holds no structure to show. xtb wrote its results beside it: " + names + ".";
}

TFileKind XtbOutFileKind() {
    return {.kind = jftxtbout,
            .recognition = {{7200, XtbTrajectoryByContent}, {7300, XtbOutputByBanner}},
            .jobReader = ReadFromxtbOutList,
            .split = ReadRangeKeep,
            .nothingReadText = XtbOutputMessage};
}

std::vector<std::string> XtbXYZStrings(const TMolData& mol) {
    std::vector<std::string> l = {std::to_string(mol.AtomsCount()), "Molecule"};
    for (int i = 0; i < mol.AtomsCount(); ++i) {
        const TVect& p = mol.Atom(i).Pos;
        std::string s = std::to_string(mol.Atom(i).AtomType);
        s = InsertDigitToStr(s, FixedToStr(p.x, 10), 8);
        s = InsertDigitToStr(s, FixedToStr(p.y, 10), 38);
        s = InsertDigitToStr(s, FixedToStr(p.z, 10), 68);
        l.push_back(s);
    }
    return l;
}

void SaveToxtbXYZFile(const TMolData& mol, const std::string& filename) {
    molwrite::Write(XtbXYZStrings(mol), filename);
}
