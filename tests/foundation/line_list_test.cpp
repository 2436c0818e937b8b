#include "foundation/line_list.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "test_data.h"
#include "foundation/streams.h"
#include "foundation/text_numbers.h"
#include "platform/event_pump.h"
#include "foundation/simple_helpers.h"

namespace {

using Lines = std::vector<std::string>;

std::string WriteFile(const std::string& name, const std::string& bytes) {
    std::filesystem::path p = qvtest::TempDir("linelist") / name;
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.string();
}

Lines LoadedLines(const std::string& bytes) {
    TEAnsiStringList l;
    l.LoadFromFile(WriteFile("f.txt", bytes));
    return l.GetStringList();
}

std::string Utf16(std::u16string_view s) {
    std::string r = "\xFF\xFE";
    for (char16_t c : s) {
        r.push_back(static_cast<char>(c & 0xFF));
        r.push_back(static_cast<char>(c >> 8));
    }
    return r;
}

}  // namespace

TEST(EAnsiStringList, SplittingFiles) {
    struct Row {
        std::string bytes;
        Lines lines;
    };
    const Row rows[] = {
        {"", {}},
        {"\n", {""}},
        {"abc", {"abc"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\n", {"a\rb"}},            // a lone CR stays in its line
        {"a\n\n\nb\n", {"a", "", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {std::string("x\0y\x1Az\n", 6), {std::string("x\0y\x1Az", 5)}},  // NUL and ^Z are ordinary
        {"\xEF\xBB\xBF#p opt\nx", {"#p opt", "x"}},                        // UTF-8 mark dropped
        {"\xEF\xBB", {"\xEF\xBB"}},
    };
    for (const Row& r : rows) EXPECT_EQ(LoadedLines(r.bytes), r.lines) << "bytes: " << r.bytes;
}

TEST(EAnsiStringList, CrLfAcrossBlockBorderAndLongLines) {
    std::string first(65535, 'a');
    std::string bytes = first + "\r\nnext\n" + std::string(200000, 'b') + "\r\n";
    Lines l = LoadedLines(bytes);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], first);
    EXPECT_EQ(l[1], "next");
    EXPECT_EQ(l[2].size(), 200000u);
}

TEST(EAnsiStringList, Utf16FilesAreNarrowed) {
    // "a", CR LF, "Äb€", CR, "x", LF, "😀" (surrogate pair), CR LF
    std::string bytes = Utf16(u"a\r\n\u00C4b\u20AC\rx\n\U0001F600\r\n");
    EXPECT_EQ(LoadedLines(bytes), (Lines{"a", "\xC4" "b?", "x", "?"}));
    EXPECT_EQ(LoadedLines("\xFF\xFE"), Lines{});
    EXPECT_EQ(LoadedLines(Utf16(u"last")), Lines{"last"});
}

TEST(EAnsiStringList, MissingFiles) {
    TEAnsiStringList l;
    try {
        l.LoadFromFileStand("/nonexistent/q.log");
        FAIL();
    } catch (const EQuorvantaError& e) {
        EXPECT_STREQ(e.what(), "File not found: /nonexistent/q.log");
    }
    EXPECT_THROW(l.LoadFromFile("/nonexistent/q.log"), EQuorvantaError);
    EXPECT_THROW(l.LoadFromFile(qvtest::TempDir("linelist-dir").string()), EQuorvantaError);
}

TEST(EAnsiStringList, ProgressOnlyAboveTwentyMillionBytes) {
    std::string line(99, 'x');
    line.push_back('\n');
    std::string bytes;
    bytes.reserve(20000001);
    while (bytes.size() < 20000000) bytes += line;
    int calls = 0;
    auto count = [&calls](double f) {
        EXPECT_GE(f, 0.0);
        EXPECT_LE(f, 1.0);
        ++calls;
        return false;
    };
    TEAnsiStringList l;
    l.LoadFromFile(WriteFile("exact.txt", bytes), 0, count);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(l.FCount, 200000);

    bytes.push_back('y');
    l.LoadFromFile(WriteFile("above.txt", bytes), 0, count);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(l.FCount, 200001);
    EXPECT_EQ(l.GetLine(200000), "y");
}


// A FIFO has no size: its bytes are taken as they come, the callback is asked also while it
// gives nothing, and a Stop keeps the whole lines that came before it. Without a Stop every
// line comes, the last one without its line break too.
TEST(EAnsiStringList, PipesAskTheCallbackAsTheirBytesCome) {
    const std::filesystem::path fifo = qvtest::TempDir("linelist") / "pipe.txt";
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "whole");
        std::filesystem::remove(fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const auto oldpipe = std::signal(SIGPIPE, SIG_IGN);
        std::atomic<int> sent{0};
        std::thread writer([&] {
            const int fd = ::open(fifo.c_str(), O_WRONLY);
            if (fd < 0) return;
            for (int i = 0; i < 50; ++i) {
                // Each piece ends inside a line; the writer pauses longer than the callback's wait.
                const std::string piece = (i ? "ne " + std::to_string(i - 1) + "\n" : std::string()) + "li";
                if (::write(fd, piece.data(), piece.size()) <= 0) break;
                sent = i + 1;
                std::this_thread::sleep_for(std::chrono::milliseconds(i == 5 ? 250 : 2));
            }
            const std::string last = "ne 49";
            (void)!::write(fd, last.data(), last.size());
            ::close(fd);
        });
        int calls = 0;
        TEAnsiStringList l;
        l.LoadFromFile(fifo.string(), 0, [&](double done) {
            EXPECT_EQ(done, 0.0);
            ++calls;
            return stop && sent >= 10;
        });
        if (const int r = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK); r >= 0) ::close(r);
        writer.join();
        std::signal(SIGPIPE, oldpipe);
        EXPECT_GE(calls, 3); // also while the writer paused
        if (stop) {
            EXPECT_GT(l.FCount, 5);
            EXPECT_LT(l.FCount, 50);
        } else {
            EXPECT_EQ(l.FCount, 50);
        }
        for (int i = 0; i < l.FCount; ++i) ASSERT_EQ(l.GetLine(i), "line " + std::to_string(i));
    }
    std::filesystem::remove(fifo);
}

