#include "readers/xtc_reader.h"

#include "foundation/number_format.h"
#include "foundation/progress_windows.h"
#include "readers/gromacs_trajectory.h"
#include "readers/multi_xyz_reader.h"
#include "results/frame_store.h"
#include "results/job_data.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace xtc {

constexpr int FirstIdx = 9;
constexpr std::int32_t Magic = 1995;
// The table of the published XTC compression.
constexpr std::uint32_t MagicInts[] = {
    0,        0,        0,        0,        0,        0,        0,        0,        0,        8,        10,
    12,       16,       20,       25,       32,       40,       50,       64,       80,       101,      128,
    161,      203,      256,      322,      406,      512,      645,      812,      1024,     1290,     1625,
    2048,     2580,     3250,     4096,     5060,     6501,     8192,     10321,    13003,    16384,    20642,
    26007,    32768,    41285,    52015,    65536,    82570,    104031,   131072,   165140,   208063,   262144,
    330280,   416127,   524287,   660561,   832255,   1048576,  1321122,  1664510,  2097152,  2642245,  3329021,
    4194304,  5284491,  6658042,  8388607,  10568983, 13316085, 16777216};
constexpr int LastIdx = static_cast<int>(sizeof(MagicInts) / sizeof(MagicInts[0])) - 1;

// Sums of a damaged file wrap around instead of overflowing.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::uint32_t FromBig(const std::uint8_t* b) {
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

// The bit reader over the compressed bytes.
struct TBitReader {
    const std::uint8_t* buf;
    std::uint32_t len;
    std::uint32_t cnt = 0;
    std::uint32_t lastbits = 0;
    std::uint32_t lastbyte = 0;
    bool overrun = false;

    std::uint8_t NextByte() {
        if (cnt >= len) {
            overrun = true;
            return 0;
        }
        return buf[cnt++];
    }
    // decodebits
    std::uint32_t Bits(int nbits) {
        const std::uint64_t mask = (std::uint64_t(1) << nbits) - 1;
        std::uint64_t num = 0;
        while (nbits >= 8) {
            lastbyte = (lastbyte << 8) | NextByte();
            num |= std::uint64_t(lastbyte >> lastbits) << (nbits - 8);
            nbits -= 8;
        }
        if (nbits > 0) {
            if (static_cast<int>(lastbits) < nbits) {
                lastbits += 8;
                lastbyte = (lastbyte << 8) | NextByte();
            }
            lastbits -= static_cast<std::uint32_t>(nbits);
            num |= (lastbyte >> lastbits) & ((1u << nbits) - 1);
        }
        return static_cast<std::uint32_t>(num & mask);
    }
    // decodeints: three integers coded together in `nbits` bits.
    void Ints(int nbits, const std::uint32_t sizes[3], std::int32_t nums[3]) {
        std::uint32_t bytes[32] = {};
        int nbytes = 0;
        while (nbits > 8 && nbytes < 31) {
            bytes[nbytes++] = Bits(8);
            nbits -= 8;
        }
        if (nbits > 0 && nbytes < 32) bytes[nbytes++] = Bits(nbits);
        for (int i = 2; i > 0; --i) {
            std::uint32_t num = 0;
            for (int j = nbytes - 1; j >= 0; --j) {
                num = (num << 8) | bytes[j];
                const std::uint32_t p = num / sizes[i];
                bytes[j] = p;
                num -= p * sizes[i];
            }
            nums[i] = static_cast<std::int32_t>(num);
        }
        nums[0] = static_cast<std::int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (bytes[3] << 24));
    }
};

// Room for one frame of `maxatoms` atoms (its head, and its compressed coordinates, which
// take at most the work area's 1.2 words a coordinate), not more than the file holds: 4 KB to 1 MB.
size_t BufferSize(std::FILE* f, int maxatoms) {
    constexpr std::int64_t least = 4096, most = 1 << 20;
    std::int64_t frame = 92 + static_cast<std::int64_t>(std::max(0, maxatoms)) * 15;
    if (fseeko(f, 0, SEEK_END) == 0) {
        const std::int64_t size = ftello(f);
        if (size >= 0) frame = std::min(frame, size);
    }
    std::rewind(f);
    return static_cast<size_t>(std::clamp(frame, least, most));
}

} // namespace xtc

int sizeOfValue(std::uint32_t size) {
    std::uint64_t num = 1;
    int bits = 0;
    while (size >= num && bits < 32) {
        ++bits;
        num <<= 1;
    }
    return bits;
}

