#pragma once
// Loading a whole file into a line list; big files, and pipes (whose size is not
// known), load under the progress window "Opening big file" with its Stop button.
#include <cstdint>
#include <string>

class TParserList;

// Files above this size (bytes) load under the progress window.
constexpr std::int64_t ProgressFileSize = 20000000;

// A pipe, a FIFO or a device: what it holds is known only once it is read.
bool IsStreamFile(const std::string& name);

// Loads the file into the list; above `threshold` bytes, or from a pipe, under the
// progress window. False when stopped (or the program is closing): the list is then
// emptied, since part of a file is not the file. Raises when the file cannot be read.
bool LoadLinesStoppable(TParserList& list, const std::string& name, std::int64_t size, std::int64_t threshold);