TEST(EAnsiStringList, BigFileUsesTheSharedProgressWindow) {
    std::string bytes(20000001, 'q');
    TEAnsiStringList l;
    l.LoadFromFile(WriteFile("window.txt", bytes));
    EXPECT_EQ(l.FCount, 1);
    EXPECT_FALSE(qv::BusyGuard::IsBusy());  // the window was finished
}

TEST(EAnsiStringList, ReadsOutOfRangeGiveEmptyLines) {
    TEAnsiStringList l;
    l.SetText("a\r\nb\rc");
    ASSERT_EQ(l.FCount, 3);
    EXPECT_EQ(l.GetString(-1), "");
    EXPECT_EQ(l.GetString(3), "");
    EXPECT_EQ(l.GetLine(2), "c");
    EXPECT_EQ(l.GetText(), "a\r\nb\r\nc\r\n");

    l.Insert(-5, "first");
    l.Insert(1000, "last");
    EXPECT_EQ(l.GetStringList(), (Lines{"first", "a", "b", "c", "last"}));
    l.Delete(l.FCount);
    l.Delete(-1);
    EXPECT_EQ(l.FCount, 5);
    l.Delete(1);
    EXPECT_EQ(l.GetStringList(), (Lines{"first", "b", "c", "last"}));
    l.SetString(9, "ignored");
    l.SetString(0, "changed");
    EXPECT_EQ(l.GetLine(0), "changed");
    EXPECT_EQ(l.IndexOf("c"), 2);
    EXPECT_EQ(l.IndexOf("C"), -1);
}

TEST(EAnsiStringList, GrowthAndCount) {
    TEAnsiStringList l;
    std::vector<int> capacities;
    for (int i = 0; i < 1048577; ++i) {
        l.Add("x");
        if (capacities.empty() || capacities.back() != l.FCapacity) capacities.push_back(l.FCapacity);
    }
    EXPECT_EQ(capacities.front(), 64);
    EXPECT_EQ(capacities[1], 128);
    EXPECT_EQ(capacities[capacities.size() - 2], 1048576);
    EXPECT_EQ(capacities.back(), 1310720);

    TEAnsiStringList m;
    m.SetText("a\nb\nc");
    m.SetCount(1);
    m.SetCount(3);  // the slots left behind keep their lines
    EXPECT_EQ(m.GetStringList(), (Lines{"a", "b", "c"}));
    m.SetCount(5);  // new slots are empty
    EXPECT_EQ(m.GetLine(4), "");
    EXPECT_EQ(m.FCapacity, 5);
    m.SetCapacity(2);
    EXPECT_EQ(m.FCount, 2);
}

