#include "molecule/fragment_library_folders.h"

namespace fragfolders_detail {

void AddFolders(TFragmentNode& node, const std::string& prefix, std::vector<TFragmentFolderEntry>& out) {
    for (int i = 0; i < node.SubItemsCount(); ++i) {
        TFragmentNode* sub = node.GetSubItem(i);
        if (sub->fWithData) continue;
        const std::string text = prefix.empty() ? sub->fname : prefix + "/" + sub->fname;
        out.push_back({text, sub});
        AddFolders(*sub, text, out);
    }
}

} // namespace fragfolders_detail

std::vector<TFragmentFolderEntry> FragmentFolderList(TFragmentNode& root) {
    std::vector<TFragmentFolderEntry> res;
    fragfolders_detail::AddFolders(root, "", res);
    if (res.empty()) res.push_back({root.fname, &root});
    return res;
}

int DefaultFragmentFolder(const std::vector<TFragmentFolderEntry>& folders, const std::string& fragmentname) {
    if (!fragmentname.empty() && fragmentname[0] == '-')
        for (size_t i = 0; i < folders.size(); ++i)
            if (!folders[i].text.empty() && folders[i].text[0] == '-') return static_cast<int>(i);
    return 0;
}

void StoreFragmentInFolder(TFragmentNode& folder, const TFragmentData& data, const std::string& name) {
    folder.AddSubItem(std::make_shared<TFragmentData>(data), name);
    fragments.HasChanges = true;
}
