/*
 * Pins down the byte layout that the stream classes write and the way they react to damaged data.
 * Fields are written to a memory stream, compared with bytes in hex or read back after the
 * position is reset to 0, and the same field methods are then run over files. Fields carry no
 * tags, so reads must come in the order of the writes. Further tests cut the data at each length
 * or fill it with pseudo-random bytes, where a read must either give a value or raise
 * EQuorvantaError.
 */
#include "foundation/streams.h"
#include "foundation/simple_helpers.h"

#include "test_data.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

std::string StreamBytesHex(const std::vector<std::uint8_t>& bytes) {
    std::string s;
    // Room for a blank, two hex digits and the closing zero; the blank is left out before the
    // first byte so that the text matches the tables exactly.
    char buf[4];
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        std::snprintf(buf, sizeof buf, k ? " %02X" : "%02X", bytes[k]);
        s += buf;
    }
    return s;
}

std::vector<std::uint8_t> StreamBytesFromHex(const std::string& hex) {
    std::vector<std::uint8_t> out;
    // Blanks are skipped one at a time, and anything else is taken as a pair of digits, so each
    // byte must be written with both. An empty text gives no bytes, which stands for an empty
    // stream.
    for (std::size_t k = 0; k < hex.size();) {
        if (hex[k] == ' ') { ++k; continue; }
        out.push_back(std::uint8_t(std::stoi(hex.substr(k, 2), nullptr, 16)));
        k += 2;
    }
    return out;
}

// One row of the layout table: the write call to run on a fresh stream, and the complete contents
// expected afterwards.
struct StreamEncodingCase {
    const char* name;
    std::function<void(TStream&)> write;
    const char* bytes;
};

}  // namespace

TEST(MyStreams, FieldEncodingsKeepTheByteLayout) {
    TFontData font;
    font.Name = "Arial";
    // Numbers are stored with the low byte first. A string is a 32-bit count of UTF-16 units
    // followed by two bytes for each unit, so a character beyond the BMP counts as 2. A list is a
    // 32-bit count followed by its strings. A pen takes 14 bytes: colour 4, mode 1, style 1 and
    // width 8, the width with its sign extended. Files already written depend on this layout, so a
    // changed expectation means they no longer read back.
    const StreamEncodingCase cases[] = {
        {"Integer 1", [](TStream& s) { s.hfWriteInteger(1); }, "01 00 00 00"},
        {"Integer -2", [](TStream& s) { s.hfWriteInteger(-2); }, "FE FF FF FF"},
        {"LongWord max", [](TStream& s) { s.hfWriteLongword(0xFFFFFFFFu); }, "FF FF FF FF"},
        {"Int64 -2", [](TStream& s) { s.hfWriteInt64(-2); }, "FE FF FF FF FF FF FF FF"},
        {"true", [](TStream& s) { s.hfWriteBoolean(true); }, "01"},
        {"false", [](TStream& s) { s.hfWriteBoolean(false); }, "00"},
        {"Double 1.0", [](TStream& s) { s.hfWriteDouble(1.0); }, "00 00 00 00 00 00 F0 3F"},
        {"Double -0.5", [](TStream& s) { s.hfWriteDouble(-0.5); }, "00 00 00 00 00 00 E0 BF"},
        {"colour", [](TStream& s) { s.hfWriteColor(0x00FF8040); }, "40 80 FF 00"},
        {"empty string", [](TStream& s) { s.hfWriteString(""); }, "00 00 00 00"},
        {"abc", [](TStream& s) { s.hfWriteString("abc"); }, "03 00 00 00 61 00 62 00 63 00"},
        {"e acute", [](TStream& s) { s.hfWriteString("\xC3\xA9"); }, "01 00 00 00 E9 00"},
        {"euro", [](TStream& s) { s.hfWriteString("\xE2\x82\xAC"); }, "01 00 00 00 AC 20"},
        {"beyond the BMP", [](TStream& s) { s.hfWriteString("\xF0\x9F\x98\x80"); },
         "02 00 00 00 3D D8 00 DE"},
        {"invalid UTF-8 byte as Latin-1", [](TStream& s) { s.hfWriteString("a\xE9"); },
         "02 00 00 00 61 00 E9 00"},
        {"empty list", [](TStream& s) { s.hfWriteStrings({}); }, "00 00 00 00"},
        {"list of one empty string", [](TStream& s) { s.hfWriteStrings({""}); },
         "01 00 00 00 00 00 00 00"},
        {"list", [](TStream& s) { s.hfWriteStrings({"a", "bc"}); },
         "02 00 00 00 01 00 00 00 61 00 02 00 00 00 62 00 63 00"},
        {"black solid pen", [](TStream& s) { s.hfWritePen(TPenData{}); },
         "00 00 00 00 04 00 01 00 00 00 00 00 00 00"},
        {"pen", [](TStream& s) { s.hfWritePen({0x0000FF, pmXor, psDot, -3}); },
         "FF 00 00 00 0E 02 FD FF FF FF FF FF FF FF"},
        {"ANSI lists are not stored",
         [](TStream& s) {
             std::vector<std::string> lines{"x"};
             s.hfWriteAnsiStrings(lines);
             // The integer after the list shows that the list leaves no bytes at all, not even a
             // count.
             s.hfWriteInteger(7);
         },
         "07 00 00 00"},
    };
    for (const auto& c : cases) {
        TMemoryStream s;
        c.write(s);
        EXPECT_EQ(StreamBytesHex(s.Bytes()), c.bytes) << c.name;
    }
}

