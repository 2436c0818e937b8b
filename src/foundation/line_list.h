#pragma once
// A list of 8-bit text lines that holds whole files. A loaded file is kept as
// one byte buffer with an index of its lines (no string per line); lines that
// are added or changed later live in blocks of their own. Reading outside the
// list gives an empty line.
//
// Loading: lines end at LF, a CR just before the LF is dropped, a lone CR stays
// in its line, a final line without LF is kept, a file ending with LF has no
// empty last line. A UTF-16LE file (FF FE) is narrowed to one byte per
// character (Latin-1, '?' beyond) and cut at CR LF, LF or CR; a UTF-8
// byte-order mark is dropped.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/simple_helpers.h"

class TStream;

namespace qvlines {
struct TMappedPages;

// Memory of big line indexes: mapped with huge pages where the system allows,
// which saves most of the page faults of a fresh index.
void* AllocateIndex(std::size_t bytes);
void FreeIndex(void* p, std::size_t bytes) noexcept;

template <class T>
struct TIndexAllocator {
    using value_type = T;
    TIndexAllocator() = default;
    template <class U>
    TIndexAllocator(const TIndexAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateIndex(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreeIndex(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TIndexAllocator<U>&) const noexcept { return true; }
};

// As TIndexAllocator, but a vector grown by resize leaves its new entries
// unwritten (they are all written before they are read).
template <class T>
struct TRawIndexAllocator : TIndexAllocator<T> {
    template <class U>
    struct rebind {
        using other = TRawIndexAllocator<U>;
    };
    TRawIndexAllocator() = default;
    template <class U>
    TRawIndexAllocator(const TRawIndexAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};

// How loaded buffers are indexed: one of at least minBytes is cut into chunks
// of whole lines of at least minChunk bytes, indexed on up to `threads` threads
// (0: ReadThreads()); the index is the same as from one pass. Returns the
// setting before; for tests.
struct TIndexSplit {
    std::size_t minBytes;
    std::size_t minChunk;
    int threads;
};
TIndexSplit SetIndexSplit(const TIndexSplit& split);
}  // namespace qvlines

class TEAnsiStringList {
public:
    // Files above this size report progress while they load.
    static constexpr std::int64_t BigFileSize = 20000000;

    TEAnsiStringList() = default;
    // CreateFromStringList.
    explicit TEAnsiStringList(const std::vector<std::string>& Source);
    TEAnsiStringList(const TEAnsiStringList& Source);
    TEAnsiStringList& operator=(const TEAnsiStringList& Source);
    TEAnsiStringList(TEAnsiStringList&&) noexcept = default;
    TEAnsiStringList& operator=(TEAnsiStringList&&) noexcept = default;
    virtual ~TEAnsiStringList() = default;

    // Lines in use and slots reserved; read them here, change them through
    // SetCount and SetCapacity.
    int FCount = 0;
    int FCapacity = 0;
    int Count() const { return FCount; }

    void SetCapacity(int Value);
    // Raises the capacity to exactly Value when needed; slots never used are
    // empty, slots left by an earlier smaller count keep their lines.
    void SetCount(int Value);
    // 64, then doubling up to 1,048,576, then by a quarter.
    void Grow();

    int Add(std::string_view S);
    // Index clamped to 0..count.
    void Insert(int Index, std::string_view S);
    void AddAnsiStrings(const TEAnsiStringList& Source);
    void Clear();
    // An index out of range is ignored.
    void Delete(int Index);

    // The line as a view; empty out of range. Valid until the list is loaded,
    // cleared or assigned (changing other lines keeps it valid).
    [[gnu::always_inline]] std::string_view GetLine(int Index) const {
        if (Index < 0 || Index >= FCount) return std::string_view();
        if (FCompact) return ShortLine(static_cast<std::size_t>(Index));
        const std::uint64_t e = FLines[static_cast<std::size_t>(Index)];
        const std::size_t len = static_cast<std::size_t>(e & kLenMask);
        if (len != kApart) return std::string_view(FBase + (e >> kLenBits), len);
        return FApart[static_cast<std::size_t>(e >> kLenBits)];
    }
    std::string_view operator[](int Index) const { return GetLine(Index); }
    std::string Get(int Index) const { return std::string(GetLine(Index)); }
    std::string GetString(int Index) const { return std::string(GetLine(Index)); }
    std::string GetAnsiString(int Index) const { return std::string(GetLine(Index)); }
    // Ignored for an index out of range.
    void SetString(int Index, std::string_view Value);
    void SetAnsiString(int Index, std::string_view Value) { SetString(Index, Value); }

    // First line equal to S (exact), -1 when none.
    int IndexOf(std::string_view S) const;
    // Every line followed by CR LF.
    std::string GetText() const;
    // Cut at CR LF, LF or a lone CR; a last piece without break is kept when not empty.
    void SetText(std::string_view Value);

    // Replaces the lines by those of the stream from its position to its end.
    void LoadFromStream(TStream& Stream);
    // Replaces the lines by those of the bytes (as read from a file).
    void LoadFromBytes(std::string_view Bytes);
    // Loads a whole file; `filesize` 0 means unknown. Files above BigFileSize
    // report the fraction done to `progress`, or to the shared progress window
    // "Opening big file" when no callback is given; true from it stops the load
    // and keeps the lines read so far. A pipe or a device (no size) reports to a
    // given `progress` whenever bytes come and every 100 ms while none do, with
    // the fraction 0. A file that cannot be opened raises
    // EQuorvantaError. Regular files of 4 MB and more are mapped as they are at
    // opening (see foundation/mapped_file.h); one cut while it is read raises
    // EQuorvantaError "The file "<name>" changed while it was read.".
    void LoadFromFile(const std::string& FileName, std::int64_t filesize = 0, const TPercentOutProc& progress = {});
    // As LoadFromFile; a missing file raises "File not found: <name>".
    void LoadFromFileStand(const std::string& FileName, std::int64_t filesize = 0,
                           const TPercentOutProc& progress = {});
    // Done with the lines before Index for now: the pages of a mapped file that
    // lie wholly before that line go back to the system's file cache and stop
    // counting as the program's memory; reading those lines later brings them
    // in again (only slower). Acts once the lines passed since the last release
    // fill a few megabytes. Safe to call from several threads at once.
    void ReleaseLinesBefore(int Index) const;
    // For a search that passes again lines given back before: gives back again
    // what of the lines First..Last lies before the last release.
    void ReleaseLines(int First, int Last) const;
    // True when the lines live in a mapped file whose pages can be released.
    bool HasReleasablePages() const { return FMapped != nullptr; }

    // Every line's bytes followed by CR LF; raises EQuorvantaError when the file cannot be written.
    void SaveToFile(const std::string& FileName) const;

    void Assign(const TEAnsiStringList& Source);
    void AssignTStrings(const std::vector<std::string>& Source);
    std::vector<std::string> GetStringList() const;

private:
    // A line is one 64-bit entry: its offset in the loaded buffer (high 40
    // bits) and its length (low 24 bits); lines stored elsewhere, or too
    // long for 24 bits, have the length kApart and the index of their view.
    static constexpr unsigned kLenBits = 24;
    static constexpr std::uint64_t kLenMask = (std::uint64_t(1) << kLenBits) - 1;
    static constexpr std::size_t kApart = static_cast<std::size_t>(kLenMask);

    // A freshly loaded buffer is indexed compactly while it can be: one 32-bit
    // entry a line, its offset from the first line of its part of 4,096 lines
    // (high 24 bits) and its length (low 8 bits; 255: the length is in
    // FLongLines). A list that changes, or whose parts span 16 MB and more,
    // takes the 64-bit entries.
    static constexpr unsigned kShortLenBits = 8;
    static constexpr std::uint32_t kShortLenMask = (1u << kShortLenBits) - 1;
    static constexpr unsigned kPartBits = 12;
    // Adds line b..b+len to the compact index; false when it does not fit.
    bool PushShort(const char* b, std::size_t len);
    std::size_t LongLineLength(int Index) const;
    [[gnu::always_inline]] std::string_view ShortLine(std::size_t Index) const {
        const std::uint32_t c = FShort[Index];
        const std::size_t len = c & kShortLenMask;
        return std::string_view(FBase + FPartStart[Index >> kPartBits] + (c >> kShortLenBits),
                                len != kShortLenMask ? len : LongLineLength(static_cast<int>(Index)));
    }
    // Turns the compact index into 64-bit entries.
    void Widen();

    std::uint64_t ApartEntry(std::string_view S);
    // Copies the bytes into a block of the list and returns the entry of the copy.
    std::uint64_t Store(std::string_view S);
    // Indexes the lines of the loaded buffer (FBase).
    // `lfCount`: the number of LF bytes when known, else kUnknownCount.
    static constexpr std::size_t kUnknownCount = static_cast<std::size_t>(-1);
    bool IndexBuffer(const char* data, std::size_t size, bool crIsBreak, const TPercentOutProc& progress,
                     std::size_t lfCount);
    // Indexes lines cut at LF in chunks on several threads: 1 when indexed, 0 when
    // stopped (the lines before the stop kept), -1 when left to the one-pass build
    // (a small buffer, one thread, or an index the compact entries cannot hold).
    int IndexInChunks(const char* data, std::size_t size, const TPercentOutProc& progress);
    // Offset in the loaded buffer where line Index begins (the buffer's end past
    // the last line); false for a line stored apart.
    bool LineStart(int Index, std::size_t& offset) const;
    void LoadFile(const std::string& FileName, std::int64_t filesize, const TPercentOutProc& progress);
    // Takes a buffer of loaded bytes, drops a UTF-8 mark or narrows UTF-16, and indexes it.
    // `mappedSize`: the size of the file mapping the buffer is (0: not mapped).
    bool TakeBuffer(std::shared_ptr<char[]> block, std::size_t size, bool completeLinesOnly,
                    const TPercentOutProc& progress, std::size_t lfCount, std::size_t mappedSize = 0);

    using TLineIndex = std::vector<std::uint64_t, qvlines::TIndexAllocator<std::uint64_t>>;
    TLineIndex FLines;  // FCapacity entries, the first FCount in use
    bool FCompact = false;  // the lines are indexed in FShort instead
    std::vector<std::uint32_t, qvlines::TRawIndexAllocator<std::uint32_t>> FShort;
    std::vector<std::uint64_t> FPartStart;  // offset of the first line of each part
    std::vector<std::pair<int, std::uint32_t>> FLongLines;  // index, length; ascending
    const char* FBase = nullptr;        // the loaded buffer
    std::vector<std::string_view> FApart;
    std::vector<std::shared_ptr<char[]>> FBlocks;  // storage of all lines
    char* FFree = nullptr;  // unused tail of the last block for Store
    std::size_t FFreeSize = 0;
    static constexpr std::size_t kFirstBlockSize = 256;
    std::size_t FNextBlockSize = kFirstBlockSize;  // size of the next block for Store
    // The mapping FBase begins, while its pages are only read (shared by copies).
    std::shared_ptr<qvlines::TMappedPages> FMapped;
};