int sizeOfValues(int count, const std::uint32_t sizes[]) {
    std::uint32_t bytes[32] = {1};
    int nbytes = 1;
    for (int i = 0; i < count; ++i) {
        std::uint64_t tmp = 0;
        int b = 0;
        for (; b < nbytes; ++b) {
            tmp = std::uint64_t(bytes[b]) * sizes[i] + tmp;
            bytes[b] = static_cast<std::uint32_t>(tmp & 0xff);
            tmp >>= 8;
        }
        while (tmp != 0 && b < 32) {
            bytes[b++] = static_cast<std::uint32_t>(tmp & 0xff);
            tmp >>= 8;
        }
        nbytes = b;
    }
    std::uint32_t num = 1;
    int bits = 0;
    --nbytes;
    while (bytes[nbytes] >= num && bits < 32) {
        ++bits;
        num *= 2;
    }
    return bits + nbytes * 8;
}

TXtcReader::~TXtcReader() {
    if (FFile) std::fclose(FFile);
}

bool TXtcReader::Open(const std::string& filename, int maxatoms) {
    FFile = std::fopen(filename.c_str(), "rb");
    if (!FFile) return false;
    FBuf.resize(xtc::BufferSize(FFile, maxatoms));
    FMaxAtoms = maxatoms;
    FCoords.assign(static_cast<size_t>(std::max(0, maxatoms)) * 3, 0.0f);
    std::uint8_t b[4];
    if (std::fread(b, 1, 4, FFile) != 4 || static_cast<std::int32_t>(xtc::FromBig(b)) != xtc::Magic) return false;
    std::rewind(FFile);
    return true;
}

std::int64_t TXtcReader::Position() const { return FBufStart + static_cast<std::int64_t>(FBufPos); }