TEST(MyStreams, FontFieldsInOrder) {
    TFontData font;
    font.PixelsPerInch = 96;
    font.Charset = 0xCC;
    font.Color = 0x000080;
    // Height and size must agree here, because reading works the height out from the size: 12 * 96
    // / 72 = 16. With another height the comparison of the whole font below would fail.
    font.Height = -16;
    font.Name = "Arial";
    font.Pitch = fpFixed;
    font.Size = 12;
    font.Style = fsBold | fsUnderline;
    TMemoryStream s;
    s.hfWriteFont(font);
    // The fixed 35 bytes are resolution 8, character set 1, colour 4, height 8, name count 4,
    // pitch 1, size 8 and style 1. The five letters of the name add two bytes each.
    EXPECT_EQ(s.Bytes().size(), 45u);  // 35 + 2 * 5
    EXPECT_EQ(StreamBytesHex(s.Bytes()),
              "60 00 00 00 00 00 00 00 CC 80 00 00 00 F0 FF FF FF FF FF FF FF "
              "05 00 00 00 41 00 72 00 69 00 61 00 6C 00 02 0C 00 00 00 00 00 00 00 05");
    s.SetPosition(0);
    TFontData back;
    s.hfReadFont(back);
    EXPECT_EQ(back, font);
    EXPECT_EQ(s.BytesLeft(), 0);
}

TEST(MyStreams, FontSizeWinsOverHeight) {
    TFontData font;
    font.PixelsPerInch = 96;
    // A height that contradicts the size on purpose: 10 * 96 / 72 is 13.33, so the reader must
    // return -13 and drop the stored -100.
    font.Height = -100;
    font.Size = 10;
    TMemoryStream s;
    s.hfWriteFont(font);
    s.SetPosition(0);
    TFontData back;
    s.hfReadFont(back);
    EXPECT_EQ(back.Size, 10);
    EXPECT_EQ(back.Height, -13);  // 10 pt at 96 dpi
}

TEST(MyStreams, ValuesReadBackAsWritten) {
    TMemoryStream s;
    s.hfWriteInteger(-123456);
    s.hfWriteLongword(4000000000u);
    s.hfWriteInt64(-9000000000LL);
    s.hfWriteBoolean(true);
    s.hfWriteDouble(3.141592653589793);
    // The top bit is set, so the colour must come back unchanged even where it is handled as a
    // signed number.
    s.hfWriteColor(TColor(0xFF000008u));
    // The literal is split after \x9F because a hex escape takes in all hex digits that follow,
    // and the e would become part of it.
    s.hfWriteString("Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80");
    s.hfWriteStrings({"one", "", "th\xE2\x82\xAC" "ee"});
    s.hfWritePen({0x123456, pmNotXor, psAlternate, 7});
    s.SetPosition(0);
    EXPECT_EQ(s.hfReadInteger(), -123456);
    EXPECT_EQ(s.hfReadLongWord(), 4000000000u);
    EXPECT_EQ(s.hfReadInt64(), -9000000000LL);
    EXPECT_TRUE(s.hfReadBoolean());
    EXPECT_EQ(s.hfReadDouble(), 3.141592653589793);
    EXPECT_EQ(s.hfReadColor(), TColor(0xFF000008u));
    EXPECT_EQ(s.hfReadString(), "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80");
    // The old entry must be gone after the read: the list is replaced, not extended.
    std::vector<std::string> list{"old"};
    s.hfReadStrings(list);
    EXPECT_THAT(list, testing::ElementsAre("one", "", "th\xE2\x82\xAC" "ee"));
    TPenData pen;
    s.hfReadPen(pen);
    EXPECT_EQ(pen, (TPenData{0x123456, pmNotXor, psAlternate, 7}));
    // Nothing is left over, so the reads together took exactly as many bytes as the writes
    // produced.
    EXPECT_EQ(s.BytesLeft(), 0);
}

