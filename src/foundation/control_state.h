#pragma once
// State of a window's controls kept apart from the widgets, so a window's logic
// (enable rules, handlers) runs and is tested headless and the window only
// mirrors it.
#include <string>
#include <vector>

struct TCheckState {
    std::string Caption;
    bool Enabled = true;
    bool Checked = false;
    bool Visible = true;
};

struct TComboState {
    std::vector<std::string> Items;
    std::vector<int> Objects; // one per item (orientation numbers of the orientation lists)
    int ItemIndex = -1;
    bool Enabled = true;

    void Clear() {
        Items.clear();
        Objects.clear();
        ItemIndex = -1;
    }
    void Add(const std::string& text, int object = 0) {
        Items.push_back(text);
        Objects.push_back(object);
    }
    int Count() const { return static_cast<int>(Items.size()); }
    bool HasItem() const { return ItemIndex >= 0 && ItemIndex < Count(); }
    int CurObject() const { return HasItem() ? Objects[static_cast<size_t>(ItemIndex)] : -1; }
};

struct TLineEditState {
    std::string Text;
    bool Enabled = true;
};
