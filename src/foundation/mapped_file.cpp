/*
 * Maps files privately into memory and keeps the program running when one is cut while mapped.
 * MapFile records each mapping's address range in a fixed table of slots; when a read raises a bus
 * error, the handler looks the address up there, swaps in a zero page and marks the slot, and
 * MappingLostPages reports that mark. A mutex covers taking and freeing slots, while the handler
 * and the lookup use only the atomics. Outside Linux MapFile returns null and the rest are stubs.
 */
#include "foundation/mapped_file.h"

#include <atomic>
#include <cstdint>
#include <mutex>

#if defined(__linux__)
#include <csignal>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace qvmap {

#if defined(__linux__)
namespace {

// The live mappings, read by the bus-error handler without locks.
constexpr int kSlots = 64;
// A slot covers [begin, end), and begin 0 means it is free. A set lost flag stays until the slot
// is taken again.
struct TSlot {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> lost{false};
};
TSlot Slots[kSlots];
std::mutex SlotsMutex;  // taking and freeing slots
struct sigaction OldBusAction {};
std::uintptr_t PageSize = 4096;

// A page of a mapped file past the file's end: an anonymous zero page takes
// its place and the read is done again. Other bus errors go where they went.
void OnBusError(int sig, siginfo_t* info, void* context) {
    const auto a = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (TSlot& s : Slots) {
        if (a >= s.begin.load(std::memory_order_acquire) && a < s.end.load(std::memory_order_acquire)) {
            // Rounds down to the page start: with 4096-byte pages 0x12345 becomes 0x12000.
            // MAP_FIXED then replaces just that page.
            void* page = reinterpret_cast<void*>(a & ~(PageSize - 1));
            if (mmap(page, PageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
                MAP_FAILED) {
                s.lost.store(true, std::memory_order_release);
                return;
            }
            break;
        }
    }
    if ((OldBusAction.sa_flags & SA_SIGINFO) && OldBusAction.sa_sigaction) {
        OldBusAction.sa_sigaction(sig, info, context);
    } else if (OldBusAction.sa_handler != SIG_DFL && OldBusAction.sa_handler != SIG_IGN) {
        OldBusAction.sa_handler(sig);
    } else {
        signal(SIGBUS, SIG_DFL);  // the fault comes again and ends the program as it would have
    }
}

void InstallHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The page size must be known before the handler can run, because the handler masks
        // addresses with it.
        PageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        struct sigaction sa {};
        sa.sa_sigaction = OnBusError;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigaction(SIGBUS, &sa, &OldBusAction);
    });
}

TSlot* FindSlot(const char* data) {
    const auto b = reinterpret_cast<std::uintptr_t>(data);
    for (TSlot& s : Slots)
        if (s.begin.load(std::memory_order_acquire) == b) return &s;
    return nullptr;
}

}  // namespace

std::shared_ptr<char[]> MapFile(int fd, std::size_t size) {
    if (size == 0) return nullptr;
    InstallHandler();
    std::lock_guard<std::mutex> lock(SlotsMutex);
    TSlot* slot = nullptr;
    for (TSlot& s : Slots)
        if (s.begin.load() == 0) {
            slot = &s;
            break;
        }
    if (!slot) return nullptr;  // too many mapped files at once: the caller reads instead
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) return nullptr;
    const auto b = reinterpret_cast<std::uintptr_t>(p);
    slot->lost.store(false);
    slot->end.store(b + size, std::memory_order_release);
    // begin is published last: a handler that sees it through its acquire load also sees the end
    // and the cleared lost flag.
    slot->begin.store(b, std::memory_order_release);
    return std::shared_ptr<char[]>(static_cast<char*>(p), [size, slot](char* q) {
        {
            // The slot is freed before munmap, since the system may hand the same addresses to
            // another mapping right after, and the handler would still claim them.
            std::lock_guard<std::mutex> unmapLock(SlotsMutex);
            slot->begin.store(0, std::memory_order_release);
            slot->end.store(0, std::memory_order_release);
        }
        munmap(q, size);
    });
}

bool MappingLostPages(const char* data) {
    const TSlot* s = FindSlot(data);
    return s && s->lost.load(std::memory_order_acquire);
}

void PrefetchMapped(const char* data, std::size_t size) {
#if defined(MADV_POPULATE_READ)
    const auto b = reinterpret_cast<std::uintptr_t>(data) & ~(PageSize - 1);
    const auto e = reinterpret_cast<std::uintptr_t>(data) + size;
    madvise(reinterpret_cast<void*>(b), e - b, MADV_POPULATE_READ);  // a cut file fails here, quietly
#else
    (void)data;
    (void)size;
#endif
}

void ReleaseMapped(const char* data, std::size_t size) {
    // The start rounds up and the end down, so neighbours sharing a page with the range keep it.
    // With 4096-byte pages, 10000 bytes from a page start release 8192; a range holding no whole
    // page releases nothing.
    const auto b = (reinterpret_cast<std::uintptr_t>(data) + PageSize - 1) & ~(PageSize - 1);
    const auto e = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(PageSize - 1);
    if (e > b) madvise(reinterpret_cast<void*>(b), e - b, MADV_DONTNEED);
}

#else

std::shared_ptr<char[]> MapFile(int, std::size_t) { return nullptr; }
void ReleaseMapped(const char*, std::size_t) {}
bool MappingLostPages(const char*) { return false; }
void PrefetchMapped(const char*, std::size_t) {}

#endif

}  // namespace qvmap
