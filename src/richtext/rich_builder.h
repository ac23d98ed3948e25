// The runs of one parse as they are made: records appended to storage the module keeps from parse to
// parse (a parse never calls out, so one is enough), placed into rows and laid out as they arrive,
// then moved into the line's own block of exactly their size (CRichLine::StoreRuns).
#pragma once

#include "richtext/rich_line.h"

// The run the scan has open: where it begins, how it looks, and a link's target.
struct CRichLine::Pending {
    int offset = 0;
    int colour = DefaultColour;
    int kind = KindText;
    int startsRow = 0;
    TargetRecord target = {0, 0};
    void ClearTarget() { target = TargetRecord{0, 0}; }
};

class CRichLine::Builder {
public:
    constexpr Builder() = default;
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    ~Builder();
    // Starts the runs of a line wrapped at width cells.
    void Begin(int width);
    // Appends the run pending opens, of the length bytes at bytes (offset on in the parsed text),
    // split at the rows' ends; each piece a run. False when memory runs out (the rest is dropped).
    bool AppendPieces(Pending& pending, const char* bytes, int length);
    // Appends an image run at offset with the image number and width in cells, in the default colour.
    bool AppendImage(int offset, int image, int cells);

    int Count() const { return count_; }
    int TargetCount() const { return targetCount_; }
    const RunRecord* Records() const { return runs_; }
    const TargetRecord* Targets() const { return targets_; }
    int RowCount() const { return count_ ? runs_[count_ - 1].row + 1 : 0; }
    int PixelHeight() const { return lastBottom_ - firstTop_; }
    int PixelWidth() const { return maxRight_ - firstLeft_; }
    const RECT& Bounds() const { return bounds_; }
    // Gives back storage grown for an unusually long line.
    void Trim();

private:
    // A record for a new run after the last one; null when memory runs out.
    RunRecord* NewRun();
    // Gives run, just appended, its row and column after the run before it (startsRow: it starts a row).
    void PlaceInRow(RunRecord& run, int startsRow) const;
    // Works out run's box, just placed and given its length, after the run before it.
    void PlaceBox(const RunRecord& run);
    bool PushTarget(const TargetRecord& target);

    RunRecord* runs_ = nullptr;
    int count_ = 0;
    int capacity_ = 0;
    TargetRecord* targets_ = nullptr;
    int targetCount_ = 0;
    int targetCapacity_ = 0;
    int width_ = 40;
    // The layout so far, relative to the line's origin.
    RowTop rows_ = {0, 0}; // the rows of the runs so far
    int firstLeft_ = 0, firstTop_ = 0, lastBottom_ = 0, maxRight_ = 0;
    RECT bounds_ = {0, 0, 0, 0};
};

// The n-th link run of the module gets n times an odd constant, modulo 2^31: a different positive
// number for each of 2^31 runs in a row, whatever block the run's record lands in. The numbers
// within 256 of an id belong to runs made millions of runs apart, so a payload made up from a real
// one (one more, one string further) names no live link.
inline int32_t CRichLine::NextLinkId() {
    uint32_t id = 0;
    while (id == 0) {
        ++linkSerial_;
        id = (linkSerial_ * 0x5BD1E995u) & 0x7FFFFFFFu;
    }
    return static_cast<int32_t>(id);
}
