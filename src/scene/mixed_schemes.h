#pragma once
// Mixed display schemes: groups of atoms drawn with the element and bond styles of different
// schemes of the list, the atom lists of the mixed-schemes window and the ONIOM layers.
#include <string>
#include <vector>

struct TPicture;
struct TScene;
class TMolecule;

// Switches the mixed mode on: atoms1 get schemenum1, atoms2 schemenum2 and, with
// withthirdatoms, atoms3 schemenum3 (numbers outside the molecule are skipped). The current
// scheme is that of the first group given (not empty). No undo snapshot.
void ApplyMixedDisplayScheme(TPicture& pic, TScene& scene, TMolecule& mol, bool withthirdatoms, const std::vector<int>& atoms1,
                             const std::vector<int>& atoms2, const std::vector<int>& atoms3, int schemenum1,
                             int schemenum2, int schemenum3);

// The 0-based atoms of a layer's text (one 1-based number per line, blank lines skipped).
// Every line is read first: a line that is not an integer raises the conversion error. Numbers
// outside 1..atomscount are left out and added to outside.
std::vector<int> LayerAtomsFromLines(const std::vector<std::string>& lines, int atomscount, std::vector<int>& outside);
// The text box lines of a layer: 0-based numbers sorted and shown plus 1.
std::vector<std::string> LayerLines(std::vector<int> atoms);
// The message about numbers left out ("" when none).
std::string OutsideAtomsMessage(const std::vector<int>& outside, int atomscount);

// ONIOM layers by the rounded per-atom layer values: [0] L (1), [1] M (2), [2] H (3).
struct TOniomLayers {
    std::vector<int> atoms[3];
    int Count() const { return !atoms[0].empty() + !atoms[1].empty() + !atoms[2].empty(); }
};
TOniomLayers OniomLayersFromValues(const std::vector<double>& values);
// Applies the layers with their schemes in the order M, H, L (the current scheme is that of M
// when present, else H, else L).
void ApplyOniomLayerSchemes(TPicture& pic, TScene& scene, TMolecule& mol, const TOniomLayers& layers, int schemel, int schemem,
                            int schemeh);
