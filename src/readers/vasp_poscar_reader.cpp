#include "readers/vasp_poscar_reader.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/chem_data.h"
#include "results/damaged_lines.h"
#include "results/job_data.h"
#include "results/parser_list.h"
#include "results/result_data.h"
#include "readers/vasp_element_counts.h"
#include "results/file_kind_head.h"

namespace vaspcarread {

// The first three numbers of a line; false when they are fewer or do not convert.
bool TryCarVector(std::string_view line, TVect& v) {
    const auto w = SeekStrings(CroppedString(line));
    return w.size() >= 3 && TryFloatWords(w[0], w[1], w[2], v.x, v.y, v.z);
}

// The scale and the three lattice vectors; false (the line noted) when one does not convert.
bool ReadCarCell(TJobData& job, const TParserList& list, double& scale, TVect (&v)[3]) {
    if (!TryStrToFloatStd(CuttenString(CroppedString(list.LineView(1))), scale)) {
        NoteDamagedLine(job, list, 1);
        return false;
    }
    for (int i = 0; i < 3; ++i)
        if (!TryCarVector(list.LineView(2 + i), v[i])) {
            NoteDamagedLine(job, list, 2 + i);
            return false;
        }
    return true;
}

bool HasThreeNumbers(std::string_view line) {
    const auto w = SeekStrings(CroppedString(line));
    double x = 0;
    return w.size() >= 3 && TryStrToFloatStd(w[0], x) && TryStrToFloatStd(w[1], x) && TryStrToFloatStd(w[2], x);
}

// The positions follow the counts, an optional "Selective dynamics" line and the mode line;
// integers ("0 0 0") are positions too. A file out of that layout falls back to the first
// line with a point after the counts. -1 when there is none.
int FirstPositionLine(const TParserList& list, int countsline) {
    const int count = list.Count();
    int l = countsline + 1;
    if (l < count) {
        const std::string_view t = CuttenStringView(list.LineView(l));
        if (!t.empty() && (t[0] == 's' || t[0] == 'S')) ++l;
    }
    if (l + 1 < count && HasThreeNumbers(list.LineView(l + 1))) return l + 1;
    for (int k = 6; k < count; ++k)
        if (list.LineView(k).find('.') != std::string_view::npos) return k;
    return -1;
}

double TripleProduct(const TVect& a, const TVect& b, const TVect& c) {
    return a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
}

// The elements a title lists, one word each: a symbol as written ("Mn"), or one with its
// count ("Mn12"). Other words ("Cubic", "BN", "1") name none.
std::vector<int> TitleElements(std::string_view title) {
    std::vector<int> els;
    for (const std::string& w : SeekStrings(title)) {
        size_t n = w.size();
        while (n > 0 && w[n - 1] >= '0' && w[n - 1] <= '9') --n;
        const std::string sym = w.substr(0, n);
        const bool written = (n == 1 || n == 2) && sym[0] >= 'A' && sym[0] <= 'Z' && (n == 1 || (sym[1] >= 'a' && sym[1] <= 'z'));
        const int z = written ? AtomTypeNumSafe(sym) : -1;
        if (z > 0) els.push_back(z);
    }
    return els;
}

// The elements of the POTCAR beside the file: one "TITEL = PAW_PBE Fe_pv 06Sep2000" line a species.
std::vector<int> PotcarElements(const TJobData& job) {
    std::vector<int> els;
    if (job.FParentData == nullptr || job.FParentData->fFileName.empty()) return els;
    const std::filesystem::path potcar = std::filesystem::path(job.FParentData->fFileName).parent_path() / "POTCAR";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(potcar, ec)) return els;
    TParserList pot;
    try {
        pot.LoadFromFile(potcar.string());
    } catch (const std::exception&) {
        return els;
    }
    for (int l = 0; l < pot.Count(); ++l) {
        const std::string_view t = CuttenStringView(pot.LineView(l));
        if (!t.starts_with("TITEL")) continue;
        const auto w = SeekStrings(t.substr(t.find('=') == std::string_view::npos ? t.size() : t.find('=') + 1));
        const int z = w.size() >= 2 ? VaspPotcarElement(w[1]) : -1;
        if (z <= 0) return {};
        els.push_back(z);
    }
    return els;
}

} // namespace vaspcarread

