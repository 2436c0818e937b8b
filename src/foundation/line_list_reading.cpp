// Reading files into the line list: whole buffers, chunks on threads, pipes and mapped files.
#include "foundation/line_list.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>

#include <cerrno>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/line_list_blocks.h"
#include "foundation/mapped_file.h"
#include "foundation/progress_windows.h"
#include "foundation/read_threads.h"
#include "foundation/streams.h"

namespace qvlines {

// A full read block grows by half (and a read chunk), keeping its first `size` bytes.
static void GrowBlock(std::shared_ptr<char[]>& block, std::size_t& cap, std::size_t size) {
    const std::size_t ncap = cap + cap / 2 + kBlockSize;
    auto nblock = AllocateBlock(ncap);
    std::memcpy(nblock.get(), block.get(), size);
    block = std::move(nblock);
    cap = ncap;
}

// Narrows UTF-16LE text (after its byte-order mark) in place to one byte per
// character: code units up to 255 as they are, others (and surrogate pairs) '?'.
static std::size_t NarrowUtf16(char* data, std::size_t size) {
    std::size_t out = 0;
    for (std::size_t i = 2; i + 1 < size; i += 2) {
        unsigned cu = static_cast<unsigned char>(data[i]) | (static_cast<unsigned char>(data[i + 1]) << 8);
        if (cu >= 0xD800 && cu <= 0xDBFF && i + 3 < size) {
            unsigned next = static_cast<unsigned char>(data[i + 2]) | (static_cast<unsigned char>(data[i + 3]) << 8);
            if (next >= 0xDC00 && next <= 0xDFFF) i += 2;  // one character, one '?'
        }
        data[out++] = cu <= 0xFF ? static_cast<char>(cu) : '?';
    }
    return out;
}

static std::size_t CountLf(const char* data, std::size_t size) {
    std::size_t n = 0, i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time into byte counters, summed every 255 rounds.
    const __m128i lf = _mm_set1_epi8('\n');
    while (size - i >= 16) {
        const std::size_t rounds = std::min<std::size_t>((size - i) / 16, 255);
        __m128i counts = _mm_setzero_si128();
        for (std::size_t r = 0; r < rounds; ++r, i += 16)
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i)), lf));
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        n += static_cast<std::size_t>(_mm_extract_epi16(sums, 0)) + static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; i < size; ++i) n += data[i] == '\n' ? 1 : 0;
    return n;
}

static TIndexSplit& IndexSplit() {
    static TIndexSplit split{8u << 20, 8u << 20, 0};
    return split;
}

TIndexSplit SetIndexSplit(const TIndexSplit& split) {
    const TIndexSplit before = IndexSplit();
    IndexSplit() = split;
    return before;
}

// Chunks a buffer of `size` bytes is indexed in on threads; 1 or less: one pass.
static std::size_t IndexChunks(std::size_t size) {
    const TIndexSplit split = IndexSplit();
    const std::size_t threads = static_cast<std::size_t>(split.threads > 0 ? split.threads : ReadThreads());
    if (threads <= 1 || size < split.minBytes) return 1;
    return std::min(threads, size / std::max<std::size_t>(split.minChunk, 1));
}

