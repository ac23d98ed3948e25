// Appending runs and the wrap rules: each run is placed into a row and column as it arrives, split at
// the row's end (never inside a double-byte character: CutToCharBoundary) and laid out; the runs of a
// parse then move into the line's own block.
#include <climits>
#include <cstring>
#include <new>

#include "common/block_recycler.h"
#include "common/text_cut.h"
#include "richtext/rich_builder.h"
#include "richtext/rich_line.h"

namespace {

// The look field of a run record.
uint32_t Look(int colour, int kind, int startsRow) {
    return (static_cast<uint32_t>(colour) & 0xFFFFFFu) | static_cast<uint32_t>(kind & 7) << 24 |
           (startsRow ? 1u << 27 : 0u);
}

// Storage a parse of an unusually long line grew to is given back after it: beyond this many runs.
enum : int { KeptRuns = 1024, KeptTargets = 256, FirstRuns = 64, FirstTargets = 16 };

// Grows storage of capacity records of T, holding count, to at least twice; false when memory runs out.
template <typename T> bool Grow(T*& storage, int count, int& capacity, int first) {
    if (capacity > INT_MAX / 2 / static_cast<int>(sizeof(T))) return false;
    const int wanted = capacity ? capacity * 2 : first;
    T* grown = static_cast<T*>(::operator new(sizeof(T) * static_cast<size_t>(wanted), std::nothrow));
    if (!grown) return false;
    if (count > 0) std::memcpy(grown, storage, sizeof(T) * static_cast<size_t>(count));
    ::operator delete(storage);
    storage = grown;
    capacity = wanted;
    return true;
}

// Widens [low, high] to hold edge.
void Take(decltype(RECT::left) edge, decltype(RECT::left)& low, decltype(RECT::left)& high) {
    if (edge < low) low = edge;
    if (edge > high) high = edge;
}

} // namespace

// Constant-initialised; its storage goes when the module unloads.
CRichLine::Builder CRichLine::builder_;

CRichLine::Builder::~Builder() {
    ::operator delete(runs_);
    ::operator delete(targets_);
    runs_ = nullptr;
    targets_ = nullptr;
    count_ = capacity_ = targetCount_ = targetCapacity_ = 0;
}

void CRichLine::Builder::Begin(int width) {
    count_ = 0;
    targetCount_ = 0;
    width_ = width;
    rows_ = RowTop{0, 0};
    firstLeft_ = firstTop_ = lastBottom_ = maxRight_ = 0;
    bounds_ = RECT{0, 0, 0, 0};
}

void CRichLine::Builder::Trim() {
    if (capacity_ > KeptRuns) {
        ::operator delete(runs_);
        runs_ = nullptr;
        capacity_ = 0;
    }
    if (targetCapacity_ > KeptTargets) {
        ::operator delete(targets_);
        targets_ = nullptr;
        targetCapacity_ = 0;
    }
    count_ = targetCount_ = 0;
}

RunRecord* CRichLine::Builder::NewRun() {
    if (count_ == capacity_ && !Grow(runs_, count_, capacity_, FirstRuns)) return nullptr;
    return &runs_[count_++];
}

bool CRichLine::Builder::PushTarget(const TargetRecord& target) {
    if (targetCount_ == targetCapacity_ && !Grow(targets_, targetCount_, targetCapacity_, FirstTargets)) return false;
    targets_[targetCount_++] = target;
    return true;
}

void CRichLine::Builder::PlaceInRow(RunRecord& run, int startsRow) const {
    const int w = width_;
    if (count_ == 1) {
        run.row = 0;
        run.column = 0;
    } else {
        const RunRecord& prev = runs_[count_ - 2];
        const int used = prev.Width();
        if (startsRow || prev.column + used >= w) {
            run.row = prev.row + 1;
            run.column = 0;
        } else {
            run.row = prev.row;
            run.column = static_cast<int16_t>(prev.column + used); // less than the wrap width
        }
    }
    if (run.Kind() == KindImage && run.column + 2 >= w) {
        run.row += 1;
        run.column = 0;
    }
}