TEST(MyStreams, LenientReadingOfSmallFields) {
    // Any byte other than zero reads as true, not just the 1 that the writer stores.
    TMemoryStream b(StreamBytesFromHex("02"));
    EXPECT_TRUE(b.hfReadBoolean());

    // A negative string count reads as the empty string and consumes only the count.
    TMemoryStream s(StreamBytesFromHex("FF FF FF FF 61 00"));
    EXPECT_EQ(s.hfReadString(), "");
    EXPECT_EQ(s.Position(), 4);

    // A negative list count gives an empty list.
    TMemoryStream l(StreamBytesFromHex("FE FF FF FF"));
    std::vector<std::string> list{"x"};
    l.hfReadStrings(list);
    EXPECT_TRUE(list.empty());

    // 32-bit font and pen numbers keep the low half of their 64-bit field.
    TMemoryStream p(StreamBytesFromHex("00 00 00 00 04 00 05 00 00 00 01 00 00 00"));
    TPenData pen;
    p.hfReadPen(pen);
    // The width field holds 0x100000005, whose low 32 bits are 5.
    EXPECT_EQ(pen.Width, 5);

    // An unpaired surrogate becomes U+FFFD.
    TMemoryStream u(StreamBytesFromHex("02 00 00 00 3D D8 41 00"));
    // The high surrogate D83D is followed by an ordinary A. Just the surrogate is replaced; the A
    // must not be swallowed as its partner.
    EXPECT_EQ(u.hfReadString(), "\xEF\xBF\xBD" "A");
}

TEST(MyStreams, CorruptOrTruncatedDataRaisesClearErrors) {
    // One damaged input, the read that must fail on it, and a part of the message that tells what
    // was being read.
    struct Case {
        const char* name;
        const char* bytes;
        std::function<void(TStream&)> read;
        const char* message;
    };
    // Counts far beyond the data must be turned down with the stream's own error; a failed
    // allocation would throw another type and miss the catch below. In the font row the byte 07
    // after the empty name is the pitch, and in the pen row 10 is mode 16. The cut pen has two
    // bytes left for its width of eight, so the error names an Int64.
    const Case cases[] = {
        {"Integer cut short", "01 02", [](TStream& s) { s.hfReadInteger(); }, "an Integer"},
        {"Double cut short", "00 00 00", [](TStream& s) { s.hfReadDouble(); }, "a Double"},
        {"Boolean at the end", "", [](TStream& s) { s.hfReadBoolean(); }, "a Boolean"},
        {"Int64 cut short", "01", [](TStream& s) { s.hfReadInt64(); }, "an Int64"},
        {"string longer than the data", "05 00 00 00 61 00 62 00",
         [](TStream& s) { s.hfReadString(); }, "5 string characters"},
        {"huge string count", "FF FF FF 7F 61 00", [](TStream& s) { s.hfReadString(); },
         "2147483647 string characters"},
        {"huge list count", "00 00 00 10 00 00 00 00",
         [](TStream& s) { std::vector<std::string> l; s.hfReadStrings(l); }, "268435456 strings"},
        {"list with a cut string", "02 00 00 00 00 00 00 00 03 00 00 00 61 00",
         [](TStream& s) { std::vector<std::string> l; s.hfReadStrings(l); }, "string characters"},
        {"font pitch out of range",
         "60 00 00 00 00 00 00 00 01 00 00 00 00 F5 FF FF FF FF FF FF FF 00 00 00 00 07 "
         "08 00 00 00 00 00 00 00 00",
         [](TStream& s) { TFontData f; s.hfReadFont(f); }, "font pitch 7"},
        {"pen mode out of range", "00 00 00 00 10 00 01 00 00 00 00 00 00 00",
         [](TStream& s) { TPenData p; s.hfReadPen(p); }, "pen mode 16"},
        {"pen cut short", "00 00 00 00 04 00 01 00",
         [](TStream& s) { TPenData p; s.hfReadPen(p); }, "an Int64"},
    };
    for (const auto& c : cases) {
        TMemoryStream s(StreamBytesFromHex(c.bytes));
        // Caught by hand instead of with EXPECT_THROW, because the text matters too: it must name
        // both the field and the stream.
        try {
            c.read(s);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EQuorvantaError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.message)) << c.name;
            EXPECT_THAT(e.what(), testing::HasSubstr("memory stream")) << c.name;
        }
    }
}