// Runs work(i) for i < n on threads of their own and waits for them; every
// 10 ms meanwhile poll() runs on the calling thread. The first exception of a
// thread is thrown here.
template <class Work, class Poll>
static void RunOnThreads(std::size_t n, const Work& work, const Poll& poll) {
    std::mutex m;
    std::condition_variable cv;
    std::size_t finished = 0;
    std::exception_ptr error;
    std::vector<std::thread> threads;
    threads.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        threads.emplace_back([&, i] {
            std::exception_ptr e;
            try {
                work(i);
            } catch (...) {
                e = std::current_exception();
            }
            std::lock_guard<std::mutex> lock(m);
            if (e && !error) error = e;
            ++finished;
            cv.notify_one();
        });
    poll();
    {
        std::unique_lock<std::mutex> lock(m);
        while (finished < n) {
            if (cv.wait_for(lock, std::chrono::milliseconds(10), [&] { return finished == n; })) break;
            lock.unlock();
            poll();
            lock.lock();
        }
    }
    for (std::thread& t : threads) t.join();
    if (error) std::rethrow_exception(error);
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

// Finishes the shared progress window however the load ends.
class BigFileWindow {
public:
    explicit BigFileWindow(bool show) : shown_(show) {
        if (shown_) OutProcForm().Prepare("Opening big file");
    }
    ~BigFileWindow() {
        if (shown_) OutProcForm().Finish();
    }
    BigFileWindow(const BigFileWindow&) = delete;
    BigFileWindow& operator=(const BigFileWindow&) = delete;

private:
    bool shown_;
};

}  // namespace qvlines

