/*
 * Moves typed fields in and out of byte streams held in memory or behind a POSIX file descriptor.
 * The field methods turn values into bytes and pass them to ReadBuffer or WriteBuffer, which call
 * the virtual Read or Write and raise EQuorvantaError on a short transfer. Nothing in the data
 * marks a field's type, so fields must be read in the order they were written. TQuickFileStream
 * adds one buffer, shared by byte reading and byte writing, so its file offset runs ahead of the
 * bytes handed out and behind the bytes accepted. Reposition it together with ClearBuffer, and end
 * writing with FinishWrite.
 */
#include "foundation/streams.h"

#include "foundation/simple_helpers.h"
#include "platform/event_pump.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mystreams {

// Decodes one sequence per pass and falls back to a single byte when the sequence is bad, so no
// input is refused. The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9, one unit.
std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // The units never outnumber the bytes: one byte gives at most one unit, and four bytes give a
    // surrogate pair.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        char32_t cp = c;
        std::size_t len = 1;
        if (c >= 0x80) {
            std::size_t need = 0;
            // The smallest code point that needs this many bytes; a lower result is an overlong
            // form, such as C0 80 for zero.
            char32_t minimum = 0;
            if ((c & 0xE0) == 0xC0) { need = 1; cp = c & 0x1F; minimum = 0x80; }
            else if ((c & 0xF0) == 0xE0) { need = 2; cp = c & 0x0F; minimum = 0x800; }
            else if ((c & 0xF8) == 0xF0) { need = 3; cp = c & 0x07; minimum = 0x10000; }
            // A sequence cut off by the end of the text is invalid, which also keeps the
            // continuation bytes read below inside the text.
            bool valid = need > 0 && i + need < n;
            for (std::size_t k = 1; valid && k <= need; ++k) {
                if (i + k >= n || (s[i + k] & 0xC0) != 0x80) valid = false;
                else cp = (cp << 6) | (s[i + k] & 0x3F);
            }
            // Besides overlong forms, this refuses values above the Unicode range and surrogates,
            // which would otherwise enter the output as unpaired units.
            if (valid && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
            // On failure cp is reset, because the loop may already have shifted bits into it, and
            // len stays 1 so the next byte is examined on its own.
            if (valid) len = need + 1;
            else cp = c;  // Latin-1
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here; its upper ten bits 0x3D give D83D and its lower ten bits
            // 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += len;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A high surrogate counts as paired only if a low one follows directly; the pair is joined
        // and the extra increment skips its second half.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // Covers a lone low surrogate and a high one without its partner, including one at the
            // very end of the text.
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace mystreams

// ---- TStream ----

namespace mystreams_detail {

// Shifts the value out byte by byte, so the result does not depend on the machine's byte order:
// 0x01020304 is stored as 04 03 02 01.
template <class T> void PutLE(std::uint8_t* p, T v) {
    using U = std::make_unsigned_t<T>;
    U u = U(v);
    for (std::size_t k = 0; k < sizeof(T); ++k) p[k] = std::uint8_t(u >> (8 * k));
}

template <class T> T GetLE(const std::uint8_t* p) {
    using U = std::make_unsigned_t<T>;
    U u = 0;
    // Each byte is widened to U before the shift; as a plain int it could not be shifted by the 32
    // to 56 bits an 8-byte value needs.
    for (std::size_t k = 0; k < sizeof(T); ++k) u |= U(p[k]) << (8 * k);
    return T(u);
}

// Windows' MulDiv: a * b / c rounded half away from zero.
int MulDivRound(int a, int b, int c) {
    if (c == 0) return -1;
    // The product is formed in 64 bits because two ints can overflow 32 bits.
    const double r = double(std::int64_t(a) * b) / c;
    // Negative values are negated, rounded and negated back, so halves move away from zero: 0.5
    // gives 1 and -0.5 gives -1.
    return int(r < 0 ? -std::floor(-r + 0.5) : std::floor(r + 0.5));
}

}  // namespace mystreams_detail

// The position of a memory stream may be set beyond its end, so a negative difference is reported
// as zero.
std::int64_t TStream::BytesLeft() const {
    const std::int64_t left = Size() - Position();
    return left > 0 ? left : 0;
}

void TStream::RaiseCorrupt(const std::string& what) const {
    throw EQuorvantaError("Corrupt data in " + Name() + ": " + what + ".");
}

// Compares the size with the bytes left before reading, so a field known to be cut short raises
// with the position unmoved.
void TStream::ReadBuffer(void* buffer, std::size_t count, const char* what) {
    const std::int64_t left = BytesLeft();
    if (std::int64_t(count) > left)
        throw EQuorvantaError("Unexpected end of " + Name() + " reading " + what + " (" +
                              std::to_string(count) + " bytes expected, " + std::to_string(left) +
                              " left).");
    const std::size_t got = Read(buffer, count);
    // Still needed after the check above, since a file read can fail or the file can shrink in
    // between.
    if (got != count)
        throw EQuorvantaError("Unexpected end of " + Name() + " reading " + what + " (" +
                              std::to_string(count) + " bytes expected, " + std::to_string(got) +
                              " read).");
}

void TStream::WriteBuffer(const void* buffer, std::size_t count) {
    if (count == 0) return;
    const std::size_t put = Write(buffer, count);
    if (put != count)
        throw EQuorvantaError("Cannot write to " + Name() + " (" + std::to_string(count) +
                              " bytes to write, " + std::to_string(put) + " written).");
}

void TStream::CheckCountFits(std::int64_t count, std::int64_t itemBytes, const char* what) const {
    const std::int64_t left = BytesLeft();
    if (count < 0)
        RaiseCorrupt(std::string("negative count ") + std::to_string(count) + " of " + what);
    // Dividing the bytes left avoids the overflow that count * itemBytes could cause. With 9 bytes
    // left and 2-byte items, 9 / 2 = 4, so a count of 5 is refused.
    if (itemBytes > 0 && count > left / itemBytes)
        RaiseCorrupt(std::to_string(count) + " " + what + " of " + std::to_string(itemBytes) +
                     " bytes expected, only " + std::to_string(left) + " bytes left");
}

void TStream::hfWriteInteger(std::int32_t value) {
    std::uint8_t b[4];
    mystreams_detail::PutLE(b, value);
    WriteBuffer(b, 4);
}

void TStream::hfWriteLongword(std::uint32_t value) {
    std::uint8_t b[4];
    mystreams_detail::PutLE(b, value);
    WriteBuffer(b, 4);
}

void TStream::hfWriteInt64(std::int64_t value) {
    std::uint8_t b[8];
    mystreams_detail::PutLE(b, value);
    WriteBuffer(b, 8);
}

void TStream::hfWriteBoolean(bool value) {
    const std::uint8_t b = value ? 1 : 0;
    WriteBuffer(&b, 1);
}

void TStream::hfWriteDouble(double value) {
    std::uint64_t bits;
    // Copies the bit pattern rather than converting the value, so NaNs and signed zeros keep their
    // bits.
    std::memcpy(&bits, &value, 8);
    std::uint8_t b[8];
    mystreams_detail::PutLE(b, bits);
    WriteBuffer(b, 8);
}

void TStream::hfWriteColor(TColor value) { hfWriteInteger(value); }

// The count written is in UTF-16 units, not in the bytes of str: "é" takes two bytes in memory but
// is stored as count 1 followed by E9 00.
void TStream::hfWriteString(std::string_view str) {
    const std::u16string units = mystreams::Utf8ToUtf16(str);
    hfWriteInteger(std::int32_t(units.size()));
    if (units.empty()) return;
    std::vector<std::uint8_t> b(units.size() * 2);
    for (std::size_t k = 0; k < units.size(); ++k) mystreams_detail::PutLE(&b[2 * k], std::uint16_t(units[k]));
    WriteBuffer(b.data(), b.size());
}

void TStream::hfWriteStrings(const std::vector<std::string>& list) {
    hfWriteInteger(std::int32_t(list.size()));
    for (const auto& s : list) hfWriteString(s);
}

// The field order and widths must stay in step with hfReadFont. The integer measures are widened
// to Int64, and style bits outside fsAllFontStyles are dropped.
void TStream::hfWriteFont(const TFontData& font) {
    hfWriteInt64(font.PixelsPerInch);
    WriteBuffer(&font.Charset, 1);
    hfWriteColor(font.Color);
    hfWriteInt64(font.Height);
    hfWriteString(font.Name);
    const std::uint8_t pitch = font.Pitch;
    WriteBuffer(&pitch, 1);
    hfWriteInt64(font.Size);
    const std::uint8_t style = font.Style & fsAllFontStyles;
    WriteBuffer(&style, 1);
}

// Stores colour, mode, style and width in the order hfReadPen expects; mode and style take one
// byte each.
void TStream::hfWritePen(const TPenData& pen) {
    hfWriteColor(pen.Color);
    const std::uint8_t mode = pen.Mode, style = pen.Style;
    WriteBuffer(&mode, 1);
    WriteBuffer(&style, 1);
    hfWriteInt64(pen.Width);
}

std::int32_t TStream::hfReadInteger() {
    std::uint8_t b[4];
    ReadBuffer(b, 4, "an Integer");
    return mystreams_detail::GetLE<std::int32_t>(b);
}

std::uint32_t TStream::hfReadLongWord() {
    std::uint8_t b[4];
    ReadBuffer(b, 4, "a LongWord");
    return mystreams_detail::GetLE<std::uint32_t>(b);
}

std::int64_t TStream::hfReadInt64() {
    std::uint8_t b[8];
    ReadBuffer(b, 8, "an Int64");
    return mystreams_detail::GetLE<std::int64_t>(b);
}

bool TStream::hfReadBoolean() {
    std::uint8_t b;
    ReadBuffer(&b, 1, "a Boolean");
    return b != 0;
}

double TStream::hfReadDouble() {
    std::uint8_t b[8];
    ReadBuffer(b, 8, "a Double");
    const std::uint64_t bits = mystreams_detail::GetLE<std::uint64_t>(b);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

TColor TStream::hfReadColor() {
    std::uint8_t b[4];
    ReadBuffer(b, 4, "a colour");
    return mystreams_detail::GetLE<std::int32_t>(b);
}

std::string TStream::hfReadString() {
    const std::int32_t n = hfReadInteger();
    if (n <= 0) return {};
    // Must come before the allocation, so that a corrupt count raises an error instead of
    // requesting up to 4 GB.
    CheckCountFits(n, 2, "string characters");
    std::vector<std::uint8_t> b(std::size_t(n) * 2);
    ReadBuffer(b.data(), b.size(), "a string");
    std::u16string units(std::size_t(n), u'\0');
    for (std::size_t k = 0; k < units.size(); ++k) units[k] = char16_t(mystreams_detail::GetLE<std::uint16_t>(&b[2 * k]));
    return mystreams::Utf16ToUtf8(units);
}

void TStream::hfReadStrings(std::vector<std::string>& list) {
    const std::int32_t m = hfReadInteger();
    // The caller's list is emptied before the count is checked, so after an error it holds only
    // the strings read until then.
    list.clear();
    if (m <= 0) return;
    CheckCountFits(m, 4, "strings");  // every string takes at least its 4-byte count
    list.reserve(std::size_t(m));
    for (std::int32_t k = 0; k < m; ++k) list.push_back(hfReadString());
}

void TStream::hfReadFont(TFontData& font) {
    // Fields are gathered in a local record and assigned at the end, so an error halfway leaves
    // the caller's font as it was.
    TFontData f;
    // Keeps the low 32 bits of the stored Int64; going through unsigned types makes the cut
    // explicit, and negative values survive it.
    f.PixelsPerInch = std::int32_t(std::uint32_t(std::uint64_t(hfReadInt64())));
    ReadBuffer(&f.Charset, 1, "a font character set");
    f.Color = hfReadColor();
    // The stored height is replaced further down, but it must still be read to bring the stream to
    // the name.
    f.Height = std::int32_t(std::uint32_t(std::uint64_t(hfReadInt64())));
    f.Name = hfReadString();
    std::uint8_t pitch;
    ReadBuffer(&pitch, 1, "a font pitch");
    // Checked before the cast, so no value outside the enumeration reaches the record.
    if (pitch > fpFixed) RaiseCorrupt("font pitch " + std::to_string(pitch) + " outside 0..2");
    f.Pitch = TFontPitch(pitch);
    f.Size = std::int32_t(std::uint32_t(std::uint64_t(hfReadInt64())));
    std::uint8_t style;
    ReadBuffer(&style, 1, "a font style");
    f.Style = style & fsAllFontStyles;
    // The size is applied after the height, so the height follows the size.
    f.Height = -mystreams_detail::MulDivRound(f.Size, f.PixelsPerInch, 72);
    font = f;
}

void TStream::hfReadPen(TPenData& pen) {
    // As with the font, the caller's pen changes only once each field has been read and accepted.
    TPenData p;
    p.Color = hfReadColor();
    std::uint8_t mode, style;
    ReadBuffer(&mode, 1, "a pen mode");
    if (mode > pmNotXor) RaiseCorrupt("pen mode " + std::to_string(mode) + " outside 0..15");
    ReadBuffer(&style, 1, "a pen style");
    if (style > psAlternate) RaiseCorrupt("pen style " + std::to_string(style) + " outside 0..8");
    p.Mode = TPenMode(mode);
    p.Style = TPenStyle(style);
    p.Width = std::int32_t(std::uint32_t(std::uint64_t(hfReadInt64())));
    pen = p;
}

// Reads blocks of up to maxlinelen units until one contains a line feed or carriage return, or the
// data ends. A line longer than one block is therefore collected whole.
std::string TStream::hfReadWLn(int maxlinelen) {
    // At least one code unit per block, so every call makes progress.
    maxlinelen = std::clamp(maxlinelen, 1, 2000);
    std::u16string result;
    std::vector<std::uint8_t> b;
    for (;;) {
        // Counts whole units, so an odd last byte is left unread.
        const std::int64_t unitsLeft = BytesLeft() / 2;
        if (unitsLeft <= 0) break;
        const std::size_t blockLen = std::size_t(std::min<std::int64_t>(maxlinelen, unitsLeft));
        // Remembered because the whole block is consumed before the break is found, and the
        // position has to be set back from there.
        const std::int64_t blockStart = Position();
        b.resize(blockLen * 2);
        ReadBuffer(b.data(), b.size(), "a line");
        auto unit = [&](std::size_t k) { return mystreams_detail::GetLE<std::uint16_t>(&b[2 * k]); };
        std::size_t brk = blockLen;
        for (std::size_t k = 0; k < blockLen; ++k) {
            if (unit(k) == 10 || unit(k) == 13) { brk = k; break; }
        }
        for (std::size_t k = 0; k < brk; ++k) result.push_back(char16_t(unit(k)));
        // No break in this block, so the line goes on in the next one.
        if (brk == blockLen) continue;
        // Pass over the line break and control characters that follow it within the
        // block; with nothing printable left the stream stays after the block.
        std::size_t next = blockLen;
        // Breaks and other units below 32 are skipped together, so blank lines within the block
        // vanish. For "AB", CR, LF, "CD" in one block, brk is 2 and next is 4, which puts the
        // stream 8 bytes after the block start.
        for (std::size_t k = brk + 1; k < blockLen; ++k) {
            if (unit(k) >= 32) { next = k; break; }
        }
        SetPosition(blockStart + std::int64_t(next) * 2);
        break;
    }
    // Converting only the complete line keeps a surrogate pair together even when a block boundary
    // splits it.
    return mystreams::Utf16ToUtf8(result);
}

// ---- TMemoryStream ----

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
    // Covers a position beyond the end too, where the subtraction below would wrap around.
    if (FPosition >= std::int64_t(FData.size())) return 0;
    const std::size_t n = std::min<std::size_t>(count, FData.size() - std::size_t(FPosition));
    if (n) std::memcpy(buffer, FData.data() + FPosition, n);
    FPosition += std::int64_t(n);
    return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
    const std::size_t end = std::size_t(FPosition) + count;
    // Grows only when the write passes the end, so overwriting in the middle keeps the tail. After
    // a position set beyond the end, resize fills the gap with zero bytes.
    if (end > FData.size()) FData.resize(end);
    if (count) std::memcpy(FData.data() + FPosition, buffer, count);
    FPosition = std::int64_t(end);
    return count;
}

// ---- TFileStream ----

TFileStream::TFileStream(const std::string& fileName, std::uint16_t mode) : FFileName(fileName) {
    // Tested on the whole value first, because the low two bits of fmCreate are zero and would
    // read as fmOpenRead below.
    if (mode == fmCreate) {
        FHandle = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (FHandle < 0)
            throw EQuorvantaError("Cannot create file \"" + fileName + "\". " + std::strerror(errno));
        return;
    }
    // Only the low two bits choose the access; other bits of mode are ignored here.
    int flags = O_RDONLY;
    if ((mode & 3) == fmOpenWrite) flags = O_WRONLY;
    else if ((mode & 3) == fmOpenReadWrite) flags = O_RDWR;
    FHandle = ::open(fileName.c_str(), flags | O_CLOEXEC);
    if (FHandle < 0)
        throw EQuorvantaError("Cannot open file \"" + fileName + "\". " + std::strerror(errno));
    struct stat st {};
    // POSIX lets a directory be opened for reading, so it is refused here rather than at the first
    // read. The handle is closed by hand because the destructor does not run when a constructor
    // throws.
    if (::fstat(FHandle, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(FHandle);
        FHandle = -1;
        throw EQuorvantaError("Cannot open file \"" + fileName + "\". " + std::strerror(EISDIR));
    }
}

TFileStream::~TFileStream() {
    if (FHandle >= 0) ::close(FHandle);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count) {
    std::size_t done = 0;
    auto* p = static_cast<std::uint8_t*>(buffer);
    // A single read may return fewer bytes than asked, so it repeats until count is reached. An
    // interrupted call is retried; end of file and errors both end the loop and show only as a
    // smaller result.
    while (done < count) {
        const ssize_t r = ::read(FHandle, p + done, count - done);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += std::size_t(r);
    }
    return done;
}

std::size_t TFileStream::Write(const void* buffer, std::size_t count) {
    std::size_t done = 0;
    const auto* p = static_cast<const std::uint8_t*>(buffer);
    // Continues after partial writes in the same way; a full disk, for example, shows as a count
    // below the one asked for, which WriteBuffer turns into an error.
    while (done < count) {
        const ssize_t r = ::write(FHandle, p + done, count - done);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += std::size_t(r);
    }
    return done;
}

std::int64_t TFileStream::Position() const {
    const off_t p = ::lseek(FHandle, 0, SEEK_CUR);
    return p < 0 ? 0 : std::int64_t(p);
}

void TFileStream::SetPosition(std::int64_t pos) { ::lseek(FHandle, off_t(pos < 0 ? 0 : pos), SEEK_SET); }

std::int64_t TFileStream::Size() const {
    struct stat st {};
    if (::fstat(FHandle, &st) != 0) return 0;
    return std::int64_t(st.st_size);
}

TMemoryStream ReadFileIntoMemoryStream(const std::string& fileName) {
    TFileStream f(fileName, fmOpenRead);
    // The size is only a first guess: a shorter read shrinks the vector, and the loop below
    // fetches whatever lies beyond it.
    std::vector<std::uint8_t> bytes(std::size_t(std::max<std::int64_t>(f.Size(), 0)));
    std::size_t got = f.Read(bytes.data(), bytes.size());
    bytes.resize(got);
    // A file that grew since its size was taken is read to its end.
    std::uint8_t more[4096];
    // The resize makes this condition true on entry, so at least one further read confirms the
    // end. A file that reports size 0 but has content is read entirely here.
    while (got == bytes.size()) {
        const std::size_t n = f.Read(more, sizeof more);
        if (n == 0) break;
        bytes.insert(bytes.end(), more, more + n);
        got = bytes.size();
    }
    return TMemoryStream(std::move(bytes), f.Name());
}

// ---- TQuickFileStream ----

TQuickFileStream::TQuickFileStream(const std::string& fileName, std::uint16_t mode)
    : TFileStream(fileName, mode), FBuffer(BufferSize) {
    ClearBuffer();
}

TQuickFileStream::~TQuickFileStream() {
    // A stream used only for reading must not write its buffer back. The flush happens here
    // because the base destructor closes the handle afterwards.
    if (FWriting) {
        try {
            FinishWrite();
        } catch (...) {
            // A destructor must not throw; the caller that cares calls FinishWrite itself.
        }
    }
}

// Sets the state in which the next byte call refills or restarts the buffer. It does not move the
// file position, and bytes still waiting to be written are dropped.
void TQuickFileStream::ClearBuffer() {
    FCurBufferLen = 0;
    FCurBufferPos = -1;
}

bool TQuickFileStream::TryReadByte(std::uint8_t& res) {
    // FCurBufferPos is the index of the last byte handed out, so it advances first; from -1 with
    // length 0 this leads straight to a refill.
    ++FCurBufferPos;
    if (FCurBufferPos >= FCurBufferLen) {
        // The last block is only as long as the data: a file of 70000 bytes is read as 65536 and
        // then 4464.
        const std::int64_t left = std::min<std::int64_t>(BytesLeft(), BufferSize);
        FCurBufferLen = int(left);
        if (left <= 0) {
            // Stay at the end, so a later call also reports it.
            FCurBufferPos = -1;
            FCurBufferLen = 0;
            return false;
        }
        ReadBuffer(FBuffer.data(), std::size_t(left), "a block of bytes");
        FCurBufferPos = 0;
        qv::GetEventPump().ProcessMessages();
    }
    res = FBuffer[std::size_t(FCurBufferPos)];
    return true;
}

std::uint8_t TQuickFileStream::ReadByte() {
    std::uint8_t b = 0;
    if (!TryReadByte(b))
        throw EQuorvantaError("Unexpected end of " + Name() + " reading a byte.");
    return b;
}

// Wraps around at the end, so a file holding the bytes A and B yields A, B, A and so on. Failing
// again right after the rewind means there is nothing to read.
std::uint8_t TQuickFileStream::ReadByteCyc() {
    std::uint8_t b = 0;
    if (TryReadByte(b)) return b;
    SetPosition(0);
    ClearBuffer();
    if (!TryReadByte(b)) throw EQuorvantaError("Cannot read a byte from the empty " + Name() + ".");
    return b;
}

void TQuickFileStream::WriteByte(std::uint8_t val) {
    FWriting = true;
    ++FCurBufferPos;
    if (FCurBufferPos >= FCurBufferLen) {
        // While writing, FCurBufferLen is the buffer's capacity. It is 0 before the first byte,
        // when there is nothing to flush; the 65537th byte writes out the full block and then
        // takes index 0.
        if (FCurBufferLen > 0) WriteBuffer(FBuffer.data(), std::size_t(FCurBufferLen));
        FCurBufferLen = BufferSize;
        FCurBufferPos = 0;
        qv::GetEventPump().ProcessMessages();
    }
    FBuffer[std::size_t(FCurBufferPos)] = val;
}

void TQuickFileStream::FinishWrite() {
    if (FCurBufferPos >= 0) {
        const int n = FCurBufferPos + 1;
        // Reset before the write, so that if WriteBuffer throws, the destructor finds nothing
        // pending and does not write the same bytes again.
        FCurBufferPos = -1;
        FCurBufferLen = 0;
        WriteBuffer(FBuffer.data(), std::size_t(n));
    }
}

// Compares from the current byte of each stream and advances both, stopping just after the first
// difference.
bool TQuickFileStream::OtherStreamEqual(TQuickFileStream& otherstream) {
    for (;;) {
        std::uint8_t a = 0, b = 0;
        const bool ga = TryReadByte(a);
        const bool gb = otherstream.TryReadByte(b);
        // One stream ended before the other, so the lengths differ.
        if (ga != gb) return false;
        if (!ga) return true;
        if (a != b) return false;
    }
}