TEST(MyStreams, ReadWLnSplitsUtf16Lines) {
    // Lays the text out as two bytes per unit, low byte first and without a byte order mark.
    auto utf16 = [](const std::u16string& text) {
        std::vector<std::uint8_t> b;
        for (char16_t c : text) { b.push_back(std::uint8_t(c)); b.push_back(std::uint8_t(c >> 8)); }
        return b;
    };
    TMemoryStream s(utf16(u"ab\r\ncd"));
    EXPECT_EQ(s.hfReadWLn(60), "ab");
    // The read was allowed a block longer than the whole text, yet the position ends just behind
    // the line break: four units of two bytes. Without that step back the next call would miss its
    // line.
    EXPECT_EQ(s.Position(), 8);  // at the c
    EXPECT_EQ(s.hfReadWLn(60), "cd");
    // At the end of the data the result is an empty line, not an error, so callers need BytesLeft
    // to tell the end from an empty result.
    EXPECT_EQ(s.hfReadWLn(60), "");

    // Blank lines within the block are passed over; a block shorter than the line is continued.
    TMemoryStream t(utf16(u"first\n\n\r\n\x01second line\xE9\r\nz"));
    EXPECT_EQ(t.hfReadWLn(60), "first");
    // The line is longer than the block of 4 and must still come back whole. The control character
    // 01 in front of it is dropped, and E9 returns as two bytes of UTF-8.
    EXPECT_EQ(t.hfReadWLn(4), "second line\xC3\xA9");
    EXPECT_EQ(t.hfReadWLn(4), "z");

    // A file ending with its line break, or a zero block length, still ends.
    TMemoryStream u(utf16(u"x\r\n"));
    int lines = 0;
    // The limit of 10 stops the loop should a call make no progress, so a mistake shows as a
    // failed check and not as a hang.
    while (u.BytesLeft() > 0 && lines < 10) { u.hfReadWLn(0); ++lines; }
    EXPECT_LE(lines, 3);
    EXPECT_EQ(u.BytesLeft(), 0);
}