void CRichLine::Builder::PlaceBox(const RunRecord& run) {
    // The first run stands at the origin (its column is 0).
    if (count_ == 1) rows_ = RowTop::At(0, run);
    const RECT box = RunBox(run, 0, rows_.Enter(run));
    if (count_ == 1) {
        firstLeft_ = box.left;
        firstTop_ = box.top;
        maxRight_ = box.right;
        bounds_ = RECT{box.left, box.top, box.left, box.top};
    } else if (box.right > maxRight_) {
        maxRight_ = box.right;
    }
    lastBottom_ = box.bottom;
    // Every edge: an image of negative width has its right edge left of its left one.
    Take(box.left, bounds_.left, bounds_.right);
    Take(box.right, bounds_.left, bounds_.right);
    Take(box.top, bounds_.top, bounds_.bottom);
    Take(box.bottom, bounds_.top, bounds_.bottom);
}

bool CRichLine::Builder::AppendImage(int offset, int image, int cells) {
    RunRecord* run = NewRun();
    if (!run) return false; // out of memory: the image is dropped
    run->offset = static_cast<uint32_t>(offset);
    run->look = Look(DefaultColour, KindImage, 0);
    run->length = 0;
    // Two decimal bytes each: -9..99.
    run->extra = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(image)) |
                                      static_cast<uint32_t>(static_cast<uint16_t>(cells)) << 16);
    PlaceInRow(*run, 0);
    PlaceBox(*run);
    return true;
}

bool CRichLine::Builder::AppendPieces(Pending& pending, const char* bytes, int total) {
    // One pass per piece: a split moves on past the piece and goes round again for the rest.
    int pos = 0;
    for (;;) {
        RunRecord* run = NewRun();
        if (!run) return false; // out of memory: the rest of the run is dropped
        const int startsRow = pending.startsRow;
        run->offset = static_cast<uint32_t>(pending.offset);
        run->look = Look(pending.colour, pending.kind, startsRow);
        run->extra = 0;
        if (pending.kind == KindLink) {
            // Every link run, each piece of a split one too, gets a zone payload of its own.
            run->extra = NextLinkId();
            if (!PushTarget(pending.target)) {
                --count_;
                return false;
            }
        }
        // The first run starts the line; its row-break flag is ignored and left in pending.
        PlaceInRow(*run, startsRow);
        if (startsRow && count_ > 1) pending.startsRow = 0;

        const int length = total - pos;
        const int room = width_ - run->column;
        int n = length;
        if (room < length) {
            n = CutToCharBoundary(bytes + pos, length, room);
            // At a fresh row where not even one whole character fits, one whole character goes on the
            // row anyway, so that every piece takes at least one character and wrapping ends.
            if (n == 0 && run->column == 0) n = CharLengthAt(bytes + pos, length);
        }
        const bool last = n >= length;
        // At most a row of cells (the column is at least -32768) or one character: it fits.
        run->length = static_cast<uint16_t>(last ? length : n);
        PlaceBox(*run);
        if (last) return true;
        pos += n;
        pending.offset += n;
        pending.startsRow = 1;
    }
}

void CRichLine::StoreRuns(const Builder& built) {
    const int n = built.Count(), t = built.TargetCount();
    if (n == 0) return;
    const long long bytes = static_cast<long long>(sizeof(RunBlock)) +
                            static_cast<long long>(n) * static_cast<long long>(sizeof(RunRecord)) +
                            static_cast<long long>(t) * static_cast<long long>(sizeof(TargetRecord));
    const int size = bytes < INT_MAX ? block_recycler::PlainSize(static_cast<int>(bytes)) : 0;
    void* at = size > 0 ? block_recycler::TakePlain(size) : nullptr;
    if (!at) return; // out of memory: the line shows nothing
    runs_ = new (at) RunBlock{size, n, t, 0};
    std::memcpy(runs_->Records(), built.Records(), sizeof(RunRecord) * static_cast<size_t>(n));
    if (t > 0) std::memcpy(runs_->Targets(), built.Targets(), sizeof(TargetRecord) * static_cast<size_t>(t));
    rowCount_ = built.RowCount();
    pixelHeight_ = built.PixelHeight();
    pixelWidth_ = built.PixelWidth();
    runBounds_ = built.Bounds();
}
