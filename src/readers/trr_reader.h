#pragma once
// GROMACS full-precision trajectories (".trr"): frames of either byte order with 4- or
// 8-byte reals; headers are indexed, data blocks read on demand.
#include "foundation/geometry.h"
#include "foundation/simple_helpers.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class TJobData;
struct TTrajectoryFilter;

class TGmxTrrReader {
public:
    // Format errors of the file.
    class Exception : public EQuorvantaError {
    public:
        using EQuorvantaError::EQuorvantaError;
    };
    enum class TEndian { Little, Big };

    struct TFrameHeader {
        std::int32_t ir_size = 0, e_size = 0, box_size = 0, vir_size = 0, pres_size = 0, top_size = 0,
                     sym_size = 0;
        std::uint32_t x_size = 0, v_size = 0, f_size = 0;
        std::int32_t natoms = 0;
        std::int64_t step = 0;
        std::int32_t nre = 0;
        double t = 0, lambda = 0;
    };
    struct TFrameMetadata {
        int FIndex = 0;
        std::int64_t FDataPos = 0;
        TEndian FEndian = TEndian::Little;
        int FFloatSize = 4;
        TFrameHeader FHeader;
        std::int64_t GetDataSize() const;
    };

    TGmxTrrReader(const std::string& filename, int buffersize = 16384);
    ~TGmxTrrReader();
    TGmxTrrReader(const TGmxTrrReader&) = delete;
    TGmxTrrReader& operator=(const TGmxTrrReader&) = delete;

    // Scans every header (the data blocks are skipped).
    int GetFrameCount();
    // The header of the frame that starts at `offset`, read without keeping it; false where no
    // frame starts there, raises on a damaged header or a frame cut short.
    bool ReadFrameAt(std::int64_t offset, TFrameMetadata& m);
    // Metadata of a frame; raises "Frame index out of bounds (N)" outside 0..count-1.
    const TFrameMetadata& GetFrame(int index);
    bool GetIsLastFrame(const TFrameMetadata& m) const;

    // Blocks of a frame (empty when absent): the box as 3 rows, coordinates,
    // velocities, forces as one vector per atom.
    std::vector<TVect> GetBoxMatrix(const TFrameMetadata& m);
    std::vector<TVect> GetCoordinates(const TFrameMetadata& m);
    std::vector<TVect> GetVelocities(const TFrameMetadata& m);
    std::vector<TVect> GetForces(const TFrameMetadata& m);

    std::int64_t GetStreamSize() const { return FStreamSize; }

private:
    bool ReadNextFrame();
    bool ReadFrameMetadata(TFrameMetadata& m);
    void SetStreamPosition(std::int64_t pos);
    void ReadBuffer(void* dest, size_t count);
    std::int32_t ReadInt32(TEndian e);
    double ReadFloat(int size, TEndian e);
    std::vector<TVect> ReadVectors(const TFrameMetadata& m, std::int64_t offset, std::int64_t count);

    std::FILE* FStream = nullptr;
    std::int64_t FStreamSize = 0;
    bool FEndMet = false;
    std::int64_t FPos = 0; // file position of the buffer's start
    std::vector<char> FBuf;
    size_t FBufSize = 0, FBufPos = 0;
    std::vector<TFrameMetadata> FFrames;
};

// Reads the trajectory into steps of the job: positions times 10, velocities and forces
// as vector sets, the box as the cell, the step named by its 1-based frame number and
// ": Time ". The frames stay in the file, which is kept open: each step is decoded when it is
// first asked for. Raises TGmxTrrReader::Exception on a format error of the first frame; a
// later damaged frame ends the reading and marks the job. Returns false when the user stopped
// (the frames read so far stay).
bool ReadtrrFile(const std::string& filename, TJobData& job, const TTrajectoryFilter& filter);