// Gives the file tests a directory and a way to create input files. Write hands back the path, so
// it can stand directly in a stream's constructor.
class QuickFileStreamTest : public testing::Test {
protected:
    std::filesystem::path dir = qvtest::TempDir("quickfilestream");
    std::string Write(const std::string& name, const std::string& bytes) {
        const auto p = (dir / name).string();
        // The temporary stream is destroyed at the end of this statement, so the bytes are on disk
        // before the path is returned and opened again.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
};

TEST_F(QuickFileStreamTest, WritesByteByByteAcrossBlocks) {
    const auto p = (dir / "out.bin").string();
    // Long enough to go past 65536 bytes. The values k * 7 run through all 256 bytes before they
    // repeat, so a block that is lost or shifted by a few bytes shows up.
    const int n = 70000;
    {
        // The inner scope closes the writer before the reader opens the same file.
        TQuickFileStream w(p, fmCreate);
        for (int k = 0; k < n; ++k) w.WriteByte(std::uint8_t(k * 7));
        w.FinishWrite();
    }
    TQuickFileStream r(p, fmOpenRead);
    EXPECT_EQ(r.Size(), n);
    bool same = true;
    // One flag replaces 70000 separate checks. After the first difference && stops calling
    // ReadByte, so the end-of-file checks below make sense only if the bytes agree.
    for (int k = 0; k < n; ++k) same = same && r.ReadByte() == std::uint8_t(k * 7);
    EXPECT_TRUE(same);
    std::uint8_t b;
    EXPECT_FALSE(r.TryReadByte(b));
    EXPECT_FALSE(r.TryReadByte(b));  // stays at the end
    // At the end ReadByte raises an error where TryReadByte returns false.
    EXPECT_THROW(r.ReadByte(), EQuorvantaError);
}

TEST_F(QuickFileStreamTest, DestroyingKeepsTheLastPartialBlock) {
    const auto p = (dir / "partial.bin").string();
    {
        TQuickFileStream w(p, fmCreate);
        // FinishWrite is left out on purpose: the destructor has to write the three bytes still in
        // the buffer.
        for (std::uint8_t c : {1, 2, 3}) w.WriteByte(c);
    }
    TQuickFileStream r(p, fmOpenRead);
    EXPECT_EQ(r.Size(), 3);
}

TEST_F(QuickFileStreamTest, ReadByteCycStartsAgain) {
    TQuickFileStream r(Write("three.bin", "\x01\x02\x03"), fmOpenRead);
    std::vector<int> got;
    // Seven reads of a three-byte file go back to the start twice.
    for (int k = 0; k < 7; ++k) got.push_back(r.ReadByteCyc());
    EXPECT_THAT(got, testing::ElementsAre(1, 2, 3, 1, 2, 3, 1));
    TQuickFileStream e(Write("empty.bin", ""), fmOpenRead);
    // An empty file has no byte to start again with, so the read must raise an error and not go
    // round for ever.
    EXPECT_THROW(e.ReadByteCyc(), EQuorvantaError);
}

TEST_F(QuickFileStreamTest, OtherStreamEqual) {
    {
        TQuickFileStream a(Write("e1", ""), fmOpenRead), b(Write("e2", ""), fmOpenRead);
        EXPECT_TRUE(a.OtherStreamEqual(b));
    }
    {
        // One file is the beginning of the other, so a comparison that stopped at the shorter end
        // would wrongly call them equal.
        TQuickFileStream a(Write("a", "hello"), fmOpenRead), b(Write("b", "hello!"), fmOpenRead);
        EXPECT_FALSE(a.OtherStreamEqual(b));
    }
    {
        // The files have equal lengths and differ in the last byte alone, so the comparison must
        // run to the end.
        TQuickFileStream a(Write("c", "hello"), fmOpenRead), b(Write("d", "hellO"), fmOpenRead);
        EXPECT_FALSE(a.OtherStreamEqual(b));
    }
    {
        TQuickFileStream a(Write("f", "same"), fmOpenRead), b(Write("g", "same"), fmOpenRead);
        EXPECT_TRUE(a.OtherStreamEqual(b));
    }
}

TEST_F(QuickFileStreamTest, FileStreamsRoundTripAndReportOpenErrors) {
    const auto p = (dir / "fields.bin").string();
    {
        TMyFileStream w(p, fmCreate);
        w.hfWriteInteger(816);
        w.hfWriteString("bonds");
    }
    {
        TMyFileStream r(p, fmOpenRead);
        EXPECT_EQ(r.hfReadInteger(), 816);
        EXPECT_EQ(r.hfReadString(), "bonds");
        try {
            // Both fields have been read and the file is used up; the error must name the file so
            // that a user can tell which one is damaged.
            r.hfReadInteger();
            ADD_FAILURE() << "no error at the end of the file";
        } catch (const EQuorvantaError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr("fields.bin"));
        }
    }
    try {
        TMyFileStream r((dir / "missing.bin").string(), fmOpenRead);
        ADD_FAILURE() << "opened a missing file";
    } catch (const EQuorvantaError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("Cannot open file"));
    }
    // Creating a file does not create the directories above it.
    EXPECT_THROW(TMyFileStream((dir / "no/such/dir/x.bin").string(), fmCreate), EQuorvantaError);
}

