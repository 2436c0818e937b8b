/*
 * Keeps a list of text lines as an index over character blocks that are filled once and can be
 * shared between lists. The index is either wide, with 64-bit entries in FLines, or compact, with
 * 32-bit entries in FShort plus side tables. Methods that edit entries first call Widen, so they
 * deal with the wide form only. New text is appended by Store and old text is left where it is,
 * which lets Assign copy an index without copying characters.
 */
#include "foundation/line_list.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "foundation/line_list_blocks.h"
#include "foundation/safe_save.h"

namespace qvlines {

std::shared_ptr<char[]> AllocateBlock(std::size_t size) {
#if defined(__linux__)
    // Large blocks are mapped directly; if mapping fails, the heap is used instead. The deleter
    // travels with the pointer, so either kind is released correctly.
    if (size >= kMapThreshold) {
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
#if defined(MADV_HUGEPAGE)
            madvise(p, size, MADV_HUGEPAGE);
#endif
            return std::shared_ptr<char[]>(static_cast<char*>(p), [size](char* q) { munmap(q, size); });
        }
    }
#endif
    return std::shared_ptr<char[]>(new char[size > 0 ? size : 1]);
}

void* AllocateIndex(std::size_t bytes) {
#if defined(__linux__)
    if (bytes >= kMapThreshold) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // No heap fallback here: FreeIndex tells the two kinds apart by size alone and would unmap
        // heap memory.
        if (p == MAP_FAILED) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
        madvise(p, bytes, MADV_HUGEPAGE);
#endif
        return p;
    }
#endif
    return ::operator new(bytes);
}

// The byte count must be the one given to AllocateIndex, since it selects the way of freeing.
void FreeIndex(void* p, std::size_t bytes) noexcept {
#if defined(__linux__)
    if (bytes >= kMapThreshold) {
        munmap(p, bytes);
        return;
    }
#endif
    ::operator delete(p);
}

}  // namespace qvlines

TEAnsiStringList::TEAnsiStringList(const std::vector<std::string>& Source) { AssignTStrings(Source); }

TEAnsiStringList::TEAnsiStringList(const TEAnsiStringList& Source) { Assign(Source); }

TEAnsiStringList& TEAnsiStringList::operator=(const TEAnsiStringList& Source) {
    if (this != &Source) Assign(Source);
    return *this;
}

void TEAnsiStringList::SetCapacity(int Value) {
    if (FCompact) Widen();
    if (Value < 0) Value = 0;
    FLines.resize(static_cast<std::size_t>(Value));
    FCapacity = Value;
    // Lowering the capacity cuts lines off the end.
    if (FCount > Value) FCount = Value;
}

void TEAnsiStringList::SetCount(int Value) {
    if (FCompact) Widen();
    if (Value < 0) Value = 0;
    if (Value > FCapacity) SetCapacity(Value);
    FCount = Value;
}

void TEAnsiStringList::Grow() {
    int delta;
    // The first growth reaches 64 entries, then the capacity doubles up to 1048576, and beyond
    // that it rises by a quarter: 1048576 becomes 1310720.
    if (FCapacity < 64) delta = 64 - FCapacity;
    else if (FCapacity < 1048576) delta = FCapacity;
    else delta = FCapacity / 4;
    SetCapacity(FCapacity + delta);
}

// The value kApart in the length bits marks an entry whose upper bits are a position in FApart,
// not an offset from FBase. The characters of S must already lie in memory this list keeps alive.
std::uint64_t TEAnsiStringList::ApartEntry(std::string_view S) {
    FApart.push_back(S);
    return (static_cast<std::uint64_t>(FApart.size() - 1) << kLenBits) | kApart;
}

std::uint64_t TEAnsiStringList::Store(std::string_view S) {
    // Entry 0 stands for an empty line and needs no storage.
    if (S.empty()) return 0;
    if (S.size() > FFreeSize) {
        if (S.size() > qvlines::kBlockSize / 4) {
            // A long line gets a block of its own and leaves the free tail in use.
            auto block = qvlines::AllocateBlock(S.size());
            std::memcpy(block.get(), S.data(), S.size());
            FBlocks.push_back(block);
            return ApartEntry(std::string_view(block.get(), S.size()));
        }
        // Blocks grow from small to full size, so that the many short lists of
        // a big result (step descriptions) stay small.
        const std::size_t size = std::max(FNextBlockSize, S.size());
        FNextBlockSize = std::min(FNextBlockSize * 2, qvlines::kBlockSize);
        auto block = qvlines::AllocateBlock(size);
        // Whatever was left of the previous free tail is given up here; lines already stored there
        // stay valid through FBlocks.
        FFree = block.get();
        FFreeSize = size;
        FBlocks.push_back(std::move(block));
    }
    std::memcpy(FFree, S.data(), S.size());
    std::string_view r(FFree, S.size());
    FFree += S.size();
    FFreeSize -= S.size();
    return ApartEntry(r);
}

