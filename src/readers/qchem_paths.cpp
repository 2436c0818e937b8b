// The reaction path of a Q-Chem "rpath" run and the string of a freezing-string run,
// each point a step of the job with its structure and energy.
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/number_format.h"
#include "foundation/text_basic.h"
#include "foundation/text_numbers.h"
#include "molecule/chem_data.h"
#include "readers/qchem_job_reader.h"
#include "readers/path_points.h"
#include "readers/qchem_paths.h"

namespace qchemjob {

constexpr std::string_view PathBoxMarker = "Reaction path following.";
constexpr std::string_view NodeEnergiesMarker = "Energies of the nodes on the string:";

namespace qchempath {

// One accepted point of a reaction path: its "Reaction path following." line, after the
// point's structure and SCF, and under it " Step   2 E=    -92.810002 |G|=  0.001200 S_lin= 0.1500 S_tot= 0.1500".
struct TPathPoint {
    int box = -1;     // the "Reaction path following." line
    int header = -1;  // the point's structure table
    int number = 0;   // its step number within its direction
    int direction = 0;
    double s = 0;     // the path length from the transition structure
    bool hasenergy = false;
    double energy = 0;
};

bool ReadPathStepLine(std::string_view line, TPathPoint& p) {
    const std::vector<std::string> w = SeekStrings(line);
    if (w.size() < 2 || w[0] != "Step" || !TryStrToInt(w[1], p.number)) return false;
    readertext::NumberAfter(line, "S_tot=", p.s);
    p.hasenergy = readertext::NumberAfter(line, "E=", p.energy);
    return true;
}

// The nodes' lines of a string: " E1: -56.1838" ... and " E_max: -56.1739, node: 8".
struct TStringNodes {
    std::vector<int> lines;
    std::vector<double> energies;
    int maxline = -1;
    int maxnode = 0;  // 1-based, 0 when not printed
    int last = -1;    // the last line of the list
};

TStringNodes ReadStringNodes(const TParserList& list, int head, int lastline) {
    TStringNodes n;
    n.last = head;
    for (int l = head + 1; l <= lastline; ++l) {
        const std::vector<std::string> w = SeekStrings(list.LineView(l));
        if (w.size() < 2 || w[0].size() < 3 || w[0].front() != 'E' || w[0].back() != ':') break;
        n.last = l;
        if (w[0] == "E_max:") {
            n.maxline = l;
            if (!TryStrToInt(w.back(), n.maxnode)) n.maxnode = 0;
            continue;
        }
        int k = 0;
        double e = 0;
        if (!TryStrToInt(std::string_view(w[0]).substr(1, w[0].size() - 2), k) ||
            k != static_cast<int>(n.lines.size()) + 1 || !TryStrToFloat(w[1], e))
            break;
        n.lines.push_back(l);
        n.energies.push_back(e);
    }
    return n;
}

// One image of the printed string: "image # 3 Energy = -56.173910" and its atom lines.
struct TStringImage {
    int line = -1;
    double energy = 0;
    bool hasenergy = false;
    std::vector<TVect> coords;
};

// The images of the last "STRING" block within from..to whose atoms are the job's; empty
// when there is none or an image does not read.
std::vector<TStringImage> ReadStringImages(const TJobData& job, const TParserList& list, int from, int to) {
    const TIntArray blocks = list.FindAllCutten("STRING", from, to);
    if (blocks.fcount == 0) return {};
    std::vector<TStringImage> images;
    const int n = job.fatoms.fcount;
    for (int l = blocks[blocks.fcount - 1] + 1; l <= to; ++l) {
        const std::vector<std::string> w = SeekStrings(list.LineView(l));
        if (w.empty() || w[0].starts_with("---")) {
            if (images.empty()) continue;
            break;
        }
        int count = 0;
        if (w.size() != 1 || !TryStrToInt(w[0], count) || count != n || l + 1 + n > to) return {};
        TStringImage im;
        im.line = l + 1;
        im.hasenergy = readertext::NumberAfter(list.LineView(im.line), "Energy =", im.energy);
        for (int i = 0; i < n; ++i) {
            const std::vector<std::string> a = SeekStrings(list.LineView(im.line + 1 + i));
            int e = 0;
            TVect p{};
            if (a.size() < 4 || !TryGetAtomCharge(a[0], e) || e != job.fatoms.GetItem(i) || !TryStrToFloat(a[1], p.x) ||
                !TryStrToFloat(a[2], p.y) || !TryStrToFloat(a[3], p.z))
                return {};
            im.coords.push_back(p);
        }
        images.push_back(std::move(im));
        l = images.back().line + n;
    }
    return images;
}

} // namespace qchempath

// A reaction path: every point the path accepted ("Reaction path following." and its
// "Step k" line) with the structure printed last before it; the corrector's trial
// structures are no points. The first direction starts at the transition structure
// with step 1, the second starts there again: the path runs from the end of the second
// direction through the transition structure to the end of the first.
bool TQChemJobReader::ReadReactionPath() {
    const TIntArray boxes = list.FindAllCopiesFromTo(PathBoxMarker, 2, begline, lastline);
    if (boxes.fcount == 0) return false;
    const std::vector<int> heads = AllQChemAtomHeaders(list, runs, begline, lastline);
    std::vector<qchempath::TPathPoint> first, second;
    for (int b : boxes) {
        qchempath::TPathPoint p;
        p.box = b;
        if (b + 1 > lastline || !qchempath::ReadPathStepLine(Line(b + 1), p)) continue;
        const auto h = std::lower_bound(heads.begin(), heads.end(), b);
        if (h == heads.begin()) continue;
        p.header = *(h - 1);
        if (p.number == 1 && !first.empty()) p.direction = 1;
        if (p.direction == 0 && !second.empty()) p.direction = 1;
        (p.direction == 0 ? first : second).push_back(p);
    }
    // The second direction's start is the transition structure of the first.
    if (!first.empty() && first.front().number == 1 && !second.empty() && second.front().number == 1)
        second.erase(second.begin());
    std::vector<qchempath::TPathPoint> path(second.rbegin(), second.rend());
    path.insert(path.end(), first.begin(), first.end());
    std::vector<double> values;
    std::vector<std::string> names;
    int ts = -1;
    for (const qchempath::TPathPoint& p : path) {
        TStepGeometry* g = job.AddStep();
        if (!ReadStep(*g, p.header, p.box)) {
            readertext::DropLastStep(job);
            continue;
        }
        g->Description.Add(std::string(Line(p.box + 1)));
        g->AddSourceLine(p.box + 1, list);
        // The point's SCF total, or the path's rounded energy when the SCF printed none.
        if (!g->FHasEnergy && p.hasenergy) {
            g->FHasEnergy = true;
            g->FEnergy = p.energy;
        }
        values.push_back(p.direction == 0 ? p.s : -p.s);
        names.push_back("react. coord=" + Format("%.4f", {values.back()}));
        if (p.direction == 0 && p.number == 1) ts = job.GeometriesCount() - 1;
    }
    for (int l = list.FindSubString("IRC -- ", begline, lastline); l >= 0;
         l = list.FindSubString("IRC -- ", l + 1, lastline)) {
        const std::string_view s = CuttenStringView(Line(l));
        if (s.starts_with("IRC -- convergence criterion reached") || s.starts_with("IRC -- maximum number of cycles")) {
            job.fdescription.Add(std::string(Line(l)));
            job.AddSourceLine(list, l);
        }
    }
    if (job.GeometriesCount() == 0) {
        job.FNothingReadReason = "No point of the reaction path of this Q-Chem job could be read.";
        return true;
    }
    readerpaths::SetPointSections(job, jtirc, "react. coord", values, names);
    job.UpdateOptGeometriesNames();
    if (ts >= 0) job.Step(ts)->Name += " (TS)";
    readertext::FinishProgramJob(job);
    return true;
}

// A freezing string: its nodes, in order from the reactant to the product, with the
// energies of "Energies of the nodes on the string:" and the structures of the string
// printed before them ("STRING", "image # k Energy = ..."), where the file prints them.
bool TQChemJobReader::ReadFreezingString() {
    const int head = Find(NodeEnergiesMarker, 2, begline, lastline);
    if (head < 0) return false;
    const qchempath::TStringNodes nodes = qchempath::ReadStringNodes(list, head, lastline);
    std::vector<qchempath::TStringImage> images = qchempath::ReadStringImages(job, list, begline, head);
    if (images.size() != nodes.lines.size()) images.clear();
    std::vector<double> values;
    std::vector<std::string> names;
    int highest = -1;
    for (size_t k = 0; k < nodes.lines.size(); ++k) {
        list.PollReadingStop();
        TStepGeometry* g = job.AddStep();
        g->FHasEnergy = true;
        g->FEnergy = nodes.energies[k];
        if (!images.empty()) {
            const qchempath::TStringImage& im = images[k];
            g->SetCapacity(N);
            for (const TVect& p : im.coords) g->Add(p);
            g->Description.Add(std::string(Line(im.line)));
            g->AddSourceLineStrip(list, im.line, im.line + N);
            // The string prints the node's energy with more digits.
            if (im.hasenergy) g->FEnergy = im.energy;
        }
        g->Description.Add(std::string(Line(nodes.lines[k])));
        g->AddSourceLine(nodes.lines[k], list);
        values.push_back(static_cast<double>(k + 1));
        names.push_back("node " + std::to_string(k + 1));
        if (static_cast<int>(k) + 1 == nodes.maxnode) highest = static_cast<int>(k);
    }
    job.fdescription.Add(std::string(Line(head)));
    job.AddSourceLine(list, head);
    if (nodes.maxline >= 0) {
        job.fdescription.Add(std::string(Line(nodes.maxline)));
        job.AddSourceLine(list, nodes.maxline);
    }
    if (images.empty() && !nodes.lines.empty()) {
        job.fdescription.Add("The structures of the string's nodes are not printed in this output.");
    }
    if (job.GeometriesCount() == 0) {
        job.FNothingReadReason = "The string of this Q-Chem job has no nodes.";
        return true;
    }
    readerpaths::SetPointSections(job, jtirc, "node", values, names);
    job.UpdateOptGeometriesNames();
    if (highest >= 0) job.Step(highest)->Name += " (max)";
    readertext::FinishProgramJob(job);
    job.fname = "Freezing string";
    job.AddReadErrorStringToName();
    return true;
}

} // namespace qchemjob