TEST_F(QuickFileStreamTest, FileReadIntoMemoryReadsAndFailsAsTheFileStream) {
    std::string fields;
    {
        TMemoryStream w;
        w.hfWriteInteger(816);
        w.hfWriteString(std::string(5000, 'q')); // longer than one read block
        // The bytes are copied out because the stream that owns them ends with this block.
        fields.assign(w.Bytes().begin(), w.Bytes().end());
    }
    const auto p = Write("fields.bin", fields);
    TMemoryStream m = ReadFileIntoMemoryStream(p);
    EXPECT_EQ(m.Size(), std::int64_t(fields.size()));
    // The memory stream takes over the name a file stream would have. Error messages contain that
    // name, so callers can switch between the two without a visible change.
    EXPECT_EQ(m.Name(), TFileStream(p, fmOpenRead).Name());
    EXPECT_EQ(m.hfReadInteger(), 816);
    EXPECT_EQ(m.hfReadString(), std::string(5000, 'q'));

    // Errors at the end of the data, and of opening, say what the file stream's say.
    auto error = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const EQuorvantaError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(error([&] { m.hfReadInteger(); }), error([&] {
                  TFileStream f(p, fmOpenRead);
                  f.SetPosition(f.Size());
                  f.hfReadInteger();
              }));
    EXPECT_THAT(error([&] { m.hfReadInteger(); }), testing::HasSubstr("fields.bin"));
    // Two ways for opening to fail: a path that does not exist and one that is a directory.
    for (const auto& bad : {(dir / "missing.bin").string(), dir.string()})
        EXPECT_EQ(error([&] { ReadFileIntoMemoryStream(bad); }), error([&] { TFileStream f(bad, fmOpenRead); }))
            << bad;
    EXPECT_EQ(ReadFileIntoMemoryStream(Write("empty.bin", "")).Size(), 0);
}

namespace {

// Reads back the fields that StreamWriteAllFields writes.
void StreamReadAllFields(TStream& s) {
    // The order must follow the writer field by field. The values are dropped, since the callers
    // look at whether a read fails and where the stream stands.
    s.hfReadInteger();
    s.hfReadString();
    std::vector<std::string> list;
    s.hfReadStrings(list);
    TFontData font;
    s.hfReadFont(font);
    TPenData pen;
    s.hfReadPen(pen);
    s.hfReadDouble();
    s.hfReadBoolean();
}

// Covers an empty string inside a list and a letter of two UTF-8 bytes, besides fixed-size fields.
// The last field is a single byte, so a cut by one byte hits exactly that field.
void StreamWriteAllFields(TStream& s) {
    s.hfWriteInteger(816);
    s.hfWriteString("na\xC3\xAFve");
    s.hfWriteStrings({"x", "", "yz"});
    s.hfWriteFont(TFontData{});
    s.hfWritePen(TPenData{});
    s.hfWriteDouble(2.5);
    s.hfWriteBoolean(true);
}

}  // namespace

TEST(MyStreams, EveryTruncationOfAFileIsReported) {
    TMemoryStream full;
    StreamWriteAllFields(full);
    const std::vector<std::uint8_t>& bytes = full.Bytes();
    // Runs from nothing up to one byte short of the full length. Each cut must raise an error,
    // which means that no field may accept missing bytes as zeros; the full data is read
    // afterwards as the counter-check.
    for (std::size_t len = 0; len < bytes.size(); ++len) {
        TMemoryStream cut(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(len)));
        EXPECT_THROW(StreamReadAllFields(cut), EQuorvantaError) << "cut at " << len;
    }
    full.SetPosition(0);
    EXPECT_NO_THROW(StreamReadAllFields(full));
    EXPECT_EQ(full.BytesLeft(), 0);
}

TEST(MyStreams, RandomBytesGiveValuesOrErrors) {
    // A fixed start value makes each run see the same bytes. The top 8 bits are used because the
    // low bits of such a generator repeat after short periods.
    std::uint32_t state = 12345;
    auto next = [&] { state = state * 1664525u + 1013904223u; return std::uint8_t(state >> 24); };
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> bytes(std::size_t(next() % 64));
        for (auto& b : bytes) b = next();
        // Small counts now and then, so that reads get past the first field.
        if (bytes.size() >= 4 && round % 2 == 0) { bytes[1] = bytes[2] = bytes[3] = 0; bytes[0] %= 8; }
        TMemoryStream s(bytes);
        try {
            // Random data may well be refused, but only with EQuorvantaError; another exception
            // leaves the test body and fails it.
            StreamReadAllFields(s);
        } catch (const EQuorvantaError&) {
        }
        EXPECT_LE(s.Position(), std::int64_t(bytes.size()));
        TMemoryStream w(bytes);
        int lines = 0;
        // A UTF-16 unit needs two bytes, so an odd last byte ends the loop. At most 63 bytes hold
        // 31 units, so 100 calls are reached only when calls stop moving forward.
        while (w.BytesLeft() > 1 && lines < 100) { w.hfReadWLn(int(next() % 8)); ++lines; }
        EXPECT_LT(lines, 100);
    }
}