int TEAnsiStringList::Add(std::string_view S) {
    if (FCompact) Widen();
    std::uint64_t e = Store(S);
    if (FCount == FCapacity) Grow();
    FLines[static_cast<std::size_t>(FCount)] = e;
    return FCount++;
}

void TEAnsiStringList::Insert(int Index, std::string_view S) {
    if (FCompact) Widen();
    // Positions out of range are clamped: a negative one inserts at the front, one past the end
    // appends.
    Index = std::clamp(Index, 0, FCount);
    std::uint64_t e = Store(S);
    if (FCount == FCapacity) Grow();
    // Shifting from the back keeps the overlapping entries intact; Grow has already made room for
    // one more.
    std::move_backward(FLines.begin() + Index, FLines.begin() + FCount, FLines.begin() + FCount + 1);
    FLines[static_cast<std::size_t>(Index)] = e;
    ++FCount;
}

void TEAnsiStringList::AddAnsiStrings(const TEAnsiStringList& Source) {
    if (FCompact) Widen();
    // The count is taken before anything is added, so appending a list to itself copies just its
    // original lines.
    const int n = Source.FCount;
    if (n == 0) return;
    const int total = FCount + n;
    if (total > FCapacity) SetCapacity(total + total / 4);
    // Entries first, lines after: Source may be this list.
    for (int i = 0; i < n; ++i) FLines[static_cast<std::size_t>(FCount + i)] = Store(Source.GetLine(i));
    FCount = total;
}

void TEAnsiStringList::Clear() {
    // Fresh containers are assigned so that their memory is released. Blocks shared with another
    // list live on until that list drops them too.
    FLines = TLineIndex();
    FCompact = false;
    FShort = decltype(FShort)();
    FPartStart = std::vector<std::uint64_t>();
    FLongLines = std::vector<std::pair<int, std::uint32_t>>();
    FApart = std::vector<std::string_view>();
    FBlocks.clear();
    FBase = nullptr;
    FFree = nullptr;
    FFreeSize = 0;
    FNextBlockSize = kFirstBlockSize;
    FCount = 0;
    FCapacity = 0;
    FMapped.reset();
}

void TEAnsiStringList::Delete(int Index) {
    if (FCompact) Widen();
    if (Index < 0 || Index >= FCount) return;
    std::move(FLines.begin() + Index + 1, FLines.begin() + FCount, FLines.begin() + Index);
    // The vacated slot becomes an empty line, so raising the count later does not bring back a
    // duplicate of the last entry.
    FLines[static_cast<std::size_t>(FCount - 1)] = 0;
    --FCount;
}

void TEAnsiStringList::SetString(int Index, std::string_view Value) {
    if (FCompact) Widen();
    if (Index < 0 || Index >= FCount) return;
    // The new text is stored separately and the old characters are not overwritten, as another
    // list may still read them.
    FLines[static_cast<std::size_t>(Index)] = Store(Value);
}

int TEAnsiStringList::IndexOf(std::string_view S) const {
    for (int i = 0; i < FCount; ++i)
        if (GetLine(i) == S) return i;
    return -1;
}

std::string TEAnsiStringList::GetText() const {
    std::size_t total = 0;
    // Two extra bytes per line cover the CR LF, which also follows the last line: "ab" and "c"
    // take 7 bytes.
    for (int i = 0; i < FCount; ++i) total += GetLine(i).size() + 2;
    std::string r;
    r.reserve(total);
    for (int i = 0; i < FCount; ++i) {
        r += GetLine(i);
        r += "\r\n";
    }
    return r;
}

// Adds one compact entry: the offset from the start of its part in the upper bits, the length in
// the lower kShortLenBits. A new part begins every 2^kPartBits lines and records its first line's
// offset from FBase, which keeps the relative offsets small.
bool TEAnsiStringList::PushShort(const char* b, std::size_t len) {
    const std::size_t i = FShort.size();
    const auto off = static_cast<std::uint64_t>(b - FBase);
    if ((i & ((std::size_t(1) << kPartBits) - 1)) == 0) FPartStart.push_back(off);
    const std::uint64_t rel = off - FPartStart.back();
    if (i >= static_cast<std::size_t>(INT32_MAX)) return true;  // a list holds no more lines
    if (rel >= (std::uint64_t(1) << (32 - kShortLenBits)) || len > UINT32_MAX) {
        // A part start added just above is taken back, so a refused line leaves the tables
        // unchanged.
        if ((i & ((std::size_t(1) << kPartBits) - 1)) == 0) FPartStart.pop_back();
        return false;
    }
    // Lengths that do not fit are stored as kShortLenMask, with the real length kept in
    // FLongLines. Appending keeps that table sorted by line index, as the binary search in
    // LongLineLength requires.
    if (len >= kShortLenMask) FLongLines.emplace_back(static_cast<int>(i), static_cast<std::uint32_t>(len));
    FShort.push_back(static_cast<std::uint32_t>(rel << kShortLenBits) |
                     static_cast<std::uint32_t>(std::min<std::size_t>(len, kShortLenMask)));
    return true;
}

