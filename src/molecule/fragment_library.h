#pragma once
// The fragment library: a tree of named folders and fragments (groups such as methyl or phenyl,
// rings and whole molecules) kept in Fragments2.bin, and the capture, placing and attaching of
// fragments on a molecule.
#include <memory>
#include <string>
#include <vector>

#include "foundation/streams.h"
#include "foundation/geometry.h"
#include "molecule/chem_data.h"

class TMolecule;

struct TFragmentAtomInfo {
    TAtomType typ = 0; // 0 is the dummy atom X
    TVect pos;         // angstrom, in the fragment's own frame
};

struct TFragmentBondInfo {
    TBondType typ = btSingle;
    int atom1 = 0; // 0-based indices into the fragment's atoms
    int atom2 = 0;
};

// Atom 0 attaches; with an attachment bond (FirstBondType 0..4) the partner it was bonded to lies
// on the negative z axis; -1 marks a free molecule.
struct TFragmentData {
    signed char FirstBondType = -1;
    std::vector<TFragmentAtomInfo> atoms;
    std::vector<TFragmentBondInfo> bonds;
};

// Fragment records are shared: they move between nodes when the editor rebuilds the tree.
using PFragmentData = std::shared_ptr<TFragmentData>;

class TFragmentNode {
public:
    bool fWithData = false;
    std::string fname;
    PFragmentData fdata;
    std::vector<std::unique_ptr<TFragmentNode>> fsubitems; // children of a folder

    // A leaf when data is set, else a folder.
    TFragmentNode(PFragmentData data, const std::string& name);
    virtual ~TFragmentNode() = default;
    TFragmentNode(TFragmentNode&&) = default;
    TFragmentNode& operator=(TFragmentNode&&) = default;
    TFragmentNode(const TFragmentNode&) = delete;
    TFragmentNode& operator=(const TFragmentNode&) = delete;

    TFragmentNode* AddSubItem(PFragmentData data, const std::string& name);
    TFragmentNode* GetSubItem(int index) const { return fsubitems[index].get(); }
    int SubItemsCount() const { return int(fsubitems.size()); }
    virtual void Clear();
    // Drops the fragment records of this node and of all nodes below it.
    void DisposeDatas();
    void AddToStream(TStream& stream) const;
    // Raises EQuorvantaError for a truncated or inconsistent stream (counts that do not fit the
    // bytes left, bonds naming atoms the fragment lacks, unknown elements, folders nested too deep).
    void LoadFromStream(TStream& stream);

private:
    void LoadFromStreamDepth(TStream& stream, int depth);
};

class TFragments : public TFragmentNode {
public:
    bool HasChanges = false;

    TFragments() : TFragmentNode(nullptr, "All fragments") {}
    void Clear() override;
    // Reads the user's or the shipped Fragments2.bin; raises on a missing or broken file.
    void LoadFromFile();
    void LoadFromFile(const std::string& filename);
    // Writes Fragments2.bin into the user data folder (or the file named).
    void SaveToFile() const;
    void SaveToFile(const std::string& filename) const;
    std::string SaveToBytes() const;
    void LoadFromBytes(const std::string& bytes);
};

extern TFragments fragments;

// Start-up: reads the library; a missing or broken file leaves an empty library and says so once.
// Returns true when a file was read.
bool LoadFragmentsLibrary();
// End of the program: writes the library when it changed.
void SaveFragmentsLibraryIfChanged();

// ---- Fragment operations (on a molecule)
bool GetSelectedFragment(const TMolecule& mol, TFragmentData& res);
void PutFragment(TMolecule& mol, const TFragmentData& fragment, const TVect& pos);
void PutConnectedFragment(TMolecule& mol, const TFragmentData& fragment, int atomnum);
void PutConnectedAtom(TMolecule& mol, int typ, int atomnum);
TVect FindBestOrient(const TMolecule& mol, int centatomnum, const std::vector<int>& connectedatoms);
std::string FragmentName(const TFragmentData& fragment);
TVect FragmentsCenter(const TFragmentData& fragment);
TFragmentData CopyFragment(const TFragmentData& fragment);
void MoveFragmentCoords(TFragmentData& fragment, const TVect& addvect);
void RotateFragmentCoords(TFragmentData& fragment, const TRotMatrix& rotmatrix);
void SwapAtomsInFragment(TFragmentData& fragment, int atom1, int atom2);
void FreeFragment(TFragmentData& fragment);
void PutCountedFragment(TMolecule& mol, const TFragmentData& fragment);
void PutCountedConnectedFragment(TMolecule& mol, const TFragmentData& fragment, int atomnum);
