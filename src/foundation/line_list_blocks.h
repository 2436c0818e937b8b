#pragma once
// Byte blocks and mapped pages shared by the line list's editing and its reading of files.
#include <atomic>
#include <cstddef>
#include <memory>

namespace qvlines {

constexpr std::size_t kBlockSize = 65536;
constexpr std::size_t kReadChunk = 1u << 20;
constexpr std::size_t kMapThreshold = 4u << 20;
// Readers give back the pages of lines they passed in stretches of at least this size.
constexpr std::size_t kReleaseStep = 2u << 20;
constexpr std::size_t kPageAlign = 4096;

struct TMappedPages {
    const char* begin = nullptr;
    std::size_t size = 0;
    std::atomic<std::size_t> released{0};  // pages before this offset were given back
    TMappedPages(const char* b, std::size_t n) : begin(b), size(n) {}
};


// A byte block; big ones are mapped with huge pages where the system allows,
// which saves most page faults while a big file is read in.
std::shared_ptr<char[]> AllocateBlock(std::size_t size);

}  // namespace qvlines
