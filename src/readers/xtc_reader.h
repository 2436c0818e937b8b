#pragma once
// GROMACS compressed trajectories (".xtc"), read frame by frame; the atom count comes
// from the ".gro" file already read into the job.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class TJobData;
struct TTrajectoryFilter;

// The decoder of one trajectory: big-endian XDR items and the published XTC
// compression (magic 1995, run lengths over the magicints table).
class TXtcReader {
public:
    // 0 while reading succeeds.
    enum TError { xeNone = 0, xeRead, xeMagic, xeTooManyAtoms, xeCorrupt };

    TXtcReader() = default;
    ~TXtcReader();
    TXtcReader(const TXtcReader&) = delete;
    TXtcReader& operator=(const TXtcReader&) = delete;

    // Opens the trajectory for at most `maxatoms` atoms; false when it cannot be opened or
    // does not begin with the magic number (no frame is read then).
    bool Open(const std::string& filename, int maxatoms);
    // The atom count of the first frame (0 when unknown); the position stays at the start.
    int FirstFrameAtomsCount();
    // Reads the next frame into the state below; false at the end or on an error (FError).
    bool XTC_next();
    // Reads the head of the next frame alone (its step and time).
    bool ReadFrameHead();
    // The file offset of the next frame; moving there (clearing an error). False when the
    // file cannot seek.
    std::int64_t Position() const;
    bool Seek(std::int64_t offset);

    TError FError = xeNone;
    int FAtomsCount = 0;
    int FStep = 0;
    float FTime = 0;
    float FBox[9] = {};
    float FPrecision = 0;
    std::vector<float> FCoords; // 3 per atom, nm

    // Raw items (big-endian on disk); false (and FError) when fewer bytes remain.
    bool xtc_read_int(std::int32_t& v);
    bool xtc_read_uint(std::uint32_t& v);
    bool xtc_read_float(float& v);
    // `count` bytes and the padding to a multiple of 4.
    bool xtc_read_opaque(std::uint8_t* dest, std::uint32_t count);

private:
    bool ReadBytes(void* dest, size_t count);
    bool DecompressCoords(int natoms);

    std::FILE* FFile = nullptr;
    std::vector<char> FBuf;
    size_t FBufPos = 0, FBufLen = 0;
    std::int64_t FBufStart = 0; // the file offset of FBuf[0]
    int FMaxAtoms = 0;
    // Work area: integer coordinates and compressed bytes.
    std::vector<std::int32_t> FInts;
    std::vector<std::uint8_t> FBytes;
};

// Bit helpers of the XTC compression.
int sizeOfValue(std::uint32_t size);
int sizeOfValues(int count, const std::uint32_t sizes[]);

// The atom count of the first frame of a trajectory; 0 when it cannot be read.
int XtcFirstFrameAtomsCount(const std::string& filename);
// Reads the trajectory into steps of the job: positions times 10, the box as the cell, the
// step named by its 1-based frame number and ": Time ". A frame of more than `maxatoms`
// atoms, a cut frame or a damaged one ends the reading (earlier frames stay). The frames
// stay in the file, which is kept open: each step is decoded when it is first asked for.
// Returns false when the user stopped (the frames read so far stay).
bool ReadxtcFile(const std::string& filename, TJobData& job, int maxatoms, const TTrajectoryFilter& filter);