int TEAnsiStringList::IndexInChunks(const char* data, std::size_t size, const TPercentOutProc& progress) {
    const std::size_t n = qvlines::IndexChunks(size);
    if (n <= 1) return -1;
    // Chunks of whole lines: each but the last ends just past an LF. A page past
    // the end of a file cut meanwhile reads as zeros on any thread (the bus-error
    // handler runs on the thread that reads it); chunks that then count other
    // lines than they index are left to the one pass.
    std::vector<std::size_t> bounds(n + 1, size);
    bounds[0] = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const std::size_t b = std::max(i * (size / n), bounds[i - 1]);
        const char* lf = b < size ? static_cast<const char*>(std::memchr(data + b, '\n', size - b)) : nullptr;
        bounds[i] = lf ? static_cast<std::size_t>(lf - data) + 1 : size;
    }

    // Progress on the calling thread: half for counting the lines, half for indexing them.
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stop{false};
    const auto poll = [&] {
        if (progress && !stop.load(std::memory_order_relaxed) &&
            progress(static_cast<double>(done.load(std::memory_order_relaxed)) / (2.0 * static_cast<double>(size))))
            stop.store(true, std::memory_order_relaxed);
    };
    constexpr std::size_t kStep = qvlines::kReadChunk;  // bytes between looks at Stop

    // Lines in each chunk; each thread brings in the pages of its own chunk of a mapped file.
    std::vector<std::size_t> lines(n, 0);
    std::vector<std::size_t> reached(bounds.begin(), bounds.end() - 1);  // bytes counted, from each chunk's start
    const bool mapped = FMapped != nullptr;
    qvlines::RunOnThreads(n, [&](std::size_t i) {
        std::size_t count = 0;
        for (std::size_t b = bounds[i]; b < bounds[i + 1]; b += kStep) {
            if (stop.load(std::memory_order_relaxed)) return;
            const std::size_t len = std::min(kStep, bounds[i + 1] - b);
            if (mapped) qvmap::PrefetchMapped(data + b, len);
            count += qvlines::CountLf(data + b, len);
            done.fetch_add(len, std::memory_order_relaxed);
            reached[i] = b + len;
        }
        lines[i] = count;
    }, poll);
    if (stop.load()) {
        // Stopped while counting: the whole lines counted from the start are kept.
        std::size_t upto = 0;
        for (std::size_t i = 0; i < n; ++i) {
            upto = reached[i];
            if (upto < bounds[i + 1]) break;
        }
        const void* lf = upto > 0 ? memrchr(data, '\n', upto) : nullptr;
        const std::size_t whole = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1 : 0;
        IndexBuffer(data, whole, false, {}, kUnknownCount);
        return 0;
    }
    if (bounds[n - 1] < size && data[size - 1] != '\n') ++lines[n - 1];  // last line without LF
    std::vector<std::size_t> first(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) first[i + 1] = first[i] + lines[i];
    const std::size_t total = first[n];
    if (total >= static_cast<std::size_t>(INT32_MAX)) return -1;

    // Each chunk writes its own entries; the part of 4,096 lines a chunk begins
    // in may start in a chunk before it, so its first entries are counted from
    // the chunk's start until all parts are known.
    constexpr std::size_t kPart = std::size_t(1) << kPartBits;
    constexpr std::uint64_t kRelLimit = std::uint64_t(1) << (32 - kShortLenBits);
    FShort.resize(total);
    FPartStart.assign((total + kPart - 1) / kPart, 0);
    std::vector<std::size_t> written(n, 0);
    std::vector<std::vector<std::pair<int, std::uint32_t>>> longLines(n);
    std::atomic<bool> unfit{false};  // an entry the compact index cannot hold, or the bytes changed
    std::uint32_t* out = FShort.data();
    qvlines::RunOnThreads(n, [&](std::size_t i) {
        const char* p = data + bounds[i];
        const char* end = data + bounds[i + 1];
        const char* look = p + kStep;
        std::size_t g = first[i];
        const std::size_t gEnd = first[i + 1];
        std::uint64_t partOff = static_cast<std::uint64_t>(p - FBase);
        while (p < end) {
            if (g == gEnd) {
                unfit = true;
                break;
            }
            const auto off = static_cast<std::uint64_t>(p - FBase);
            if ((g & (kPart - 1)) == 0) {
                partOff = off;
                FPartStart[g >> kPartBits] = off;
            }
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            const char* e = !lf ? end : (lf > p && lf[-1] == '\r') ? lf - 1 : lf;
            const auto len = static_cast<std::size_t>(e - p);
            const std::uint64_t rel = off - partOff;
            if (rel >= kRelLimit || len > UINT32_MAX) {
                unfit = true;
                break;
            }
            if (len >= kShortLenMask) longLines[i].emplace_back(static_cast<int>(g), static_cast<std::uint32_t>(len));
            out[g++] = static_cast<std::uint32_t>(rel << kShortLenBits) |
                       static_cast<std::uint32_t>(std::min<std::size_t>(len, kShortLenMask));
            p = lf ? lf + 1 : end;
            if (p >= look) {
                written[i] = g - first[i];
                done.fetch_add(static_cast<std::size_t>(p - (look - kStep)), std::memory_order_relaxed);
                look = p + kStep;
                if (stop.load(std::memory_order_relaxed) || unfit.load(std::memory_order_relaxed)) return;
            }
        }
        if (g != gEnd) unfit = true;
        written[i] = g - first[i];
    }, poll);
    if (unfit.load()) {
        FShort.clear();
        FPartStart.clear();
        return -1;
    }
    const bool stopped = stop.load();
    std::size_t kept = 0;  // stopped: the lines before the first chunk left unfinished, and its own
    for (std::size_t i = 0; i < n; ++i) {
        kept = first[i] + written[i];
        if (written[i] < lines[i]) break;
    }
    for (std::size_t i = 0; i < n && first[i] < kept; ++i) {
        if ((first[i] & (kPart - 1)) == 0) continue;
        const std::uint64_t delta =
            static_cast<std::uint64_t>(data + bounds[i] - FBase) - FPartStart[first[i] >> kPartBits];
        const std::size_t leadEnd = std::min((first[i] | (kPart - 1)) + 1, first[i] + written[i]);
        for (std::size_t g = first[i]; g < leadEnd; ++g) {
            const std::uint64_t rel = (out[g] >> kShortLenBits) + delta;
            if (rel >= kRelLimit) {
                FShort.clear();
                FPartStart.clear();
                return -1;
            }
            out[g] = static_cast<std::uint32_t>(rel << kShortLenBits) | (out[g] & kShortLenMask);
        }
    }
    FShort.resize(kept);
    FPartStart.resize((kept + kPart - 1) / kPart);
    for (const auto& chunk : longLines)
        for (const auto& e : chunk)
            if (static_cast<std::size_t>(e.first) < kept) FLongLines.push_back(e);
    FCompact = true;
    FCount = static_cast<int>(kept);
    FCapacity = FCount;
    return stopped ? 0 : 1;
}

