#include "readers/vasp_movie_reader.h"

#include <algorithm>

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/mol_data.h"
#include "readers/vasp_element_counts.h"
#include "results/parser_list.h"
#include "results/result_data.h"
#include "readers/vasp_poscar_reader.h"

namespace vaspmovie {

// The first coordinate line from `from` on: "." at characters 5, 17 and 29.
int FindFrameCoordLine(const TParserList& list, int from) {
    for (int l = std::max(0, from); l < list.Count(); ++l) {
        std::string_view s = list.GetLine(l);
        if (s.size() >= 29 && s[4] == '.' && s[16] == '.' && s[28] == '.') return l;
    }
    return -1;
}


} // namespace vaspmovie

void ReadFromVaspMovieList(TResultData& data, const TParserList& list, int, int) {
    std::string_view first = list.GetLine(0);
    std::vector<int> atoms;
    const std::string_view symbols = first.size() > 34 ? first.substr(34) : std::string_view();
    const long long room = std::max(0, list.Count() - 2);
    switch (VaspAtomsList(symbols, list.GetLine(1), room, atoms)) {
    case TVaspAtomsList::Built: break;
    case TVaspAtomsList::CountsMismatch:
        // No symbols at all: no movie file, nothing to say beyond "no structure".
        if (StringFilled(symbols)) data.FLoadMessage = VaspCountsMismatchMessage;
        return;
    case TVaspAtomsList::BeyondFile: data.FLoadMessage = VaspCountsBeyondFileMessage(1, room); return;
    }
    const int n = static_cast<int>(atoms.size());
    if (n == 0) return;
    int search = 2;
    int frame = 0;
    while (true) {
        const int c = vaspmovie::FindFrameCoordLine(list, search);
        if (c < 0) break;
        const int s = c - 4;
        if (s < 0) {
            search = c + 1;
            continue;
        }
        // Rows of M: line s holds ax, bx, cx.
        const TVect rx = VaspVectorOfWords(list.GetLine(s)), ry = VaspVectorOfWords(list.GetLine(s + 1)),
                    rz = VaspVectorOfWords(list.GetLine(s + 2));
        TMolData mol;
        for (int i = 0; i < n; ++i) {
            const TVect f = VaspFracTriple(list.GetLine(c + i));
            mol.AddAtom(atoms[static_cast<size_t>(i)],
                        Vector(rx.x * f.x + rx.y * f.y + rx.z * f.z, ry.x * f.x + ry.y * f.y + ry.z * f.z,
                               rz.x * f.x + rz.y * f.y + rz.z * f.z));
        }
        ++frame;
        TJobData* job = data.AddSimpleGeomJob(mol, "Step " + std::to_string(frame), false, true);
        job->fMainGeometry->AddSourceLineStrip(list, s, s + n + 5);
        search = s + n + 6;
    }
}

namespace {

// VESTA and other tools name single structures ".vasp" too.
std::optional<TJobFileType> VaspMovieByName(const TFileToRecognise& file) {
    if (file.Ext() != ".vasp") return std::nullopt;
    return FileIsVaspCar(*file.Head()) ? jftVaspCar : jftVaspMovie;
}

} // namespace

TFileKind VaspMovieFileKind() {
    return {.kind = jftVaspMovie, .recognition = {{4100, VaspMovieByName, {".vasp"}}}, .containerReader = ReadFromVaspMovieList};
}
