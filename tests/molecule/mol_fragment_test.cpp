// The fragment library: the shipped file, its byte layout, capture and attachment.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "cur_mol_test_helpers.h"
#include "test_data.h"
#include "molecule/fragment_library_source.h"
#include "molecule/fragment_library.h"
#include "platform/paths.h"
#include "installed_molecule.h"

using namespace curmoltest;

namespace {

// Binary mode keeps the bytes free of newline translation. A file that cannot be opened gives an
// empty string, so callers that need the content must check for that.
std::string fraglibReadBytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

std::filesystem::path fraglibShipped() { return qvtest::BuiltDataDir() / "Fragments2.bin"; }

// Searches depth first, testing a node before its children, and returns the first match or null.
// The pointer leads into the tree, so the library must outlive it.
const TFragmentNode* fraglibFindNode(const TFragmentNode& n, const std::string& name) {
    if (n.fname == name) return &n;
    for (int i = 0; i < n.SubItemsCount(); ++i)
        if (auto* f = fraglibFindNode(*n.GetSubItem(i), name)) return f;
    return nullptr;
}

TFragments fraglibLoadShipped() {
    TFragments lib;
    lib.LoadFromFile(fraglibShipped().string());
    return lib;
}

} // namespace

TEST(FragmentLibrary, ShippedFileLoadsAndRoundTripsByteForByte) {
    const std::string bytes = fraglibReadBytes(fraglibShipped());
    ASSERT_FALSE(bytes.empty()) << fraglibShipped();
    TFragments lib;
    lib.LoadFromBytes(bytes);
    EXPECT_EQ(lib.fname, "All fragments");
    EXPECT_EQ(lib.SubItemsCount(), 3);
    EXPECT_EQ(lib.SaveToBytes(), bytes);
    const TFragmentNode* methyl = fraglibFindNode(lib, "Methyl");
    ASSERT_NE(methyl, nullptr);
    ASSERT_TRUE(methyl->fWithData);
    EXPECT_EQ(FragmentName(*methyl->fdata), "-CH3");
    const TFragmentNode* benzene = fraglibFindNode(lib, "Benzene");
    ASSERT_NE(benzene, nullptr);
    // A first bond type of -1 marks a free molecule with no attachment bond, which is also why its
    // name has no leading dash.
    EXPECT_EQ(benzene->fdata->FirstBondType, -1);
    EXPECT_EQ(FragmentName(*benzene->fdata), "C6H6");
    EXPECT_EQ(FragmentName(*fraglibFindNode(lib, "Phenyl")->fdata), "-C6H5");
}

// Ties the shipped binary to its text source: a rebuild must give the same bytes, so neither can
// change without the other.
TEST(FragmentLibrary, ShippedFileIsRebuiltIdenticallyFromItsSource) {
    const auto src = std::filesystem::path(qvtest::SourceDir()) / "data" / "fragments.txt";
    TFragments rebuilt;
    BuildFragmentsFromSource(fraglibReadBytes(src), rebuilt);
    EXPECT_EQ(rebuilt.SaveToBytes(), fraglibReadBytes(fraglibShipped()));
}

TEST(FragmentLibrary, ByteLayoutOfFoldersAndLeaves) {
    TFragments empty;
    // An empty root folder: name, flag 0, child count 0.
    const std::string e = empty.SaveToBytes();
    // Four bytes of name length, 13 characters of two bytes each, one flag byte and four bytes of
    // child count: 35 in all.
    ASSERT_EQ(e.size(), 4u + 13 * 2 + 1 + 4);
    // The length counts characters, not bytes, and its low byte comes first.
    EXPECT_EQ(e[0], 13);
    EXPECT_EQ(e[4], 'A');
    EXPECT_EQ(e[5], 0);
    // Offset 30 is 4 + 26, the flag right after the name; zero marks a folder.
    EXPECT_EQ(e[30], 0);

    TFragments lib;
    auto d = std::make_shared<TFragmentData>();
    d->FirstBondType = -1;
    d->atoms.push_back({8, TVect{1, 2, 3}});
    d->atoms.push_back({1, TVect{}});
    d->bonds.push_back({btSingle, 0, 1});
    lib.AddSubItem(d, "W");
    const std::string b = lib.SaveToBytes();
    // root(4 + 26 + 1 + 4) + leaf name(4 + 2) + flag + 8 + 8 + 2 x 32 + 8 + 12
    ASSERT_EQ(b.size(), 35u + 6 + 1 + 8 + 8 + 64 + 8 + 12);
    // The leaf's data starts at offset 42, after the root, the leaf's name and its flag. The
    // offsets below count from there: bond type at 0, atom count at 8, first atom at 16.
    const std::size_t leaf = 35 + 6 + 1;
    EXPECT_EQ(std::uint8_t(b[leaf]), 0xFF); // -1 widened to Int64
    EXPECT_EQ(std::uint8_t(b[leaf + 7]), 0xFF);
    EXPECT_EQ(b[leaf + 8], 2);
    EXPECT_EQ(b[leaf + 16], 8); // element of the first atom
    double x = 0;
    // An atom takes 32 bytes, eight for the element and three doubles, so x follows eight bytes
    // into it. Copying avoids reading a double from an unaligned address.
    std::memcpy(&x, b.data() + leaf + 16 + 8, 8);
    EXPECT_EQ(x, 1.0);
    TFragments back;
    back.LoadFromBytes(b);
    EXPECT_EQ(back.SaveToBytes(), b);
}

