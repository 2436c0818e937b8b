/*
 * Reads trajectory frames through a buffered file reader that checks each header and works out
 * from it the byte order, the real size and the place of the data. Two ways of use share that
 * reader: ReadNextFrame builds an index of headers for GetFrameCount and GetFrame, while
 * ReadFrameAt reads one header at a known offset and stores nothing. ReadtrrFile takes the second
 * way, hopping from header to header and recording only offsets and frame numbers. TTrrFrames
 * later reads a recorded header again through its own open file and fills the step from its
 * blocks.
 */
#include "readers/trr_reader.h"

#include "foundation/number_format.h"
#include "foundation/progress_windows.h"
#include "readers/gromacs_trajectory.h"
#include "readers/multi_xyz_reader.h"
#include "results/frame_store.h"
#include "results/job_data.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace trr {

std::uint32_t Swap32(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
}
std::uint64_t Swap64(std::uint64_t v) {
    // Each half is swapped and the halves change places, which reverses all eight bytes.
    return (std::uint64_t(Swap32(static_cast<std::uint32_t>(v))) << 32) | Swap32(static_cast<std::uint32_t>(v >> 32));
}
constexpr bool HostLittle = std::endian::native == std::endian::little;

} // namespace trr

std::int64_t TGmxTrrReader::TFrameMetadata::GetDataSize() const {
    // The first operand of each group is widened so that the sums run in 64 bits: three blocks of
    // 2,000,000,000 bytes give 6,000,000,000 instead of wrapping. The sizes that must be zero in
    // an accepted header are left out.
    const TFrameHeader& h = FHeader;
    return std::int64_t(h.box_size) + h.vir_size + h.pres_size + std::int64_t(h.x_size) + h.v_size + h.f_size;
}

TGmxTrrReader::TGmxTrrReader(const std::string& filename, int buffersize) {
    FStream = std::fopen(filename.c_str(), "rb");
    if (!FStream) throw EQuorvantaError("Cannot open file " + filename + ".");
    std::fseek(FStream, 0, SEEK_END);
    FStreamSize = std::ftell(FStream);
    std::fseek(FStream, 0, SEEK_SET);
    // A negative size selects the default of 16384 bytes; other sizes are raised to at least 64,
    // so 0 gives 64 and the buffer is never empty.
    FBuf.resize(static_cast<size_t>(buffersize < 0 ? 16384 : std::max(buffersize, 64)));
}

TGmxTrrReader::~TGmxTrrReader() {
    if (FStream) std::fclose(FStream);
}

void TGmxTrrReader::SetStreamPosition(std::int64_t pos) {
    // A target inside the buffer only moves the read index. The buffer's end counts as inside: the
    // next ReadBuffer then finds it used up and refills from exactly that position.
    if (pos >= FPos && pos <= FPos + static_cast<std::int64_t>(FBufSize)) {
        FBufPos = static_cast<size_t>(pos - FPos);
        return;
    }
    std::fseek(FStream, static_cast<long>(pos), SEEK_SET);
    FPos = pos;
    // An empty buffer at the new FPos makes the next ReadBuffer load from there, since it advances
    // FPos by a size of zero.
    FBufSize = FBufPos = 0;
}

void TGmxTrrReader::ReadBuffer(void* dest, size_t count) {
    auto* d = static_cast<char*>(dest);
    while (count > 0) {
        // A request may span several refills, so a value cut by the buffer's end is still joined
        // correctly. FPos moves past the used bytes before the load, which keeps it at the file
        // position of FBuf's first byte.
        if (FBufPos == FBufSize) {
            FPos += static_cast<std::int64_t>(FBufSize);
            std::fseek(FStream, static_cast<long>(FPos), SEEK_SET);
            FBufSize = std::fread(FBuf.data(), 1, FBuf.size(), FStream);
            FBufPos = 0;
            if (FBufSize == 0) throw EQuorvantaError("Stream read error");
        }
        const size_t n = std::min(count, FBufSize - FBufPos);
        std::memcpy(d, FBuf.data() + FBufPos, n);
        FBufPos += n;
        d += n;
        count -= n;
    }
}

std::int32_t TGmxTrrReader::ReadInt32(TEndian e) {
    std::uint32_t v;
    ReadBuffer(&v, 4);
    // The two tests agree exactly when the file's byte order differs from the host's: big-endian
    // data on a little-endian host, or the reverse.
    if ((e == TEndian::Big) == trr::HostLittle) v = trr::Swap32(v);
    return static_cast<std::int32_t>(v);
}