bool TEAnsiStringList::IndexBuffer(const char* data, std::size_t size, bool crIsBreak,
                                   const TPercentOutProc& progress, std::size_t lfCount) {
    if (!crIsBreak) {
        const int chunked = IndexInChunks(data, size, progress);
        if (chunked >= 0) return chunked == 1;
    }
    std::size_t want = 0;
    if (!crIsBreak) {
        // Exact line count first: the index is allocated once.
        if (lfCount == kUnknownCount) lfCount = qvlines::CountLf(data, size);
        want = lfCount + 1;
    } else if (size / 80 > 1000) {
        want = size / 80;
    }
    FCompact = true;
    FShort.reserve(want);
    const char* p = data;
    const char* end = data + size;
    bool stopped = false;
    std::size_t lines = 0;
    auto push = [&](const char* b, const char* e) {
        const auto len = static_cast<std::size_t>(e - b);
        if (!FCompact || !PushShort(b, len)) {
            if (FCompact) {
                Widen();
                FLines.reserve(want);
            }
            if (len < kApart) FLines.push_back((static_cast<std::uint64_t>(b - FBase) << kLenBits) | len);
            else FLines.push_back(ApartEntry(std::string_view(b, len)));
        }
        ++lines;
        if (progress && lines % 100 == 0 && progress(static_cast<double>(e - data) / static_cast<double>(size)))
            stopped = true;
    };
    if (!crIsBreak) {
        while (p < end && !stopped) {
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            if (!lf) {
                push(p, end);  // last line without LF
                break;
            }
            push(p, (lf > p && lf[-1] == '\r') ? lf - 1 : lf);
            p = lf + 1;
        }
    } else {
        while (p < end && !stopped) {
            const char* q = p;
            while (q < end && *q != '\n' && *q != '\r') ++q;
            push(p, q);
            if (q < end && *q == '\r' && q + 1 < end && q[1] == '\n') ++q;
            p = q + 1;
        }
    }
    if (FLines.size() > static_cast<std::size_t>(INT32_MAX)) FLines.resize(static_cast<std::size_t>(INT32_MAX));
    FCount = static_cast<int>(FCompact ? FShort.size() : FLines.size());
    FCapacity = FCount;
    return !stopped;
}

bool TEAnsiStringList::TakeBuffer(std::shared_ptr<char[]> block, std::size_t size, bool completeLinesOnly,
                                  const TPercentOutProc& progress, std::size_t lfCount, std::size_t mappedSize) {
    Clear();
    char* data = block.get();
    FBlocks.push_back(std::move(block));
    FBase = data;
    bool crIsBreak = false;
    if (size >= 2 && static_cast<unsigned char>(data[0]) == 0xFF && static_cast<unsigned char>(data[1]) == 0xFE) {
        size = qvlines::NarrowUtf16(data, size);  // written pages cannot be given back
        crIsBreak = true;
    } else if (mappedSize > 0) {
        FMapped = std::make_shared<qvlines::TMappedPages>(data, mappedSize);
    }
    if (!crIsBreak && size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
        data += 3;
        size -= 3;
    }
    if (completeLinesOnly) {
        const char* lastLf = static_cast<const char*>(memrchr(data, '\n', size));
        size = lastLf ? static_cast<std::size_t>(lastLf - data) + 1 : 0;
    }
    return IndexBuffer(data, size, crIsBreak, progress, lfCount);
}

void TEAnsiStringList::SetText(std::string_view Value) {
    Clear();
    auto block = qvlines::AllocateBlock(Value.size());
    std::memcpy(block.get(), Value.data(), Value.size());
    FBase = block.get();
    FBlocks.push_back(block);
    IndexBuffer(block.get(), Value.size(), true, {}, kUnknownCount);
}

void TEAnsiStringList::LoadFromBytes(std::string_view Bytes) {
    auto block = qvlines::AllocateBlock(Bytes.size());
    std::memcpy(block.get(), Bytes.data(), Bytes.size());
    TakeBuffer(std::move(block), Bytes.size(), false, {}, kUnknownCount);
}

