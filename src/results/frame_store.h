#pragma once
// The frames of a trajectory left in its file: a few bytes a frame (where it starts, and
// its energy when its caption gives one); each step is decoded when it is first asked for.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TStepGeometry;

// Where a frame is: its offset in the file, one more number of the reader's own, and the
// number of its first line where the file's lines are shown (else -1).
struct TFrameRecord {
    std::int64_t offset = 0;
    std::int64_t extra = -1;
    std::int32_t line = -1;
};

// Reads one frame of an open file into a step (coordinates, name, cell); raises when the
// file no longer reads.
class TFrameDecoder {
public:
    virtual ~TFrameDecoder() = default;
    virtual void Decode(const TFrameRecord& frame, int index, TStepGeometry& step) = 0;
    // The name the frame's step gets; by default the frame is decoded for it.
    virtual std::string Name(const TFrameRecord& frame, int index);
};

class TFrameStore {
public:
    // Where the steps of the store take their bonds from (see TJobData::SupplyBonds).
    enum TBondsFrom { bfNone, bfMain, bfStart, bfFirstStep, bfOwn };

    explicit TFrameStore(std::unique_ptr<TFrameDecoder> decoder);

    void Add(const TFrameRecord& frame);
    // The energy of the frame just added.
    void SetLastEnergy(double energy);
    int Count() const { return static_cast<int>(FFrames.size()); }
    const TFrameRecord& Frame(int index) const { return FFrames[static_cast<size_t>(index)]; }
    bool Energy(int index, double& energy) const;
    // Fills the step from the frame, one caller at a time.
    void Decode(int index, TStepGeometry& step) const;
    // The name of the frame's step, read without decoding where the decoder can.
    std::string Name(int index) const;
    // Held while a step is made (steps may be asked for on several threads).
    std::recursive_mutex& Lock() const { return FLock; }

    // Set by the job's finishing: each step gets its own coordinates as orientation 0, and
    // its bonds from here.
    bool SourceCoords = false;
    TBondsFrom BondsFrom = bfNone;

private:
    std::unique_ptr<TFrameDecoder> FDecoder;
    std::vector<TFrameRecord> FFrames;
    // One per frame once any frame has an energy (NaN: none).
    std::vector<double> FEnergies;
    mutable std::recursive_mutex FLock;
};