namespace qchemjob::qchempath {

// Before its first cycle the refinement may build an approximate Hessian of the highest node
// from SCFs at displaced structures ("-Constructing approximate final Hessian"): of the
// structures printed from `next` to that cycle only the last is the refinement's.
int RefinementStart(const TParserList& list, int next, int to) {
    int num = -1;
    const int cycle = list.FindCopiesFromTo({{"Optimization Cycle:", 4},
                                             {"Maximum     Tolerance    Cnvgd?", 30},
                                             {"Maximum         Tolerance       Converged?", 29}},
                                            next, to, num);
    if (cycle < 0) return next;
    const std::vector<int> heads = AllQChemAtomHeaders(list, {}, next, cycle);
    return heads.size() > 1 ? heads.back() : next;
}

} // namespace qchemjob::qchempath

int QChemRefinementAfterString(const TParserList& list, int from, int to) {
    const int head = list.FindCopyFromTo(qchemjob::NodeEnergiesMarker, 2, from, to);
    if (head < 0) return -1;
    const int next = qchemjob::qchempath::ReadStringNodes(list, head, to).last + 1;
    if (next > to) return -1;
    int num = -1;
    const bool opt =
        list.FindCopiesFromTo({{"GEOMETRY OPTIMIZATION", 4}, {"STARTING GEOMETRY OPTIMIZER", 17}}, next, to, num) >= 0;
    if (!opt || FindQChemAtomHeader(list, {}, next, to) < 0) return -1;
    return qchemjob::qchempath::RefinementStart(list, next, to);
}