TEST(FragmentLibrary, DamagedFilesAreRefusedWithoutChangingTheLibrary) {
    const std::string good = fraglibReadBytes(fraglibShipped());
    TFragments lib;
    lib.LoadFromBytes(good);
    // The cuts fall inside the first length field, in the middle of the data and one byte before
    // the end.
    for (std::size_t cut : {std::size_t(3), good.size() / 2, good.size() - 1})
        EXPECT_THROW(lib.LoadFromBytes(good.substr(0, cut)), EQuorvantaError) << cut;
    EXPECT_EQ(lib.SaveToBytes(), good);
    // A bond naming an atom the fragment does not have.
    TFragments one;
    auto d = std::make_shared<TFragmentData>();
    d->atoms.push_back({6, TVect{}});
    // Only atom 0 exists, so index 5 is out of range. Saving accepts it; the loader has to refuse
    // it.
    d->bonds.push_back({btSingle, 0, 5});
    one.AddSubItem(d, "bad");
    EXPECT_THROW(lib.LoadFromBytes(one.SaveToBytes()), EQuorvantaError);
    // A huge child count.
    std::string huge = TFragments().SaveToBytes();
    // The child count is the last field and its highest byte comes last, so this makes it
    // 0x7F000000, a positive count of over two billion.
    huge[huge.size() - 1] = 0x7F;
    EXPECT_THROW(lib.LoadFromBytes(huge), EQuorvantaError);
}

TEST(FragmentLibrary, MissingFileLeavesAnEmptyLibrary) {
    const auto dir = qvtest::TempDir("fraglib-missing");
    qv::Paths::SetDataDir(dir / "none");
    qv::Paths::SetUserDataDir(dir / "user");
    // Emptied first so that the single message counted below belongs to this load.
    qv::GetHeadlessNotifier().messages.clear();
    EXPECT_FALSE(LoadFragmentsLibrary());
    EXPECT_EQ(fragments.SubItemsCount(), 0);
    EXPECT_EQ(fragments.fname, "All fragments");
    EXPECT_EQ(qv::GetHeadlessNotifier().messages.size(), 1u);
    qv::Paths::SetDataDir(qvtest::BuiltDataDir());
    EXPECT_TRUE(LoadFragmentsLibrary());
    EXPECT_EQ(fragments.SubItemsCount(), 3);
    // The paths are global, so they are reset for the tests that follow.
    qv::Paths::SetDataDir({});
    qv::Paths::SetUserDataDir({});
}

TEST(FragmentCapture, MethylWithItsCarbonFirst) {
    LoadCurrent(kButane);
    // C1 with its three hydrogens, bonded to C2.
    CurrentMolecule().SetSelectedFromArray({0, 4, 5, 6});
    TFragmentData f;
    ASSERT_TRUE(GetSelectedFragment(CurrentMolecule(), f));
    EXPECT_EQ(FragmentName(f), "-CH3");
    EXPECT_EQ(f.FirstBondType, btSingle);
    ASSERT_EQ(f.atoms.size(), 4u);
    EXPECT_EQ(f.atoms[0].typ, 6);
    // Capture moves the attachment atom to the origin and puts it first, whatever its place in the
    // molecule.
    EXPECT_NEAR(f.atoms[0].pos.VectRad(), 0, 1e-12);
    for (const auto& a : f.atoms) EXPECT_NE(a.typ, 0);
    // The hydrogens point away from the partner, which lay on -z.
    for (int i = 1; i < 4; ++i) EXPECT_GT(f.atoms[i].pos.z, 0.3);
    // Only the C-H bonds are stored; the cut bond to C2 survives as the first bond type.
    EXPECT_EQ(f.bonds.size(), 3u);
    CurrentMolecule().DeselectAll();
    EXPECT_FALSE(GetSelectedFragment(CurrentMolecule(), f));
}

TEST(FragmentCapture, SingleAtomKeepsOtherNeighboursAsDummies) {
    LoadCurrent(kMethane);
    CurrentMolecule().SetSelectedFromArray({0});
    TFragmentData f;
    ASSERT_TRUE(GetSelectedFragment(CurrentMolecule(), f));
    // Of the four neighbours one becomes the attachment partner and is dropped, which leaves 1 + 3
    // atoms. The dummies do not appear in the name below.
    ASSERT_EQ(f.atoms.size(), 4u); // the carbon and three of its hydrogens as dummy atoms
    EXPECT_EQ(f.atoms[0].typ, 6);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(f.atoms[i].typ, 0);
    EXPECT_EQ(FragmentName(f), "-C");
}

