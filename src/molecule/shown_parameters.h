#pragma once
// Lists of geometric parameters shown in the picture: the permanent list and the instant one
// that shows until the next change. The scene turns the entries into overlay objects.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "molecule/geometric_parameters.h"

class TPutingFigure;

// A shown parameter: the parameter and a fixed text shown instead of its value when not empty.
// The scene keeps the overlay objects of an entry.
struct TVisVariInfo {
    TVariInfo vari;
    // The entry's overlay objects (lines, arcs, labels), made by the scene when first needed and
    // given the scheme's styles again when they change; the stamp of the styles they have (0: none).
    std::array<std::shared_ptr<TPutingFigure>, 5> fObjects;
    std::uint64_t fObjectsStyledWith = 0;
    std::string FCaption;
};

struct TShownVariEntry {
    TVisVariInfo variinfo;
    bool ValNotVisible = false;
    bool BondsAlwaysVisible = false;
    int VariType = 0; // 0 structural, 1 shown for demonstration
};

class tshownvaries {
public:
    static constexpr int MaxShownVaries = 10001;

    bool fInstant = false;
    int fcount = 0;
    std::vector<TShownVariEntry> fvaries; // entries 0 .. fcount - 1

    explicit tshownvaries(bool instant = false) : fInstant(instant) {}
    virtual ~tshownvaries() = default;

    // Appends unless the parameter is listed already or of unknown kind; false when refused
    // (also when the list is full).
    bool AddVari(const TVariInfo& vari);
    void AddRemoveVari(const TVariInfo& vari);
    // Appends the parameters of the first variescount entries without a duplicate check;
    // entries beyond the list's capacity are dropped. Returns the number appended.
    int AddVaries(const std::vector<TValuedVari>& varies, int variescount);
    void AddVariToDemonstrate(const TVariInfo& vari);
    void AddVariWithText(const TVariInfo& vari, const std::string& caption);
    void Delete(int varinum);
    // Atoms were removed (newnum[old atom] is its new number, -1 for a removed one): a parameter
    // of a removed atom goes, the others name their atoms' new numbers.
    void FollowRemovedAtoms(const std::vector<int>& newnum);
    void Clear() { fcount = 0; fvaries.clear(); }
    int VariNum(const TVariInfo& vari) const;
    int Count() const { return fcount; }
    const TShownVariEntry& Entry(int i) const { return fvaries[i]; }

    // Scene side (shown_parameter_figures.cpp, which also makes the entries' figures and restyles them).
    int FindVariFromFigure(const TPutingFigure* figure) const;
};

TVisVariInfo NewVisVariInfo(const TVariInfo& vari);