void TEAnsiStringList::LoadFromStream(TStream& Stream) {
    std::int64_t left = Stream.Size() - Stream.Position();
    std::size_t cap = static_cast<std::size_t>(std::max<std::int64_t>(left, 0)) + 1;
    auto block = qvlines::AllocateBlock(cap);
    std::size_t size = 0;
    for (;;) {
        if (size == cap) qvlines::GrowBlock(block, cap, size);
        std::size_t want = std::min(cap - size, qvlines::kBlockSize);
        std::size_t got = Stream.Read(block.get() + size, want);
        size += got;
        if (got < want || got == 0) break;
    }
    TakeBuffer(std::move(block), size, false, {}, kUnknownCount);
}

void TEAnsiStringList::LoadFile(const std::string& FileName, std::int64_t filesize, const TPercentOutProc& progress) {
    std::unique_ptr<std::FILE, qvlines::FileCloser> f(std::fopen(FileName.c_str(), "rb"));
    struct stat st {};
    if (!f || fstat(fileno(f.get()), &st) != 0 || S_ISDIR(st.st_mode))
        throw EQuorvantaError("Cannot open file \"" + FileName + "\".");
    if (filesize <= 0) filesize = static_cast<std::int64_t>(st.st_size);

    // A pipe or a device has no size: it reports to a given callback (no fraction known), so
    // that a Stop is heard however long it takes to come.
    const bool stream = !S_ISREG(st.st_mode);
    const bool big = filesize > BigFileSize || (stream && progress);
    qvlines::BigFileWindow window(big && !progress);
    TPercentOutProc report;
    if (big) report = progress ? progress : OutProcForm().AsOutProc();
    const auto readReport = [&report, filesize, stream](std::size_t done) {
        const double part = stream ? 0.0 : static_cast<double>(done) / static_cast<double>(std::max<std::int64_t>(filesize, 1));
        return report && report(0.3 * part);
    };

    std::shared_ptr<char[]> block;
    std::size_t size = 0, lfCount = 0;
    bool stopped = false;
    const auto mapsize = static_cast<std::size_t>(st.st_size);
    if (S_ISREG(st.st_mode) && mapsize >= qvlines::kMapThreshold) block = qvmap::MapFile(fileno(f.get()), mapsize);
    const bool mapped = block != nullptr;
    // A file indexed on several threads is brought in by them, each its own chunk (UTF-16
    // text is narrowed first, here).
    const bool utf16 = mapped && mapsize >= 2 && static_cast<unsigned char>(block[0]) == 0xFF &&
                       static_cast<unsigned char>(block[1]) == 0xFE;
    if (mapped && !utf16 && qvlines::IndexChunks(mapsize) > 1) {
        f.reset();
        size = mapsize;
    } else if (mapped) {
        // A big file is mapped as it was at opening; what is written to it later is not read.
        f.reset();
        while (size < mapsize) {
            const std::size_t got = std::min(mapsize - size, qvlines::kReadChunk);
            qvmap::PrefetchMapped(block.get() + size, got);
            size += got;
            if (size < mapsize && readReport(size)) {
                stopped = true;
                break;
            }
        }
    } else if (stream) {
        // What the pipe has is taken as it comes; while it has nothing, Stop is still asked.
        std::size_t cap = qvlines::kReadChunk;
        block = qvlines::AllocateBlock(cap);
        const int fd = fileno(f.get());
        for (;;) {
            if (size == cap) qvlines::GrowBlock(block, cap, size);
            pollfd wait{fd, POLLIN, 0};
            const int ready = ::poll(&wait, 1, 100);
            if (ready < 0 && errno != EINTR) break;
            ssize_t got = 0;
            if (ready > 0) {
                got = ::read(fd, block.get() + size, std::min(cap - size, qvlines::kReadChunk));
                if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) break;
                if (got > 0) {
                    lfCount += qvlines::CountLf(block.get() + size, static_cast<std::size_t>(got));
                    size += static_cast<std::size_t>(got);
                }
            }
            if (readReport(size)) {
                stopped = true;
                break;
            }
        }
        f.reset();
    } else {
        // Read everything first (the file may still grow while it is read), then index.
        std::size_t cap = static_cast<std::size_t>(std::max<std::int64_t>(filesize, 0)) + 1;
        block = qvlines::AllocateBlock(cap);
        for (;;) {
            if (size == cap) qvlines::GrowBlock(block, cap, size);
            std::size_t want = std::min(cap - size, qvlines::kReadChunk);
            std::size_t got = std::fread(block.get() + size, 1, want, f.get());
            lfCount += qvlines::CountLf(block.get() + size, got);  // while the bytes are in the cache
            size += got;
            if (got < want) break;
            if (readReport(size)) {
                stopped = true;
                break;
            }
        }
        f.reset();
    }
    const char* data = block.get();
    TPercentOutProc lineReport;
    if (report && !stopped) lineReport = [&report](double done) { return report(0.3 + 0.5 * done); };
    // A mapped file is not counted first: its index reserves room for lines of 24 bytes
    // and more on average, of which only what is used takes memory.
    if (mapped) lfCount = size / 24 + 16;
    TakeBuffer(std::move(block), size, stopped, lineReport, stopped ? kUnknownCount : lfCount, mapped ? mapsize : 0);
    if (qvmap::MappingLostPages(data)) {  // the file was cut while it was read
        Clear();
        throw EQuorvantaError("The file \"" + FileName + "\" changed while it was read.");
    }
}

