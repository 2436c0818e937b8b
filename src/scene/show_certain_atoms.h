#pragma once
// "Show certain atoms": only the atoms of chosen intervals and elements are shown while the
// window is open; what the user had hidden before comes back when it closes.
#include <array>
#include <string>
#include <vector>

struct TPicture;
struct TScene;
class TMolecule;

constexpr int HideAtomTypesCount = 106;

// Atoms shown by the interval lines: "n" shows atom n, "a-b" atoms a..b (1-based; none when b
// is below a); other lines show nothing. Every line is read before anything is decided: a piece
// that is not an integer raises the conversion error. Numbers outside 1..atomscount are left
// out (into outside).
std::vector<bool> AtomsShownByIntervals(const std::vector<std::string>& lines, int atomscount,
                                        std::vector<int>& outside);
// Runs of consecutive atoms as lines: "a-b" for two or more atoms, "n" for one (1-based).
std::vector<std::string> AtomRunsLines(std::vector<int> atoms0based);

class THideAtomsSession {
public:
    // The session hides the molecule's atoms (the picture follows them).
    THideAtomsSession(TPicture& pic, TScene& scene, TMolecule& mol) : fpic(pic), fscene(scene), fmol(mol) {}
    // Remembers which atoms are hidden now.
    void Begin();
    // Hides every atom but those of the intervals whose element is checked; raises (changing
    // nothing) at a bad line. Returns the numbers left out for being outside the molecule.
    std::vector<int> Update(const std::vector<std::string>& lines, const std::array<bool, HideAtomTypesCount>& shown);
    // The atoms hidden before come back as they were.
    void End();
    bool Active() const { return factive; }

private:
    TPicture& fpic;
    TScene& fscene;
    TMolecule& fmol;
    bool factive = false;
    std::vector<bool> fhidden;
};
