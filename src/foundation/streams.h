#pragma once
// Byte streams and the field encodings of the program's binary files.
//
// Every field is little-endian with no padding, tags or framing:
//   Integer, LongWord 4 bytes; Int64 8; Boolean 1 (0 false, anything else true on reading);
//   Double 8 (IEEE binary64); colour 4 (signed 0x00BBGGRR or a system-colour code);
//   string: Integer n (UTF-16 code units) then n code units UTF-16LE;
//   string list: Integer m then m strings; font and pen: fixed field sequences.
// Texts are UTF-8 in memory and converted at the stream.
//
// Reads never go past the end of the data: a field cut short, or a count or string
// length that cannot fit in the bytes left, raises EQuorvantaError naming what was expected.
#include "foundation/graphics_records.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Open modes of file streams.
constexpr std::uint16_t fmOpenRead = 0x0000;
constexpr std::uint16_t fmOpenWrite = 0x0001;
constexpr std::uint16_t fmOpenReadWrite = 0x0002;
constexpr std::uint16_t fmCreate = 0xFF00;  // create anew (truncate), read and write

class TStream {
public:
    virtual ~TStream() = default;

    // Raw transfer at the current position; the number of bytes moved is returned
    // (fewer than asked at the end of the data or when the target refuses).
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
    virtual std::int64_t Position() const = 0;
    virtual void SetPosition(std::int64_t pos) = 0;
    virtual std::int64_t Size() const = 0;
    // Name used in error messages (a file name, or a description).
    virtual std::string Name() const { return "stream"; }

    std::int64_t BytesLeft() const;

    // Exactly count bytes, or EQuorvantaError naming `what` (e.g. "an Integer").
    void ReadBuffer(void* buffer, std::size_t count, const char* what);
    // Exactly count bytes, or EQuorvantaError.
    void WriteBuffer(const void* buffer, std::size_t count);
    // Raises EQuorvantaError unless count items of itemBytes each fit in the bytes left
    // (a negative count is refused too). For readers of counted blocks.
    void CheckCountFits(std::int64_t count, std::int64_t itemBytes, const char* what) const;

    // Field encodings (the program's stream helper operations).
    void hfWriteInteger(std::int32_t value);
    void hfWriteLongword(std::uint32_t value);
    void hfWriteInt64(std::int64_t value);
    void hfWriteBoolean(bool value);
    void hfWriteDouble(double value);
    void hfWriteColor(TColor value);
    void hfWriteString(std::string_view str);
    void hfWriteStrings(const std::vector<std::string>& list);
    void hfWriteFont(const TFontData& font);
    void hfWritePen(const TPenData& pen);

    std::int32_t hfReadInteger();
    std::uint32_t hfReadLongWord();
    std::int64_t hfReadInt64();
    bool hfReadBoolean();
    double hfReadDouble();
    TColor hfReadColor();
    // A count of 0 or below gives the empty string (only the count is consumed).
    std::string hfReadString();
    // The list is cleared and receives the strings read.
    void hfReadStrings(std::vector<std::string>& list);
    void hfReadFont(TFontData& font);
    void hfReadPen(TPenData& pen);

    // 8-bit line lists are not stored: nothing is written or read.
    template <class TList> void hfWriteAnsiStrings(const TList&) {}
    template <class TList> void hfReadAnsiStrings(TList&) {}

    // One line of UTF-16LE text of at most maxlinelen (1 .. 2000) code units per block;
    // the stream is left at the first printable character after the line break.
    std::string hfReadWLn(int maxlinelen);

protected:
    [[noreturn]] void RaiseCorrupt(const std::string& what) const;
};

// The stream helper operations are members of TStream.
using TMyStreamHelper = TStream;

// A growable block of bytes in memory.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> bytes) : FData(std::move(bytes)) {}
    explicit TMemoryStream(std::string_view bytes) : FData(bytes.begin(), bytes.end()) {}
    // The bytes, called `name` in error messages (e.g. "the bond table file").
    TMemoryStream(std::string_view bytes, std::string name) : FData(bytes.begin(), bytes.end()), FName(std::move(name)) {}
    TMemoryStream(std::vector<std::uint8_t> bytes, std::string name) : FData(std::move(bytes)), FName(std::move(name)) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Position() const override { return FPosition; }
    void SetPosition(std::int64_t pos) override { FPosition = pos < 0 ? 0 : pos; }
    std::int64_t Size() const override { return std::int64_t(FData.size()); }
    std::string Name() const override { return FName; }

    const std::vector<std::uint8_t>& Bytes() const { return FData; }
    void Clear() { FData.clear(); FPosition = 0; }

private:
    std::vector<std::uint8_t> FData;
    std::int64_t FPosition = 0;
    std::string FName = "memory stream";
};

// A file opened with one of the fm... modes; failing to open or create raises EQuorvantaError.
class TFileStream : public TStream {
public:
    TFileStream(const std::string& fileName, std::uint16_t mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Position() const override;
    void SetPosition(std::int64_t pos) override;
    std::int64_t Size() const override;
    std::string Name() const override { return "file \"" + FFileName + "\""; }
    const std::string& FileName() const { return FFileName; }

private:
    std::string FFileName;
    int FHandle = -1;
};

// The whole file read at once into a memory stream named as its file stream is, for reading
// many small fields without a system call each; opening fails as TFileStream's does.
TMemoryStream ReadFileIntoMemoryStream(const std::string& fileName);

// The file stream through which the program opens and creates its binary files.
class TMyFileStream : public TFileStream {
public:
    using TFileStream::TFileStream;
};

// A file stream with a 64 KB buffer for byte-by-byte reading or writing (one or the other).
// Pending window messages are processed once per 64 KB block.
class TQuickFileStream : public TFileStream {
public:
    static constexpr int BufferSize = 65536;

    TQuickFileStream(const std::string& fileName, std::uint16_t mode);
    // Bytes still buffered by WriteByte are written.
    ~TQuickFileStream() override;

    void ClearBuffer();
    bool TryReadByte(std::uint8_t& res);
    // Raises EQuorvantaError at the end of the file.
    std::uint8_t ReadByte();
    // At the end of the file starts again at position 0 (raises for an empty file).
    std::uint8_t ReadByteCyc();
    void WriteByte(std::uint8_t val);
    void FinishWrite();
    // True when the rest of this file and the rest of otherstream hold the same bytes.
    bool OtherStreamEqual(TQuickFileStream& otherstream);

    std::vector<std::uint8_t> FBuffer;
    int FCurBufferPos = -1;
    int FCurBufferLen = 0;

private:
    bool FWriting = false;
};

namespace mystreams {
// UTF-8 to UTF-16 code units; a byte that does not start a valid sequence is taken as Latin-1.
std::u16string Utf8ToUtf16(std::string_view text);
// UTF-16 code units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
}  // namespace mystreams