TEST(FragmentAttach, MethylOnAHydrogenGivesTheStandardCarbonCarbonBond) {
    const TFragments lib = fraglibLoadShipped();
    const TFragmentData& methyl = *fraglibFindNode(lib, "Methyl")->fdata;
    LoadCurrent(kMethane);
    PutConnectedFragment(CurrentMolecule(), methyl, 1); // replaces hydrogen 1
    // Methane's five atoms lose one hydrogen and gain the four of the methyl group: 5 - 1 + 4 = 8.
    EXPECT_EQ(CurrentMolecule().AtomsCount, 8);
    // The formula array is indexed by atomic number, so entries 6 and 1 give C2H6.
    EXPECT_EQ(CurrentMolecule().GetCurBruttoAsAtomsArr()[6], 2);
    EXPECT_EQ(CurrentMolecule().GetCurBruttoAsAtomsArr()[1], 6);
    const int newc = 4; // the fragment's carbon follows the three remaining hydrogens
    ASSERT_EQ(CurrentMolecule().atoms[newc]->typ, 6);
    ASSERT_TRUE(CurrentMolecule().BondExist(0, newc));
    double cc = 0;
    ASSERT_TRUE(StandardBondLength(6, 6, btSingle, cc));
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, newc), FindBondLength(6, 6, btSingle), 1e-9);
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, newc), cc, 0.05);
    // Ethane now: every carbon has four neighbours and the C-H lengths are kept.
    EXPECT_EQ(CurrentMolecule().FirstBondedAtoms(0, false).size(), 4u);
    EXPECT_EQ(CurrentMolecule().FirstBondedAtoms(newc, false).size(), 4u);
    for (int h : CurrentMolecule().FirstBondedAtoms(newc, false))
        if (h != 0) { EXPECT_NEAR(CurrentMolecule().AtomsRange(newc, h), 1.09, 1e-3); }
}

TEST(FragmentAttach, ToAPlanarCarbonAlongTheNormal) {
    InitCurrentMolecule();
    CurrentMolecule().AddAtom(TVect{0, 0, 0}, 6);
    // Three neighbours 120 degrees apart in one plane: their bond directions add up to zero, so
    // the sum gives no direction for a fourth bond and the normal has to serve.
    for (int k = 0; k < 3; ++k) CurrentMolecule().AddAtom(TVect{1.4 * std::cos(k * 2 * M_PI / 3), 1.4 * std::sin(k * 2 * M_PI / 3), 0}, 6);
    for (int k = 1; k <= 3; ++k) CurrentMolecule().AddBond(0, k, btSingle);
    PutConnectedAtom(CurrentMolecule(), 8, 0);
    ASSERT_EQ(CurrentMolecule().AtomsCount, 5);
    EXPECT_NEAR(CurrentMolecule().atoms[4]->pos.x, 0, 1e-9);
    EXPECT_NEAR(CurrentMolecule().atoms[4]->pos.y, 0, 1e-9);
    // Either side of the plane is equally good, so only the size of z is checked.
    EXPECT_NEAR(std::fabs(CurrentMolecule().atoms[4]->pos.z), FindBondLength(6, 8, btSingle), 1e-9);
    EXPECT_TRUE(CurrentMolecule().BondExist(0, 4));
}

TEST(FragmentAttach, FreeMoleculeAttachesWithoutABond) {
    const TFragments lib = fraglibLoadShipped();
    LoadCurrent(kWater);
    const int bondsbefore = CurrentMolecule().BondsCount;
    PutConnectedFragment(CurrentMolecule(), *fraglibFindNode(lib, "Methane")->fdata, 0);
    // The oxygen is not replaced as a hydrogen would be: 3 + 5 = 8, with the methane carbon at
    // index 3.
    EXPECT_EQ(CurrentMolecule().AtomsCount, 8);
    EXPECT_EQ(CurrentMolecule().BondsCount, bondsbefore + 4);
    EXPECT_FALSE(CurrentMolecule().BondExist(0, 3));
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 3), 1.5, 1e-9);
}

TEST(FragmentAttach, PlacingAtAPointAddsTheDummyPartner) {
    const TFragments lib = fraglibLoadShipped();
    InitCurrentMolecule();
    const TFragmentData& oh = *fraglibFindNode(lib, "Hydroxyl")->fdata;
    PutFragment(CurrentMolecule(), oh, TVect{5, 5, 5});
    // The dummy partner comes first, then the oxygen and its hydrogen, so two fragment atoms give
    // three in the molecule.
    ASSERT_EQ(CurrentMolecule().AtomsCount, 3);
    EXPECT_EQ(CurrentMolecule().atoms[0]->typ, 0);
    EXPECT_EQ(CurrentMolecule().atoms[1]->typ, 8);
    EXPECT_TRUE(CurrentMolecule().BondExist(0, 1));
    EXPECT_TRUE(CurrentMolecule().BondExist(1, 2));
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 1), FindBondLength(0, 8, btSingle), 1e-9);
    // The attachment bond keeps its direction: the partner lies on -z of the oxygen.
    EXPECT_NEAR(CurrentMolecule().atoms[0]->pos.x, CurrentMolecule().atoms[1]->pos.x, 1e-9);
    EXPECT_LT(CurrentMolecule().atoms[0]->pos.z, CurrentMolecule().atoms[1]->pos.z);
}