std::size_t TEAnsiStringList::LongLineLength(int Index) const {
    const auto it = std::lower_bound(FLongLines.begin(), FLongLines.end(), Index,
                                     [](const std::pair<int, std::uint32_t>& e, int i) { return e.first < i; });
    return it != FLongLines.end() && it->first == Index ? it->second : kShortLenMask;
}

// Rebuilds the index in wide form without moving any characters, so views of existing lines stay
// valid. The compact tables are freed only after the loop because ShortLine reads them.
void TEAnsiStringList::Widen() {
    const std::size_t n = FShort.size();
    TLineIndex wide;
    wide.reserve(std::max(n, static_cast<std::size_t>(std::max(FCapacity, 0))));
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view l = ShortLine(i);
        if (l.size() < kApart) wide.push_back((static_cast<std::uint64_t>(l.data() - FBase) << kLenBits) | l.size());
        else wide.push_back(ApartEntry(l));
    }
    // Spare slots are added up to FCapacity, since Add and Insert write there without resizing.
    wide.resize(std::max(n, static_cast<std::size_t>(std::max(FCapacity, 0))));
    FCompact = false;
    FLines = std::move(wide);
    FShort = decltype(FShort)();
    FPartStart = std::vector<std::uint64_t>();
    FLongLines = std::vector<std::pair<int, std::uint32_t>>();
}

void TEAnsiStringList::SaveToFile(const std::string& FileName) const {
    SafeSaveFile(FileName, [&](std::ostream& out) {
        // Writes the same bytes as GetText, but line by line without building the whole text in
        // memory.
        for (int i = 0; i < FCount; ++i) {
            const std::string_view l = GetLine(i);
            out.write(l.data(), std::streamsize(l.size()));
            out.write("\r\n", 2);
        }
    });
}

void TEAnsiStringList::Assign(const TEAnsiStringList& Source) {
    if (this == &Source) return;
    // Clearing also leaves this list without a free tail, so its next stored line opens a new
    // block instead of writing into one of Source's.
    Clear();
    // Buffers are shared; neither list writes into what the other reads.
    FBlocks = Source.FBlocks;
    FBase = Source.FBase;
    FMapped = Source.FMapped;
    FApart = Source.FApart;
    FCompact = Source.FCompact;
    if (FCompact) {
        // Entries beyond the count are left behind, so the copy starts with no spare capacity.
        FShort.assign(Source.FShort.begin(), Source.FShort.begin() + Source.FCount);
        FPartStart = Source.FPartStart;
        FLongLines = Source.FLongLines;
    } else {
        FLines.assign(Source.FLines.begin(), Source.FLines.begin() + Source.FCount);
    }
    FCount = Source.FCount;
    FCapacity = FCount;
}

void TEAnsiStringList::AssignTStrings(const std::vector<std::string>& Source) {
    Clear();
    std::size_t total = 0;
    for (const std::string& s : Source) total += s.size();
    // All lines go into one block without separators. "ab" and "cde" take 5 bytes, with entries at
    // offset 0, length 2 and offset 2, length 3.
    auto block = qvlines::AllocateBlock(total);
    FBase = block.get();
    FBlocks.push_back(block);
    FLines.reserve(Source.size());
    std::size_t off = 0;
    for (const std::string& s : Source) {
        std::memcpy(block.get() + off, s.data(), s.size());
        // A length of kApart or more would be mistaken for the marker, so such a line is entered
        // through FApart.
        if (s.size() < kApart) FLines.push_back((static_cast<std::uint64_t>(off) << kLenBits) | s.size());
        else FLines.push_back(ApartEntry(std::string_view(block.get() + off, s.size())));
        off += s.size();
    }
    FCount = static_cast<int>(Source.size());
    FCapacity = FCount;
}

std::vector<std::string> TEAnsiStringList::GetStringList() const {
    std::vector<std::string> r;
    r.reserve(static_cast<std::size_t>(FCount));
    for (int i = 0; i < FCount; ++i) r.emplace_back(GetLine(i));
    return r;
}