TEST(EAnsiStringList, CopiesAreIndependent) {
    TEAnsiStringList a(Lines{"one", "two"});
    TEAnsiStringList b = a;
    b.SetString(0, "uno");
    b.Add("three");
    EXPECT_EQ(a.GetStringList(), (Lines{"one", "two"}));
    EXPECT_EQ(b.GetStringList(), (Lines{"uno", "two", "three"}));
    a.AddAnsiStrings(b);
    EXPECT_EQ(a.FCount, 5);
    a.AddAnsiStrings(a);
    EXPECT_EQ(a.FCount, 10);
    EXPECT_EQ(a.GetLine(9), "three");

    std::string_view view = b.GetLine(1);
    for (int i = 0; i < 5000; ++i) b.Add(std::string(100, 'k'));
    b.SetString(0, "again");
    EXPECT_EQ(view, "two");  // views of unchanged lines stay valid
}

TEST(EAnsiStringList, SaveAndStreams) {
    TEAnsiStringList l(Lines{"a", "", "b"});
    std::string name = (qvtest::TempDir("linelist-save") / "out.txt").string();
    l.SaveToFile(name);
    std::ifstream in(name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "a\r\n\r\nb\r\n");
    EXPECT_THROW(l.SaveToFile("/nonexistent/dir/out.txt"), EQuorvantaError);

    TMemoryStream s(std::string_view("skip\nx\r\ny"));
    s.SetPosition(5);
    TEAnsiStringList m;
    m.LoadFromStream(s);
    EXPECT_EQ(m.GetStringList(), (Lines{"x", "y"}));
}

TEST(EAnsiStringList, RealCrLfFileWithRunTogetherNumbers) {
    const char* rel = "gaussian-fchk/avo1__methane.FChk";
    QV_REQUIRE_TESTDATA(rel);
    TEAnsiStringList l;
    l.LoadFromFile(qvtest::TestDataFile(rel).string());
    ASSERT_EQ(l.FCount, 233);
    EXPECT_EQ(l.GetLine(0), "Jobname.Temp");
    // Fixed-width fields with no blank before a minus sign.
    std::unique_ptr<TDoubleArray> v = ExtractFloatDigitsFromStringByPoint(l.GetLine(232));
    ASSERT_EQ(v->fcount, 5);
    EXPECT_DOUBLE_EQ((*v)[0], -1.11141960E-004);
    EXPECT_DOUBLE_EQ((*v)[1], -5.95854263);
    EXPECT_DOUBLE_EQ((*v)[3], 2.99685692E-004);
    EXPECT_DOUBLE_EQ((*v)[4], -16.4476086);
}

TEST(EAnsiStringList, AddedLinesOfEveryBlockSize) {
    // Short lists start with small blocks that grow; long lines take blocks of their own.
    TEAnsiStringList l;
    Lines expected;
    for (int len : {0, 1, 200, 255, 256, 257, 600, 5000, 16384, 16385, 40000, 70000, 3, 65536, 7}) {
        std::string s(static_cast<size_t>(len), static_cast<char>('a' + len % 26));
        if (!s.empty()) s.back() = '#';
        l.Add(s);
        expected.push_back(s);
    }
    EXPECT_EQ(l.GetStringList(), expected);
    l.Clear();
    l.Add("after clear");
    EXPECT_EQ(l.GetStringList(), (Lines{"after clear"}));
}

// Files of 4 MB and more are mapped, not read: the lines must be those of the
// same bytes read into memory, and the file itself must stay as it was.
TEST(EAnsiStringList, MappedFilesGiveTheLinesOfTheirBytes) {
    std::string body;
    for (int i = 0; body.size() < 4500000; ++i) body += " line " + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
    const std::string rows[] = {
        body,
        body + "last without break",
        "\xEF\xBB\xBF" + body,
        Utf16(std::u16string(body.begin(), body.end()) + u"\u20AC"),
    };
    for (const std::string& bytes : rows) {
        const std::string name = WriteFile("mapped.txt", bytes);
        TEAnsiStringList mapped, read;
        mapped.LoadFromFile(name);
        read.LoadFromBytes(bytes);
        ASSERT_EQ(mapped.GetStringList(), read.GetStringList()) << bytes.substr(0, 12);
        std::ifstream in(name, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);  // narrowing stayed in memory
    }
}

