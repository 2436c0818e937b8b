#pragma once
// A fresh current molecule from atom lines, and user folders kept apart from the real ones.
#include <gtest/gtest.h>

#include "test_data.h"
#include "molecule/bond_table_source.h"
#include "molecule/builtin_data.h"
#include "molecule/current_molecule.h"
#include "molecule/bond_table.h"
#include "platform/paths.h"
#include "readers/plain_molecule_files.h"
#include "render/picture.h"
#include "installed_molecule.h"

#include <sstream>

namespace mwtest {

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream s(text);
    std::string l;
    while (std::getline(s, l)) v.push_back(l);
    return v;
}

inline void UseShippedBondTable() {
    std::string err;
    ReadBondsSourceText(BuiltinBondsSourceText(), PossibleBondsData, err);
    FinishPossibleBondsData();
}

// The current molecule from atom lines (bonds perceived), with a clean undo history.
inline void LoadCurrent(const std::string& text) {
    InitCurrentMolecule();
    UseShippedBondTable();
    MoleculeFileReadToMolecule(CurrentMolecule(), XyzTextMolecule(Lines(text)));
}

// The camera turned a little, as a command turns it: the next frame shown differs from the last.
inline void TurnCamera(TPicture& pic) { pic.Kamera.pos.x += 0.01; }

// User files of a test go to a folder of their own.
class UserDirScope {
public:
    explicit UserDirScope(const std::string& name) : dir_(qvtest::TempDir(name)) {
        qv::Paths::SetUserDataDir(dir_);
        qv::Paths::SetDataDir(qvtest::BuiltDataDir());
    }
    ~UserDirScope() {
        qv::Paths::SetUserDataDir({});
        qv::Paths::SetDataDir({});
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

constexpr const char* kWater = "O 0.0000 0.0000 0.0000\nH 0.7591 0.0000 0.5877\nH -0.7591 0.0000 0.5877\n";

} // namespace mwtest
