#pragma once
// What the molecule writers of the format files share: text placed at fixed
// columns and the one road to the disk.
#include <string>
#include <vector>

namespace molwrite {

// s padded so that add ends at column col.
std::string EndAt(std::string s, const std::string& add, int col);
std::string PadTo(std::string s, int len);
void Write(const std::vector<std::string>& lines, const std::string& filename);
// A number that must stay apart from the text before it.
std::string Field(std::string s, const std::string& add, int endcol);

} // namespace molwrite