// A file cut while its lines are kept reads as zeros past the cut, never a crash;
// one cut while it is being read is a clear error and leaves the list empty.
TEST(EAnsiStringList, FileCutWhileMappedDoesNotCrash) {
    std::string bytes;
    for (int i = 0; bytes.size() < 21000000; ++i) bytes += "row " + std::to_string(i) + "\n";
    const std::string name = WriteFile("cut.txt", bytes);
    {
        TEAnsiStringList l;
        l.LoadFromFile(name);
        const int count = l.FCount;
        std::filesystem::resize_file(name, 0);
        std::size_t total = 0;
        for (int i = 0; i < l.FCount; ++i) total += l.GetLine(i).find('r') == 0 ? 1 : 0;
        EXPECT_EQ(l.FCount, count);
        EXPECT_LT(total, static_cast<std::size_t>(count));  // what was cut reads as zeros
    }
    std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    TEAnsiStringList l;
    bool cut = false;
    try {
        l.LoadFromFile(name, 0, [&](double) {
            if (!cut) std::filesystem::resize_file(name, 1000);
            cut = true;
            return false;
        });
        FAIL() << "a file cut while it was read loaded";
    } catch (const EQuorvantaError& e) {
        EXPECT_NE(std::string(e.what()).find("changed while it was read"), std::string::npos);
    }
    EXPECT_EQ(l.FCount, 0);
}

namespace {
// Resident pages of mapped files (RssFile of the process), in kB; -1 where unknown.
long MappedFilePagesKb() {
    std::ifstream in("/proc/self/status");
    std::string key;
    long kb = -1;
    while (in >> key) {
        if (key == "RssFile:") in >> kb;
        in.ignore(1 << 16, '\n');
    }
    return kb;
}
}  // namespace

// Lines given back to the file cache read the same bytes again (in the list and
// in a copy of it); the pages stop counting as the program's memory; a file cut
// after its pages were given back reads as zeros past the cut, never a crash.
// Lists read or narrowed in memory have nothing to give back.
TEST(EAnsiStringList, ReleasedLinesReadBackTheSameBytes) {
    std::string bytes;
    std::vector<std::size_t> ends;  // offset just past each line's break
    for (int i = 0; bytes.size() < 9000000; ++i) {
        bytes += "row " + std::to_string(i) + (i % 5 ? "\n" : "\r\n");
        ends.push_back(bytes.size());
    }
    const std::string name = WriteFile("released.txt", bytes);
    TEAnsiStringList mapped, read;
    mapped.LoadFromFile(name);
    read.LoadFromBytes(bytes);
    ASSERT_TRUE(mapped.HasReleasablePages());
    EXPECT_FALSE(read.HasReleasablePages());
    ASSERT_EQ(mapped.GetStringList(), read.GetStringList());

    const long before = MappedFilePagesKb();
    mapped.ReleaseLinesBefore(mapped.FCount / 2);
    mapped.ReleaseLinesBefore(mapped.FCount);
    if (before >= 0) { EXPECT_LT(MappedFilePagesKb(), before - 8000); }
    EXPECT_EQ(mapped.GetStringList(), read.GetStringList());
    const TEAnsiStringList copy(mapped);
    mapped.ReleaseLines(0, mapped.FCount - 1);  // a search passing them again
    EXPECT_EQ(copy.GetStringList(), read.GetStringList());

    mapped.ReleaseLines(0, mapped.FCount - 1);
    std::filesystem::resize_file(name, bytes.size() / 2);
    const std::size_t kept = bytes.size() / 2 / 4096 * 4096;  // whole pages before the cut
    for (int i = 0; i < mapped.FCount; ++i) {
        const std::string_view l = mapped.GetLine(i);
        if (ends[static_cast<std::size_t>(i)] <= kept) {
            ASSERT_EQ(l, read.GetLine(i)) << i;
        } else if (i > 0 && ends[static_cast<std::size_t>(i - 1)] >= bytes.size() / 2 + 4096) {
            ASSERT_EQ(l, std::string(l.size(), '\0')) << i;
        }
    }

    TEAnsiStringList narrowed;
    narrowed.LoadFromFile(WriteFile("released16.txt", Utf16(std::u16string(bytes.begin(), bytes.begin() + 5000000))));
    EXPECT_FALSE(narrowed.HasReleasablePages());
}