const char* const UnnamedElementsNote =
    "The file names no elements, so its atoms are shown as dummy atoms (X). A POTCAR beside the file, or the "
    "symbols on its first line in the order of the counts (as \"B N\"), name them.";

std::string CroppedString(std::string_view text) {
    const size_t p = text.find('#');
    return std::string(p == std::string_view::npos ? text : text.substr(0, p));
}

void ReadFromVaspCarList(TJobData& job, const TParserList& list, int /*begline*/, int /*lastline*/) {
    using namespace vaspcarread;
    TMainGeometry& g = *job.fMainGeometry;
    const int count = list.Count();
    if (count < 7) {
        job.FNothingReadReason = "The POSCAR file is shorter than its cell.";
        return;
    }
    double s = 1;
    TVect v[3];
    if (!ReadCarCell(job, list, s, v)) {
        job.FNothingReadReason = UnreadCellMessage(job);
        return;
    }
    // A negative scale is the volume of the cell.
    double scale = s;
    if (s < 0) {
        const double vol = std::fabs(TripleProduct(v[0], v[1], v[2]));
        scale = vol > 0 ? std::cbrt(-s / vol) : 1.0;
    }
    for (TVect& a : v) a = TVect{a.x * scale, a.y * scale, a.z * scale};

    const std::string l6 = CuttenString(CroppedString(list.LineView(5)));
    if (l6.empty()) {
        job.FNothingReadReason = "The POSCAR file has no atom counts.";
        return;
    }
    std::vector<int> species, counts;
    int countsline = 5;
    if ((l6[0] >= 'a' && l6[0] <= 'z') || (l6[0] >= 'A' && l6[0] <= 'Z')) {
        for (const std::string& w : SeekStrings(l6)) species.push_back(GetAtomCharge(w));
        countsline = 6;
    }
    for (const std::string& w : SeekStrings(CuttenString(CroppedString(list.LineView(countsline))))) {
        int n = 0;
        if (!TryStrToIntStd(w, n) || n < 0) break;
        counts.push_back(n);
    }
    if (countsline == 6 && counts.size() != species.size()) {
        job.FNothingReadReason = "The counts of the POSCAR file do not match its element symbols.";
        return;
    }
    if (countsline == 5) {
        // VASP 4: the title may list the elements, else the POTCAR beside the file names them.
        species = TitleElements(list.LineView(0));
        if (species.size() != counts.size()) species = PotcarElements(job);
        if (species.size() != counts.size()) {
            species.clear();
            job.FReadNote = UnnamedElementsNote;
        }
    }
    const int first = FirstPositionLine(list, countsline);
    if (first < 0) {
        job.FNothingReadReason = "The POSCAR file has no positions.";
        return;
    }
    std::string mode = CuttenString(list.LineView(first - 1));
    for (char& c : mode) c = LowerAsciiChar(c);
    const bool cart = mode.starts_with("cart");
    const TRotMatrix m = [&] {
        TRotMatrix r;
        r.SetLatticeVects(TLatticeVects{{v[0], v[1], v[2]}});
        return r;
    }();
    job.fatoms.Clear();
    g.SetCount(0);
    int l = first;
    bool ended = false;
    for (size_t sp = 0; sp < counts.size(); ++sp) {
        const int z = sp < species.size() ? species[sp] : 0;
        for (int k = 0; k < counts[sp]; ++k, ++l) {
            if (l >= count || !StringFilled(list.LineView(l))) {
                job.FSignificantReadError = true; // the file ends before its counts do
                ended = true;
                break;
            }
            TVect p;
            if (!TryCarVector(list.LineView(l), p)) {
                NoteDamagedLine(job, list, l);
                continue;
            }
            job.fatoms.Add(job.ElementOrDummy(z));
            // Cartesian positions are scaled like the cell.
            g.Add(cart ? TVect{p.x * scale, p.y * scale, p.z * scale} : RotateVect(p, m));
        }
        if (ended) break;
    }
    g.FHasCrystalData = true;
    g.FCrystalData->flatticevectscount = 3;
    g.FCrystalData->flatticevects.vects = {v[0], v[1], v[2]};
    job.FRole = TJobRole::Structure;
    job.ftype = jtsingle;
    g.WatchExisting();
    job.WatchCorrect();
    job.UnderAssignCoords();
    job.SupplyBonds();
    job.fname = "VASP poscar file";
    g.Name = job.fname;
    job.AddReadErrorStringToName();
}

