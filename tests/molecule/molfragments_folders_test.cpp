/*
 * Checks how the folders of a fragment tree are listed for a choice and how a new fragment is
 * stored in one. Nodes without data are folders, listed parent first with their paths; nodes with
 * data are leaves and stay out.
 */
#include "molecule/fragment_library_folders.h"

#include <gtest/gtest.h>

namespace {

TEST(FragmentFolders, FoldersBelowTheRootByTheirPaths) {
    TFragmentNode root(nullptr, "All fragments");
    auto data = std::make_shared<TFragmentData>();
    TFragmentNode* a = root.AddSubItem(nullptr, "A");
    TFragmentNode* b = a->AddSubItem(nullptr, "B");
    b->AddSubItem(nullptr, "C");
    a->AddSubItem(data, "methyl");
    root.AddSubItem(nullptr, "-Radicals");
    root.AddSubItem(data, "water");
    auto list = FragmentFolderList(root);
    std::vector<std::string> texts;
    for (const auto& e : list) texts.push_back(e.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"A", "A/B", "A/B/C", "-Radicals"}));
    EXPECT_EQ(DefaultFragmentFolder(list, "C2H5"), 0);
    // A name that begins with a minus is offered the folder that does too, "-Radicals" at index 3;
    // other names get the first entry.
    EXPECT_EQ(DefaultFragmentFolder(list, "-CH3"), 3);
    // A library without folders offers its root.
    TFragmentNode bare(nullptr, "All fragments");
    list = FragmentFolderList(bare);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].node, &bare);
    EXPECT_EQ(DefaultFragmentFolder(list, "-CH3"), 0);
}

TEST(FragmentFolders, StoringAppendsALeafAndMarksTheLibraryChanged) {
    // The library is a global object, so its flag is cleared before the call, to see it set, and
    // again afterwards for later tests.
    fragments.HasChanges = false;
    TFragmentNode folder(nullptr, "A");
    folder.AddSubItem(std::make_shared<TFragmentData>(), "first");
    TFragmentData d;
    d.atoms.resize(2);
    StoreFragmentInFolder(folder, d, "mine");
    ASSERT_EQ(folder.SubItemsCount(), 2);
    EXPECT_EQ(folder.GetSubItem(1)->fname, "mine");
    EXPECT_TRUE(folder.GetSubItem(1)->fWithData);
    EXPECT_EQ(folder.GetSubItem(1)->fdata->atoms.size(), 2u);
    EXPECT_TRUE(fragments.HasChanges);
    fragments.HasChanges = false;
}

} // namespace