bool TXtcReader::Seek(std::int64_t offset) {
    if (!FFile) return false;
    FError = xeNone;
    if (offset >= FBufStart && offset <= FBufStart + static_cast<std::int64_t>(FBufLen)) {
        FBufPos = static_cast<size_t>(offset - FBufStart);
        return true;
    }
    if (fseeko(FFile, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    FBufStart = offset;
    FBufPos = FBufLen = 0;
    return true;
}

bool TXtcReader::ReadBytes(void* dest, size_t count) {
    auto* d = static_cast<char*>(dest);
    while (count > 0) {
        if (FBufPos == FBufLen) {
            if (!FFile) return false;
            FBufStart += static_cast<std::int64_t>(FBufLen);
            FBufLen = std::fread(FBuf.data(), 1, FBuf.size(), FFile);
            FBufPos = 0;
            if (FBufLen == 0) return false;
        }
        const size_t n = std::min(count, FBufLen - FBufPos);
        std::memcpy(d, FBuf.data() + FBufPos, n);
        FBufPos += n;
        d += n;
        count -= n;
    }
    return true;
}

bool TXtcReader::xtc_read_uint(std::uint32_t& v) {
    std::uint8_t b[4];
    if (!ReadBytes(b, 4)) {
        FError = xeRead;
        return false;
    }
    v = xtc::FromBig(b);
    return true;
}

bool TXtcReader::xtc_read_int(std::int32_t& v) {
    std::uint32_t u;
    if (!xtc_read_uint(u)) return false;
    v = static_cast<std::int32_t>(u);
    return true;
}

bool TXtcReader::xtc_read_float(float& v) {
    std::uint32_t u;
    if (!xtc_read_uint(u)) return false;
    std::memcpy(&v, &u, 4);
    return true;
}

bool TXtcReader::xtc_read_opaque(std::uint8_t* dest, std::uint32_t count) {
    std::uint8_t pad[4];
    if (!ReadBytes(dest, count) || !ReadBytes(pad, (4 - count % 4) % 4)) {
        FError = xeRead;
        return false;
    }
    return true;
}

int TXtcReader::FirstFrameAtomsCount() {
    if (!FFile) return 0;
    std::uint8_t b[8];
    const long pos = std::ftell(FFile);
    int n = 0;
    if (std::fread(b, 1, 8, FFile) == 8 && static_cast<std::int32_t>(xtc::FromBig(b)) == xtc::Magic)
        n = static_cast<std::int32_t>(xtc::FromBig(b + 4));
    std::fseek(FFile, pos, SEEK_SET);
    FBufStart = pos;
    FBufPos = FBufLen = 0;
    return std::max(0, n);
}

bool TXtcReader::ReadFrameHead() {
    if (FError != xeNone) return false;
    std::int32_t magic, natoms0;
    if (!xtc_read_int(magic)) return false;
    if (magic != xtc::Magic) {
        FError = xeMagic;
        return false;
    }
    return xtc_read_int(natoms0) && xtc_read_int(FStep) && xtc_read_float(FTime);
}

bool TXtcReader::XTC_next() {
    if (!ReadFrameHead()) return false;
    std::int32_t natoms;
    for (float& b : FBox)
        if (!xtc_read_float(b)) return false;
    if (!xtc_read_int(natoms)) return false;
    if (natoms < 0 || natoms > FMaxAtoms) {
        FError = xeTooManyAtoms;
        return false;
    }
    FAtomsCount = natoms;
    if (natoms <= 9) {
        for (int i = 0; i < 3 * natoms; ++i)
            if (!xtc_read_float(FCoords[static_cast<size_t>(i)])) return false;
        return true;
    }
    return DecompressCoords(natoms);
}

bool TXtcReader::DecompressCoords(int natoms) {
    const size_t size3 = static_cast<size_t>(natoms) * 3;
    if (FInts.size() < size3) {
        FInts.resize(size3);
        FBytes.resize(static_cast<size_t>(size3 * 1.2) * 4);
    }
    std::int32_t minint[3], maxint[3], smallidx, bytecount;
    if (!xtc_read_float(FPrecision)) return false;
    for (auto& m : minint)
        if (!xtc_read_int(m)) return false;
    for (auto& m : maxint)
        if (!xtc_read_int(m)) return false;
    std::uint32_t sizeint[3];
    int bitsizeint[3] = {0, 0, 0};
    bool large = false;
    for (int k = 0; k < 3; ++k) {
        const std::int64_t range = std::int64_t(maxint[k]) - minint[k] + 1;
        if (range <= 0 || range > 0xffffffffLL) {
            FError = xeCorrupt;
            return false;
        }
        sizeint[k] = static_cast<std::uint32_t>(range);
        if (sizeint[k] > 0xffffff) large = true;
    }
    int bitsize = 0;
    if (large)
        for (int k = 0; k < 3; ++k) bitsizeint[k] = sizeOfValue(sizeint[k]);
    else
        bitsize = sizeOfValues(3, sizeint);
    if (!xtc_read_int(smallidx)) return false;
    if (smallidx < xtc::FirstIdx || smallidx > xtc::LastIdx) {
        FError = xeCorrupt;
        return false;
    }
    int smaller = static_cast<int>(xtc::MagicInts[std::max(xtc::FirstIdx, smallidx - 1)] / 2);
    int smallnum = static_cast<int>(xtc::MagicInts[smallidx] / 2);
    std::uint32_t sizesmall[3] = {xtc::MagicInts[smallidx], xtc::MagicInts[smallidx], xtc::MagicInts[smallidx]};
    if (!xtc_read_int(bytecount)) return false;
    // A byte count beyond the work area ends the reading.
    if (bytecount < 0 || static_cast<size_t>(bytecount) > FBytes.size()) {
        FError = xeCorrupt;
        return false;
    }
    if (!xtc_read_opaque(FBytes.data(), static_cast<std::uint32_t>(bytecount))) return false;

    xtc::TBitReader br{FBytes.data(), static_cast<std::uint32_t>(bytecount)};
    const float inv = FPrecision != 0 ? 1.0f / FPrecision : 0.0f;
    size_t out = 0;
    auto put = [&](const std::int32_t c[3]) {
        if (out + 3 > size3) return false;
        FCoords[out++] = static_cast<float>(c[0]) * inv;
        FCoords[out++] = static_cast<float>(c[1]) * inv;
        FCoords[out++] = static_cast<float>(c[2]) * inv;
        return true;
    };
    int i = 0, run = 0;
    std::int32_t thiscoord[3], prevcoord[3];
    while (i < natoms) {
        if (bitsize == 0) {
            for (int k = 0; k < 3; ++k) thiscoord[k] = static_cast<std::int32_t>(br.Bits(bitsizeint[k]));
        } else {
            br.Ints(bitsize, sizeint, thiscoord);
        }
        ++i;
        for (int k = 0; k < 3; ++k) {
            thiscoord[k] = xtc::WrapAdd(thiscoord[k], minint[k]);
            prevcoord[k] = thiscoord[k];
        }
        int is_smaller = 0;
        if (br.Bits(1) == 1) {
            run = static_cast<int>(br.Bits(5));
            is_smaller = run % 3;
            run -= is_smaller;
            --is_smaller;
        }
        if (run > 0) {
            for (int k = 0; k < run; k += 3) {
                br.Ints(smallidx, sizesmall, thiscoord);
                ++i;
                for (int q = 0; q < 3; ++q) thiscoord[q] = xtc::WrapAdd(thiscoord[q], xtc::WrapAdd(prevcoord[q], -smallnum));
                if (k == 0) {
                    // The first two atoms of a run come second atom first (water molecules).
                    std::swap(thiscoord, prevcoord);
                    if (!put(prevcoord)) break;
                } else {
                    std::copy(thiscoord, thiscoord + 3, prevcoord);
                }
                if (!put(thiscoord)) break;
            }
        } else if (!put(thiscoord)) {
            break;
        }
        smallidx += is_smaller;
        if (smallidx < xtc::FirstIdx || smallidx > xtc::LastIdx) {
            FError = xeCorrupt;
            return false;
        }
        if (is_smaller < 0) {
            smallnum = smaller;
            smaller = smallidx > xtc::FirstIdx ? static_cast<int>(xtc::MagicInts[smallidx - 1] / 2) : 0;
        } else if (is_smaller > 0) {
            smaller = smallnum;
            smallnum = static_cast<int>(xtc::MagicInts[smallidx] / 2);
        }
        sizesmall[0] = sizesmall[1] = sizesmall[2] = xtc::MagicInts[smallidx];
        if (sizesmall[0] == 0) {
            FError = xeCorrupt;
            return false;
        }
    }
    if (br.overrun || out != size3) {
        FError = xeCorrupt;
        return false;
    }
    return true;
}

int XtcFirstFrameAtomsCount(const std::string& filename) {
    TXtcReader r;
    if (!r.Open(filename, 0)) return 0;
    // Every atom takes at least a byte of the file: a larger count is no count.
    std::error_code ec;
    const auto size = std::filesystem::file_size(filename, ec);
    const int n = r.FirstFrameAtomsCount();
    return ec || static_cast<std::uintmax_t>(n) > size ? 0 : n;
}

namespace xtc {

// A decoded frame into a step: positions and box times 10.
void FillStep(const TXtcReader& reader, std::int64_t frame, TStepGeometry& g) {
    const int n = reader.FAtomsCount;
    g.SetCapacity(n);
    for (int a = 0; a < n; ++a) {
        const float* c = &reader.FCoords[static_cast<size_t>(a) * 3];
        g.TVectsArray::Add(Vector(double(c[0]) * 10, double(c[1]) * 10, double(c[2]) * 10));
    }
    g.FHasCrystalData = true;
    g.FCrystalData->flatticevectscount = 3;
    for (int r = 0; r < 3; ++r)
        g.FCrystalData->flatticevects.vects[static_cast<size_t>(r)] = Vector(
            double(reader.FBox[3 * r]) * 10, double(reader.FBox[3 * r + 1]) * 10, double(reader.FBox[3 * r + 2]) * 10);
    g.FCrystalData->fNoNeedToCutOverl = true;
    g.Name = TrajectoryFrameName(frame, reader.FTime, true);
}

// The frames of a read trajectory, from its file kept open (record: offset, frame number).
class TXtcFrames final : public TFrameDecoder {
public:
    TXtcFrames(const std::string& filename, int maxatoms) : FName(filename) { FReader.Open(filename, maxatoms); }
    void Decode(const TFrameRecord& frame, int, TStepGeometry& g) override {
        if (!FReader.Seek(frame.offset) || !FReader.XTC_next()) throw CannotRead(frame);
        FillStep(FReader, frame.extra, g);
    }
    std::string Name(const TFrameRecord& frame, int) override {
        if (!FReader.Seek(frame.offset) || !FReader.ReadFrameHead()) throw CannotRead(frame);
        return TrajectoryFrameName(frame.extra, FReader.FTime, true);
    }

private:
    EQuorvantaError CannotRead(const TFrameRecord& frame) const {
        return EQuorvantaError("Cannot read frame " + std::to_string(frame.extra + 1) + " of file \"" + FName +
                               "\" again.");
    }

    std::string FName;
    TXtcReader FReader;
};

} // namespace xtc

bool ReadxtcFile(const std::string& filename, TJobData& job, int maxatoms, const TTrajectoryFilter& filter) {
    TXtcReader reader;
    if (!reader.Open(filename, maxatoms)) return true;
    auto frames = std::make_unique<TFrameStore>(std::make_unique<xtc::TXtcFrames>(filename, maxatoms));
    // Whatever ends the reading, the frames read so far become the job's steps.
    struct TAttach {
        TJobData& job;
        std::unique_ptr<TFrameStore>& frames;
        ~TAttach() { job.AttachFrames(std::move(frames)); }
    } attach{job, frames};
    TOutProcNoPercentForm& progress = OutProcNoPercentForm();
    progress.Prepare("Reading the .xtc file", cbcSkip);
    TFinishGuard<TOutProcNoPercentForm> guard(progress);
    for (std::int64_t frame = 0;; ++frame) {
        const std::int64_t at = reader.Position();
        if (!reader.XTC_next()) break;
        if (filter.Keeps(frame)) frames->Add({at, frame});
        if (progress.OutProc()) return false;
    }
    return true;
}