// The layout of a POSCAR/CONTCAR: title, scale, three lattice lines, counts (VASP 5 puts the
// element symbols above them), an optional "Selective dynamics" line and the mode line.
bool FileHasPoscarLayout(const TFileHead& head) {
    using namespace filetype_detail;
    if (head.Count() < 8) return false;
    const auto scale = Fields(head.Line(1));
    if (scale.empty() || scale.size() > 3 || !AllFields(head.Line(1), IsNumericField)) return false;
    for (int i = 2; i <= 4; ++i)
        if (Fields(head.Line(i)).size() != 3 || !AllFields(head.Line(i), IsNumericField)) return false;
    int l = 5;
    if (AllFields(head.Line(l), IsSymbolField)) ++l;
    if (!AllFields(head.Line(l), IsIntegerField)) return false;
    ++l;
    if (l < head.Count() && StartsWithLower(CuttenStringView(head.Line(l)), "s")) ++l;
    if (l >= head.Count()) return false;
    // "Direct configuration=" opens the frames of an XDATCAR.
    const std::string_view mode = CuttenStringView(head.Line(l));
    if (mode.find("configuration") != std::string_view::npos) return false;
    return StartsWithLower(mode, "d") || StartsWithLower(mode, "c") || StartsWithLower(mode, "k");
}

bool FileIsVaspCar(const TFileHead& head) {
    using namespace filetype_detail;
    if (FileHasPoscarLayout(head)) return true;
    if (head.Count() <= 5) return false;
    for (int i = 5; i < head.Count(); ++i) {
        const std::string_view line = head.Line(i);
        if (!StartsWithLower(line, "direct") && !StartsWithLower(line, "cart")) continue;
        return CountChar(head.Line(1), '.') == 1 && CountChar(head.Line(2), '.') == 3 &&
               CountChar(head.Line(3), '.') == 3 && CountChar(head.Line(4), '.') == 3 &&
               CountChar(head.Line(5), '.') == 0 && CountChar(head.Line(i + 1), '.') == 3;
    }
    return false;
}

namespace {

// A POSCAR named after what it holds ("POSCAR.cubicbn_direct", "CONTCAR.cube").
std::optional<TJobFileType> PoscarUnderItsName(const TFileToRecognise& file) {
    const std::string& name = file.Name();
    const std::string& ext = file.Ext();
    const bool poscarname = name.find("poscar") != std::string::npos || name.find("contcar") != std::string::npos ||
                            (ext.compare(0, 4, ".cub") == 0 && ext != ".cub" && ext != ".cube");
    if (!poscarname || !file.Head() || !FileHasPoscarLayout(*file.Head())) return std::nullopt;
    return jftVaspCar;
}

} // namespace

TFileKind VaspCarFileKind() {
    return {.kind = jftVaspCar,
            .signature = FileIsVaspCar,
            .rank = 4930,
            .recognition = {{110, PoscarUnderItsName}},
            .jobReader = ReadFromVaspCarList};
}