// Loaded lines are indexed in 32-bit entries while they can be: short, long
// (255 bytes and more) and huge lines read back whole, parts of the index that
// would span 16 MB fall back to 64-bit entries, and a loaded list that is
// changed afterwards behaves like a list of strings.
TEST(EAnsiStringList, CompactIndexGivesEveryLineWhole) {
    const std::string big(17000000, 'h');
    const std::vector<Lines> rows = {
        {"", "a", std::string(254, 'x'), std::string(255, 'y'), std::string(256, 'z'), std::string(70000, 'w'), "end"},
        {"before", big, "after", "more"},
        {big},
    };
    for (const Lines& lines : rows) {
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\n";
        TEAnsiStringList l;
        l.LoadFromBytes(bytes);
        ASSERT_EQ(l.GetStringList(), lines) << lines.size();
        Lines changed = lines;
        l.Insert(1, "inserted");
        changed.insert(changed.begin() + 1, "inserted");
        l.Delete(0);
        changed.erase(changed.begin());
        l.SetString(0, "set");
        changed[0] = "set";
        l.Add("added");
        changed.push_back("added");
        EXPECT_EQ(l.GetStringList(), changed) << lines.size();
    }
    std::string many;
    for (int i = 0; i < 20000; ++i) many += std::to_string(i) + (i % 7 ? "\n" : "\r\n");
    TEAnsiStringList l, copy;
    l.LoadFromBytes(many);
    copy = l;
    ASSERT_EQ(l.FCount, 20000);
    for (int i : {0, 4095, 4096, 4097, 19999}) EXPECT_EQ(copy.GetLine(i), std::to_string(i)) << i;
    l.SetCount(3);
    EXPECT_EQ(l.GetStringList(), (Lines{"0", "1", "2"}));
}

namespace {
// Where each line begins (from the first line's start) and its length.
using LineSpans = std::vector<std::pair<std::ptrdiff_t, std::size_t>>;

LineSpans Spans(const TEAnsiStringList& l) {
    LineSpans r;
    for (int i = 0; i < l.FCount; ++i) r.emplace_back(l.GetLine(i).data() - l.GetLine(0).data(), l.GetLine(i).size());
    return r;
}

// Buffers indexed in chunks of whole lines on several threads, however small.
class ChunkedIndex {
public:
    ChunkedIndex(std::size_t minChunk, int threads) : before_(qvlines::SetIndexSplit({0, minChunk, threads})) {}
    ~ChunkedIndex() { qvlines::SetIndexSplit(before_); }
    ChunkedIndex(const ChunkedIndex&) = delete;
    ChunkedIndex& operator=(const ChunkedIndex&) = delete;

private:
    qvlines::TIndexSplit before_;
};

// A Stop keeps the whole lines read before it. On one thread the file is read chunk by chunk
// and the third look at Stop comes long before the huge last line; on several threads Stop is
// looked at by time, so it may come in any phase, even after the end.
TEST(EAnsiStringList, StopKeepsTheCompletedLines) {
    std::string bytes;
    for (int i = 0; i < 300000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    bytes += std::string(20000000, 'z');  // one huge last line
    const std::string file = WriteFile("stop.txt", bytes);
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        ChunkedIndex split(1 << 20, threads);
        int calls = 0;
        TEAnsiStringList l;
        l.LoadFromFile(file, 0, [&calls](double) { return ++calls == 3; });
        if (threads == 1) {
            ASSERT_GT(l.FCount, 0);
            EXPECT_LT(l.FCount, 300001);
        }
        ASSERT_LE(l.FCount, 300001);
        for (int i = 0; i < std::min(l.FCount, 300000); ++i) ASSERT_EQ(l.GetLine(i), "line " + std::to_string(i));
        if (l.FCount == 300001) {
            EXPECT_EQ(l.GetLine(300000).size(), 20000000u);
        }
        EXPECT_EQ(l.FCapacity, l.FCount);
    }
}

LineSpans OnePassSpans(std::string_view bytes) {
    ChunkedIndex one(1, 1);
    TEAnsiStringList l;
    l.LoadFromBytes(bytes);
    return Spans(l);
}
}  // namespace

