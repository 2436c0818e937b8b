#pragma once
// The isolated-fragment runs of a Q-Chem fragment or counterpoise job. With their
// output printed, each run shows its own banner, structure, SCF and energies: a
// fragment's from "SCF on fragment k out of n" to "Copy Fragment Subsystem from"
// (older layouts close the last one with "Done with SCF on isolated fragments"),
// a counterpoise correction from "SCF CP correction for fragment ..." (of a Roothaan-step
// run, "RS CP correction for fragment ...") to "Done with counterpoise correction on
// fragments"; either ends before the next fragment's run. None of
// it belongs to the job's own structure; a run printed with its own start line is a job of its own.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class TParserList;

struct TQChemFragmentRuns {
    // First and last line of each run, in order.
    std::vector<std::pair<int, int>> spans;

    // The last line of the run holding `line`, -1 when no run holds it.
    int RunEndAt(int line) const;
    bool Holds(int line) const { return RunEndAt(line) >= 0; }
};

// The runs within from..to; a run that never closes runs to `to`.
TQChemFragmentRuns FindQChemFragmentRuns(const TParserList& list, int from, int to);

// A run printed in full is a calculation of its own: its opening line ("SCF on fragment 1
// out of 2") and its lines from its own start line ("Q-Chem begins on") to the run's last.
struct TQChemPrintedRun {
    int opening;
    int first;
    int last;
};

// The fragment a run's opening line names ("SCF on fragment 2 out of 2": 2); none.
std::optional<int> FragmentOfRun(std::string_view opening);

// The runs of `runs` opening within from..to that are printed in full, in order.
std::vector<TQChemPrintedRun> QChemPrintedRuns(const TParserList& list, const TQChemFragmentRuns& runs, int from,
                                               int to);

// The first line of from..to holding `marker` at `col` outside every run, -1 when none.
int FindOutsideFragmentRuns(const TParserList& list, const TQChemFragmentRuns& runs, std::string_view marker, int col,
                            int from, int to);

// The header of the next table of the job's atoms ("Atom  X  Y  Z" at column 11)
// within from..to outside every run, -1 when none.
int FindQChemAtomHeader(const TParserList& list, const TQChemFragmentRuns& runs, int from, int to);

// Every such header within from..to outside the runs, ascending.
std::vector<int> AllQChemAtomHeaders(const TParserList& list, const TQChemFragmentRuns& runs, int from, int to);
