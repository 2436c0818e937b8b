#pragma once
// A whole regular file mapped into memory, copy on write: its pages come from
// the system's file cache without being cleared and copied first. A file that
// is truncated while it is mapped cannot crash the program: a page past the new
// end reads as zeros from then on and the mapping counts as changed.
#include <cstddef>
#include <memory>

namespace qvmap {

// Maps the first `size` bytes of the open file `fd` (the descriptor may be
// closed afterwards); null when the file cannot be mapped.
std::shared_ptr<char[]> MapFile(int fd, std::size_t size);

// True when a page of the mapping that begins at `data` was found past the end
// of its file (the file was cut while it was mapped).
bool MappingLostPages(const char* data);

// Asks the system to bring the mapped bytes [data, data + size) in now, in one
// call where the system allows, instead of one fault per page.
void PrefetchMapped(const char* data, std::size_t size);

// Gives the whole pages inside [data, data + size) of a mapping back to the
// system's file cache: they stop counting as the program's memory, and reading
// them again brings them back (the file's bytes as they are then; past the end
// of a file cut meanwhile, zeros). Only for pages that were never written.
void ReleaseMapped(const char* data, std::size_t size);

}  // namespace qvmap