// Chunks on several threads give the index of one pass: every chunk count puts
// the chunk borders on and beside line ends, CR LF pairs, empty lines, long
// lines, the last line without LF and the parts of 4,096 lines.
TEST(EAnsiStringList, ChunkedIndexEqualsOnePass) {
    std::string parts;
    for (int i = 0; i < 9000; ++i) parts += std::string(static_cast<std::size_t>(i % 7), 'p') + (i % 3 ? "\n" : "\r\n");
    const std::string rows[] = {
        "a\r\nb\nc",
        "\n\n\r\n\n",
        "x\r\r\ny\rz\n\r",
        "ab\n" + std::string(300, 'L') + "\r\n\n" + std::string(255, 'M') + "\ntail",
        "\xEF\xBB\xBF" "bom\r\nline\n",
        std::string("no break at all"),
        parts,
        parts + std::string(1000, 'q'),
    };
    for (const std::string& bytes : rows) {
        const LineSpans want = OnePassSpans(bytes);
        const std::size_t most = std::min<std::size_t>(bytes.size(), 40);
        for (std::size_t chunks = 2; chunks <= most; ++chunks) {
            ChunkedIndex split(1, static_cast<int>(chunks));
            TEAnsiStringList l;
            l.LoadFromBytes(bytes);
            ASSERT_EQ(Spans(l), want) << bytes.substr(0, 20) << " in " << chunks << " chunks";
            ASSERT_EQ(l.GetStringList(), [&] {
                ChunkedIndex one(1, 1);
                TEAnsiStringList o;
                o.LoadFromBytes(bytes);
                return o.GetStringList();
            }()) << chunks;
        }
    }
    // A part of 4,096 lines spanning 16 MB takes the wide index, as in one pass.
    const std::string wide = "before\n" + std::string(17000000, 'h') + "\nafter\r\nmore";
    ChunkedIndex split(1 << 20, 4);
    TEAnsiStringList l;
    l.LoadFromBytes(wide);
    EXPECT_EQ(Spans(l), OnePassSpans(wide));
    EXPECT_EQ(l.GetLine(2), "after");
}

// A real output and a mapped big file: the same lines in chunks as in one pass;
// a Stop keeps only whole lines from the start.
TEST(EAnsiStringList, ChunkedIndexOfFiles) {
    const char* rel = "gaussian/custodian__linear_bend.out";
    QV_REQUIRE_TESTDATA(rel);
    const std::string real = qvtest::TestDataFile(rel).string();
    std::string bytes;
    for (int i = 0; bytes.size() < 24000000; ++i) bytes += " row " + std::to_string(i) + (i % 5 ? "\n" : "\r\n");
    bytes += "last";
    const std::string big = WriteFile("chunked.txt", bytes);
    for (const std::string& name : {real, big}) {
        TEAnsiStringList one, chunked;
        {
            ChunkedIndex split(1, 1);
            one.LoadFromFile(name);
        }
        ChunkedIndex split(64 << 10, 7);
        chunked.LoadFromFile(name);
        ASSERT_GT(one.FCount, 1000) << name;
        EXPECT_EQ(Spans(chunked), Spans(one)) << name;
        EXPECT_EQ(chunked.GetStringList(), one.GetStringList()) << name;
        int all = 0;
        TEAnsiStringList().LoadFromFile(name, 0, [&all](double) { return ++all < 0; });
        for (int stopAt = std::max(1, all - 4); stopAt <= all; ++stopAt) {
            int calls = 0;
            TEAnsiStringList stopped;
            stopped.LoadFromFile(name, 0, [&](double) { return ++calls == stopAt; });
            ASSERT_LE(stopped.FCount, one.FCount) << stopAt;
            for (int i = 0; i < stopped.FCount; ++i)
                ASSERT_EQ(stopped.GetLine(i), one.GetLine(i)) << "line " << i << " stopped at " << stopAt;
        }
    }
}