double TGmxTrrReader::ReadFloat(int size, TEndian e) {
    const bool swap = (e == TEndian::Big) == trr::HostLittle;
    if (size == 4) {
        std::uint32_t v;
        ReadBuffer(&v, 4);
        if (swap) v = trr::Swap32(v);
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    std::uint64_t v;
    ReadBuffer(&v, 8);
    if (swap) v = trr::Swap64(v);
    double d;
    std::memcpy(&d, &v, 8);
    return d;
}

bool TGmxTrrReader::ReadFrameMetadata(TFrameMetadata& m) {
    // This equals the frame's index only when ReadNextFrame calls; through ReadFrameAt it is just
    // the number of headers indexed so far.
    m.FIndex = static_cast<int>(FFrames.size());
    std::uint32_t magic;
    ReadBuffer(&magic, 4);
    // The first word is brought to its little-endian reading on any host, so the test below
    // decides the file's order and not the host's. 1993 is 0x000007C9; a big-endian file shows it
    // here as 0xC9070000.
    if (!trr::HostLittle) magic = trr::Swap32(magic);
    if (magic == 1993) {
        m.FEndian = TEndian::Little;
    } else if (trr::Swap32(magic) == 1993) {
        m.FEndian = TEndian::Big;
    } else {
        return false;
    }
    const TEndian e = m.FEndian;
    if (ReadInt32(e) != 13 || ReadInt32(e) != 12) return false;
    char ver[12];
    ReadBuffer(ver, 12);
    if (std::memcmp(ver, "GMX_trn_file", 12) != 0) return false;
    TFrameHeader& h = m.FHeader;
    h.ir_size = ReadInt32(e);
    h.e_size = ReadInt32(e);
    h.box_size = ReadInt32(e);
    h.vir_size = ReadInt32(e);
    h.pres_size = ReadInt32(e);
    h.top_size = ReadInt32(e);
    h.sym_size = ReadInt32(e);
    const std::int32_t xs = ReadInt32(e), vs = ReadInt32(e), fs = ReadInt32(e);
    h.natoms = ReadInt32(e);
    // Checked while still signed, because the fields are unsigned: -4 would be stored as
    // 4294967292.
    if (xs < 0 || vs < 0 || fs < 0) throw Exception("Range error");
    h.x_size = static_cast<std::uint32_t>(xs);
    h.v_size = static_cast<std::uint32_t>(vs);
    h.f_size = static_cast<std::uint32_t>(fs);
    // Blocks of these four kinds are refused because GetDataSize and the block offsets do not
    // count them; a nonzero size would shift everything after it.
    if (h.ir_size != 0) throw Exception("Inputrec in trr file");
    if (h.e_size != 0) throw Exception("Energies in trr file");
    if (h.top_size != 0) throw Exception("Topology in trr file");
    if (h.sym_size != 0) throw Exception("Symbol table in trr file");
    if (h.natoms < 0 || h.box_size < 0 || h.vir_size < 0 || h.pres_size < 0)
        throw Exception("Invalid frame metadata");
    // Sizes in 64 bits: a crafted count cannot wrap past the checks.
    const std::int64_t n3 = std::int64_t(h.natoms) * 3;
    std::int64_t fsize = 0;
    // The real size follows from the first block present: a box of 36 bytes gives 36 / 9 = 4, and
    // 2400 bytes of coordinates for 100 atoms give 2400 / 300 = 8. With none of these blocks it
    // stays 0 and the header is refused.
    if (h.box_size) fsize = h.box_size / 9;
    else if (h.x_size && n3) fsize = h.x_size / n3;
    else if (h.v_size && n3) fsize = h.v_size / n3;
    else if (h.f_size && n3) fsize = h.f_size / n3;
    if (fsize != 4 && fsize != 8) throw Exception("Invalid float size: " + std::to_string(fsize));
    m.FFloatSize = static_cast<int>(fsize);
    // A block is either absent or exactly full. This also catches remainders lost in the division
    // above: a box of 40 bytes gives 4, but 40 is not 36.
    auto ok = [&](std::int64_t size, std::int64_t expected) { return size == 0 || size == expected; };
    if (!ok(h.box_size, 9 * fsize) || !ok(h.vir_size, 9 * fsize) || !ok(h.pres_size, 9 * fsize) ||
        !ok(h.x_size, n3 * fsize) || !ok(h.v_size, n3 * fsize) || !ok(h.f_size, n3 * fsize))
        throw Exception("Invalid frame metadata");
    h.step = ReadInt32(e);
    h.nre = ReadInt32(e);
    // Time and lambda are stored in the frame's own real size, so they can be read only after that
    // size is known.
    h.t = ReadFloat(m.FFloatSize, e);
    h.lambda = ReadFloat(m.FFloatSize, e);
    // The position of the next unread byte, taken right after the last header field, is where the
    // data blocks begin.
    m.FDataPos = FPos + static_cast<std::int64_t>(FBufPos);
    // The data must lie inside the file.
    if (m.FDataPos + m.GetDataSize() > FStreamSize) throw Exception("Invalid frame metadata");
    return true;
}

bool TGmxTrrReader::ReadFrameAt(std::int64_t offset, TFrameMetadata& m) {
    SetStreamPosition(offset);
    return ReadFrameMetadata(m);
}

bool TGmxTrrReader::GetIsLastFrame(const TFrameMetadata& m) const {
    // ReadFrameMetadata has refused data reaching past the file's end, so anything but equality
    // means that bytes follow this frame.
    return m.FDataPos + m.GetDataSize() == FStreamSize;
}

bool TGmxTrrReader::ReadNextFrame() {
    if (FEndMet) return false;
    if (!FFrames.empty()) {
        const TFrameMetadata& last = FFrames.back();
        if (GetIsLastFrame(last)) {
            FEndMet = true;
            return false;
        }
        // The next header starts where the last indexed frame's data end, so the frames can be
        // indexed only in order.
        SetStreamPosition(last.FDataPos + last.GetDataSize());
    } else {
        SetStreamPosition(0);
    }
    TFrameMetadata m;
    try {
        if (!ReadFrameMetadata(m)) {
            FEndMet = true;
            return false;
        }
    } catch (...) {
        // The scan is closed before the error goes on: it is raised once, and later calls return
        // false with the frames indexed so far still available.
        FEndMet = true;
        throw;
    }
    FFrames.push_back(m);
    return true;
}

int TGmxTrrReader::GetFrameCount() {
    while (ReadNextFrame()) {
    }
    return static_cast<int>(FFrames.size());
}

const TGmxTrrReader::TFrameMetadata& TGmxTrrReader::GetFrame(int index) {
    // Indexes only as far as needed. The returned reference points into FFrames and may be
    // invalidated when a later call indexes more frames.
    while (index >= static_cast<int>(FFrames.size()) && ReadNextFrame()) {
    }
    if (index < 0 || index >= static_cast<int>(FFrames.size()))
        throw Exception("Frame index out of bounds (" + std::to_string(index) + ")");
    return FFrames[static_cast<size_t>(index)];
}

std::vector<TVect> TGmxTrrReader::ReadVectors(const TFrameMetadata& m, std::int64_t offset, std::int64_t count) {
    std::vector<TVect> r(static_cast<size_t>(count));
    // The offset counts from the start of the frame's data, not of the file.
    SetStreamPosition(m.FDataPos + offset);
    for (auto& v : r) {
        v.x = ReadFloat(m.FFloatSize, m.FEndian);
        v.y = ReadFloat(m.FFloatSize, m.FEndian);
        v.z = ReadFloat(m.FFloatSize, m.FEndian);
    }
    return r;
}

std::vector<TVect> TGmxTrrReader::GetBoxMatrix(const TFrameMetadata& m) {
    return m.FHeader.box_size ? ReadVectors(m, 0, 3) : std::vector<TVect>{};
}

std::vector<TVect> TGmxTrrReader::GetCoordinates(const TFrameMetadata& m) {
    const TFrameHeader& h = m.FHeader;
    // Blocks lie in the order box, virial, pressure, coordinates, velocities, forces, and absent
    // ones have size 0. With 4-byte reals, a 36-byte box, no virial or pressure and 100 atoms,
    // coordinates start at 36, velocities at 1236 and forces at 2436.
    return h.x_size ? ReadVectors(m, std::int64_t(h.box_size) + h.vir_size + h.pres_size, h.natoms)
                    : std::vector<TVect>{};
}

std::vector<TVect> TGmxTrrReader::GetVelocities(const TFrameMetadata& m) {
    const TFrameHeader& h = m.FHeader;
    return h.v_size ? ReadVectors(m, std::int64_t(h.box_size) + h.vir_size + h.pres_size + h.x_size, h.natoms)
                    : std::vector<TVect>{};
}

std::vector<TVect> TGmxTrrReader::GetForces(const TFrameMetadata& m) {
    const TFrameHeader& h = m.FHeader;
    return h.f_size ? ReadVectors(m, std::int64_t(h.box_size) + h.vir_size + h.pres_size + h.x_size + h.v_size,
                                  h.natoms)
                    : std::vector<TVect>{};
}

namespace trr {

void AddVectorSet(TStepGeometry& g, const std::vector<TVect>& v, const char* name) {
    TGradientsRec& gr = g.FGradients;
    // An absent block adds no set, and a set beyond the fixed number of slots is passed over.
    if (v.empty() || gr.GradsCount >= TGradientsRec::MaxGrads) return;
    TVectsArray& set = gr.Grads[gr.GradsCount];
    set.Clear();
    set.SetCapacity(static_cast<int>(v.size()));
    for (const TVect& x : v) set.Add(Vector(x.x * 10, x.y * 10, x.z * 10));
    gr.GradNames[gr.GradsCount] = name;
    ++gr.GradsCount;
}

// A frame into a step: positions times 10, velocities and forces as vector sets, the box as the cell.
void FillStep(TGmxTrrReader& reader, const TGmxTrrReader::TFrameMetadata& m, std::int64_t frame, TStepGeometry& g) {
    // A frame without coordinates keeps its atoms at the origin, so that its vector sets show.
    std::vector<TVect> x = reader.GetCoordinates(m);
    if (x.empty() && (m.FHeader.v_size || m.FHeader.f_size)) x.assign(static_cast<size_t>(m.FHeader.natoms), TVect{});
    g.SetCapacity(static_cast<int>(x.size()));
    for (const TVect& v : x) g.TVectsArray::Add(Vector(v.x * 10, v.y * 10, v.z * 10));
    AddVectorSet(g, reader.GetVelocities(m), "Velocities");
    AddVectorSet(g, reader.GetForces(m), "Forces");
    const std::vector<TVect> box = reader.GetBoxMatrix(m);
    if (!box.empty()) {
        g.FHasCrystalData = true;
        g.FCrystalData->fNoNeedToCutOverl = true;
        g.FCrystalData->flatticevectscount = 3;
        for (int r = 0; r < 3; ++r) {
            const TVect& b = box[static_cast<size_t>(r)];
            g.FCrystalData->flatticevects.vects[static_cast<size_t>(r)] = Vector(b.x * 10, b.y * 10, b.z * 10);
        }
    }
    // The frame number comes from the caller, as the header's FIndex does not follow it here.
    g.Name = TrajectoryFrameName(frame, m.FHeader.t, m.FFloatSize == 4);
}

// The frames of a read trajectory, from its file kept open (record: where the frame's header
// starts, its frame number).
class TTrrFrames final : public TFrameDecoder {
public:
    explicit TTrrFrames(const std::string& filename) : FName(filename), FReader(filename) {}
    void Decode(const TFrameRecord& frame, int, TStepGeometry& g) override {
        FillStep(FReader, Head(frame), frame.extra, g);
    }
    std::string Name(const TFrameRecord& frame, int) override {
        // Only the header is read for a name; the vectors stay undecoded.
        return TrajectoryFrameName(frame.extra, Head(frame).FHeader.t, Head(frame).FFloatSize == 4);
    }

private:
    TGmxTrrReader::TFrameMetadata Head(const TFrameRecord& frame) {
        TGmxTrrReader::TFrameMetadata m;
        // False means that no frame header was recognised at the recorded offset; a damaged header
        // raises its own error from the reader.
        if (!FReader.ReadFrameAt(frame.offset, m))
            throw EQuorvantaError("Cannot read frame " + std::to_string(frame.extra + 1) + " of file \"" + FName +
                                  "\" again.");
        return m;
    }

    std::string FName;
    TGmxTrrReader FReader;
};

} // namespace trr

bool ReadtrrFile(const std::string& filename, TJobData& job, const TTrajectoryFilter& filter) {
    TGmxTrrReader reader(filename);
    // The store gets a decoder with its own open file, because the reader above lives only until
    // this function returns.
    auto frames = std::make_unique<TFrameStore>(std::make_unique<trr::TTrrFrames>(filename));
    // Whatever ends the reading, the frames read so far become the job's steps.
    struct TAttach {
        TJobData& job;
        // Held by reference, so the destructor hands over the store as filled by then. The guard
        // object is declared after the store and is therefore destroyed before it, on return and
        // on an exception alike.
        std::unique_ptr<TFrameStore>& frames;
        ~TAttach() { job.AttachFrames(std::move(frames)); }
    } attach{job, frames};
    TOutProcNoPercentForm& progress = OutProcNoPercentForm();
    progress.Prepare("Reading the .trr file", cbcSkip);
    TFinishGuard<TOutProcNoPercentForm> guard(progress);
    // Headers are read one after another, none kept: each frame's data are skipped.
    std::int64_t at = 0;
    for (std::int64_t frame = 0;; ++frame) {
        TGmxTrrReader::TFrameMetadata m;
        try {
            if (!reader.ReadFrameAt(at, m)) break;
        } catch (const EQuorvantaError&) {
            // A damaged frame after good ones: the good ones are read, the job is marked.
            if (frame == 0) throw;
            job.FNonSignificantReadError = true;
            break;
        }
        // The counter runs over skipped frames too, so a kept step carries its number in the file:
        // if only frames 0 and 10 are kept, the second is still recorded as 10.
        if (filter.Keeps(frame)) frames->Add({at, frame});
        if (progress.OutProc()) return false;
        if (reader.GetIsLastFrame(m)) break;
        at = m.FDataPos + m.GetDataSize();
    }
    return true;
}
