#pragma once
// Turning chosen orbitals and densities of one orbital list into grid jobs.
// A choice code is matrix * 65536 + MO index; a density is its code 11
// (total SCF density), 12 (alpha - beta SCF density) or 13 (alpha - beta
// density of the orbitals rendered before it in the same list) - 65536.
#include <functional>
#include <string>
#include <vector>

class TOrbitalsMatrixList;
class TResultData;

constexpr int DensityTotalSCF = 11;
constexpr int DensityAlBetSCF = 12;
constexpr int DensityAlBetSelected = 13;

inline int OrbitalChoiceCode(int matrix, int mo) { return matrix * 65536 + mo; }
inline int DensityChoiceCode(int density) { return density - 65536; }
// The matrix (signed high half; -1 for a density) and the MO or density code (low half).
inline int ChoiceMatrix(int code) { return static_cast<short>(static_cast<unsigned>(code) >> 16); }
inline int ChoiceIndex(int code) { return static_cast<int>(static_cast<unsigned>(code) & 0xFFFFu); }

struct TRenderGrid {
    double xbeg = 0, ybeg = 0, zbeg = 0;
    double xstep = 0, ystep = 0, zstep = 0;
    int xcount = 0, ycount = 0, zcount = 0;
};

struct TRenderOrbitalsResult {
    int firstjob = 0;          // index of the first new grid job
    int made = 0;              // grid jobs made
    bool drewdensity = false;  // a density entry was among the choices
    bool cancelled = false;
    std::string message;       // "No orbitals selected" or a refused grid
};

// Progress of one entry: (entry, fraction of it done); true stops the run,
// removing the job in progress and keeping the finished ones.
using TRenderProgress = std::function<bool(int entry, double fraction)>;

// One grid job per code, in order, all on one grid. With deleteold every
// grid job of the container is removed first.
TRenderOrbitalsResult RenderOrbitals(TResultData& data, const TOrbitalsMatrixList& list, const std::vector<int>& codes,
                                     const TRenderGrid& grid, bool deleteold, const TRenderProgress& progress = {});