bool TEAnsiStringList::LineStart(int Index, std::size_t& offset) const {
    if (Index >= FCount) {
        if (!FMapped) return false;
        offset = FMapped->size;
        return true;
    }
    if (Index <= 0) Index = 0;
    if (FCount == 0) return false;
    if (FCompact) {
        offset = static_cast<std::size_t>(ShortLine(static_cast<std::size_t>(Index)).data() - FBase);
        return true;
    }
    const std::uint64_t e = FLines[static_cast<std::size_t>(Index)];
    if ((e & kLenMask) == kApart) return false;
    offset = static_cast<std::size_t>(e >> kLenBits);
    return true;
}

void TEAnsiStringList::ReleaseLinesBefore(int Index) const {
    if (!FMapped) return;
    std::size_t off = 0;
    if (!LineStart(Index, off)) return;
    off &= ~(qvlines::kPageAlign - 1);
    qvlines::TMappedPages& m = *FMapped;
    std::size_t from = m.released.load(std::memory_order_relaxed);
    if (off < from + qvlines::kReleaseStep) return;
    // One thread gives back each stretch.
    if (!m.released.compare_exchange_strong(from, off, std::memory_order_relaxed)) return;
    qvmap::ReleaseMapped(m.begin + from, off - from);
}

void TEAnsiStringList::ReleaseLines(int First, int Last) const {
    if (!FMapped || First > Last) return;
    qvlines::TMappedPages& m = *FMapped;
    std::size_t b = 0, e = 0;
    // Only what a search passes again after it was given back.
    if (!LineStart(First, b) || b >= m.released.load(std::memory_order_relaxed)) return;
    if (!LineStart(Last + 1, e)) return;
    e = std::min(e, m.released.load(std::memory_order_relaxed));
    if (e > b) qvmap::ReleaseMapped(m.begin + b, e - b);
}

void TEAnsiStringList::LoadFromFile(const std::string& FileName, std::int64_t filesize,
                                    const TPercentOutProc& progress) {
    LoadFile(FileName, filesize, progress);
}

void TEAnsiStringList::LoadFromFileStand(const std::string& FileName, std::int64_t filesize,
                                         const TPercentOutProc& progress) {
    std::error_code ec;
    if (!std::filesystem::exists(FileName, ec)) {
        Clear();
        throw EQuorvantaError("File not found: " + FileName);
    }
    LoadFile(FileName, filesize, progress);
}
