// CRichLine: one line of chat markup, parsed into runs, wrapped into rows of wrapWidth character cells
// (6 pixels each) and laid out in rows of 20 pixels.
//
// Storage: a run is a record of 20 bytes in one block of the line's own (a run's text is where it lies
// in the text the line was parsed from, its box is worked out as the runs are walked), and a link
// run's target is where it lies in that text too. A stored line so costs its text and a block of its
// runs' records. The texts the host receives are made when the line is first drawn, one block each
// (a host may keep any of them), and kept until the runs change or the line's owner drops them
// (DropDrawnTexts). Blocks come from and go back to the block recycler, so parsing or drawing a line
// allocates nothing once it holds blocks of the sizes needed.
#pragma once

#include <cstdint>
#include <cstring>

#include "roompanels/cstring.h"
#include "roompanels/rect.h"

class DrawContext;
class FrameCalls;

enum ParseFlag : int {
    ParseMarkup = 1,  // in fact any non-zero flags turn markup on
    ParseLinks = 2,   // web addresses and tagged links become link runs
    ParseColours = 4, // colour tags are honoured
};

enum SegmentKind : int {
    KindText = 1,
    KindLink = 3,
    KindImage = 4,
};

enum : unsigned { DefaultColour = 0xFFFFFF, LinkColour = 0xCFE7F1, UnderlineColour = 0xFFFFFF00 };

// Bytes of a run's text: a view into the text its line was parsed from, not terminated. Valid until
// the line's next parse, ClearSegments or destruction.
struct TextSpan {
    const char* bytes = "";
    int length = 0;
    const char* GetString() const { return bytes; }
    int GetLength() const { return length; }
    bool IsEmpty() const { return length == 0; }
};

// A link run's target: "http://" when the markup's target lacked a web prefix, then bytes of the text
// the line was parsed from. It never reaches the host. Valid as a TextSpan is.
struct LinkTarget {
    TextSpan rest;
    bool prefixed = false; // "http://" comes first
    int GetLength() const { return rest.length + (prefixed ? 7 : 0); }
    bool IsEmpty() const { return GetLength() == 0; }
    // The whole target and a zero byte into out (room bytes): its length, or -1 when it does not fit.
    int CopyTo(char* out, int room) const;
};

// A run as the line's readers see it, worked out from its record as RunRange walks the runs.
struct RichRun {
    TextSpan text;           // empty for images
    LinkTarget linkTarget;   // link runs only
    RECT box = {0, 0, 0, 0}; // relative to the line's origin
    int offset = 0;          // where the run begins in the line's text
    int row = 0;
    int column = 0;
    int colour = DefaultColour;
    int kind = KindText;
    int startsRow = 0;  // the run was made to start a row (a line break, or the rest of a split)
    int image = 0;      // image runs: the image number (-9..99; -1 when the tag held none)
    int widthChars = 0; // cells wide: an image's width from its tag, a text's length
    // Link runs only: the payload of the run's zone, a positive number that names this run of this
    // parse and no other (0 for other kinds).
    int32_t linkId = 0;
};

// The stored form of a run: 20 bytes, 4-aligned, on every build.
struct RunRecord {
    uint32_t offset; // where the run's text begins in the parsed text
    int32_t row;
    uint32_t look;   // colour in bits 0..23, kind in bits 24..26, "starts a row" in bit 27
    int16_t column;  // less than the widest wrap width
    uint16_t length; // bytes of text: a piece never holds more than a row of cells (or one character)
    int32_t extra;   // link runs: the link id; image runs: the number (low 16 bits) and the cells (high 16)

    int Kind() const { return static_cast<int>(look >> 24 & 7u); }
    // The kind where it lies in look, for a test without a shift: KindBits() == KindBitsOf(KindText).
    uint32_t KindBits() const { return look & 7u << 24; }
    static constexpr uint32_t KindBitsOf(int kind) { return static_cast<uint32_t>(kind) << 24; }
    int Colour() const { return static_cast<int>(look & 0xFFFFFFu); }
    bool StartsRow() const { return (look >> 27 & 1u) != 0; }
    int Image() const { return static_cast<int16_t>(static_cast<uint32_t>(extra) & 0xFFFFu); }
    int Cells() const { return static_cast<int16_t>(static_cast<uint32_t>(extra) >> 16); }
    // Cells the run takes in its row.
    int Width() const { return Kind() == KindImage ? Cells() : length; }
};
static_assert(sizeof(RunRecord) == 20, "a run record is 20 bytes");

// Where a link run's target lies: length in bits 0..30, "http://" first in bit 31.
struct TargetRecord {
    uint32_t offset;
    uint32_t lengthAndPrefix;

    static TargetRecord Of(int offset, int length, bool prefixed) {
        return TargetRecord{static_cast<uint32_t>(offset),
                            (static_cast<uint32_t>(length) & 0x7FFFFFFFu) | (prefixed ? 1u << 31 : 0u)};
    }
    int Length() const { return static_cast<int>(lengthAndPrefix & 0x7FFFFFFFu); }
    bool Prefixed() const { return (lengthAndPrefix >> 31) != 0; }
};

struct DrawPoint {
    int x;
    int y;
};

class RunRange;

class CRichLine {
public:
    CRichLine();
    CRichLine(const CRichLine&) = delete;
    CRichLine& operator=(const CRichLine&) = delete;
    ~CRichLine();

    void SetText(const char* text);
    // The length bytes at text (up to a zero byte among them), copied into the line's own block.
    void SetText(const char* text, int length);
    void SetText(const CString& text);
    const CString& GetText() const { return text_; }

    // The widest wrap width Parse accepts, in cells; a row's height and a cell's width, in pixels.
    enum : int { MaxWrapWidth = 300, RowHeight = 20, CharWidth = 6 };

    // Rebuilds the runs from the text. width is in cells, 1..300; outside 0..300, or with an empty
    // text, nothing changes; 0 empties the line.
    void Parse(int flags, int width);
    // Frees every run and restores the default metrics.
    void ClearSegments();
    // Becomes a copy of source: same text, re-parsed with the flags and width source was parsed with.
    void CopyFrom(const CRichLine& source);
    // Exchanges everything with other: text, runs and metrics. Nothing is parsed or allocated, so a
    // moved line keeps exactly its runs (their link targets move with them).
    void SwapWith(CRichLine& other) noexcept;

    int GetRowCount() const { return rowCount_; }
    int GetPixelHeight() const { return pixelHeight_; }
    int GetPixelWidth() const { return pixelWidth_; }
    int GetWrapWidth() const { return wrapWidth_; }
    int GetLastFlags() const { return lastFlags_; }
    int RunCount() const { return runs_ ? runs_->count : 0; }
    // The runs in order, each worked out as it is reached.
    RunRange Runs() const;
    // The target of the link run whose zone carries payload into out: false (out untouched) when no
    // run of the line has it. payload is only compared with the runs' link ids, never read as an address.
    bool FindLinkTarget(intptr_t payload, LinkTarget& out) const;
    // A module-wide number that changes (to one no line has had) whenever the line's runs are dropped:
    // the runs made since belong to it. SwapWith moves it with the runs.
    unsigned long long RunsGeneration() const { return generation_; }

    // The clip for the next DrawAt only (not copied until then, not owned).
    void SetClip(const RECT* clip) { clip_ = clip; }
    // Records the line's host calls with its origin at (x, y), the runs wholly inside clip, into out:
    // texts and underlines when context has a renderer, zones when it has a sink, images that its
    // table selects now. Nothing is called. A run's text is made the first time it is recorded (a block
    // from the recycler when it has one) and kept for the next frames. Returns the y where the next
    // line goes (its x is x).
    int DrawInside(FrameCalls& out, const DrawContext& context, int x, int y, const RECT& clip);
    // Records the line with its origin at (x, y) inside the clip SetClip gave (else the screen), then
    // makes the calls through context onto target; a callback that changes what context holds ends
    // them. Returns where the next line goes.
    DrawPoint DrawAt(void* target, const DrawContext& context, int x, int y);
    // Lets go of the texts made for drawing (a line out of view): blocks no host holds go back to the
    // recycler. The next DrawInside makes them again.
    void DropDrawnTexts();
    bool HasDrawnTexts() const { return drawn_ != nullptr; }
    // The block of the runs' records, null without runs (for measuring).
    const void* RunStorage() const { return runs_; }

    // -1 wholly outside, 0 partly inside, 1 wholly inside (edges inclusive).
    static int ClassifyRect(const RECT& clip, const RECT& box);

    // Moves the line's origin: every box is then relative to (x, y) (Parse puts it back at (0, 0)).
    void Layout(int x, int y);

    // The block of a line's runs: this header, then capacity run records, then the link runs' target
    // records in the order of those runs. Exposed for RunRange.
    struct RunBlock {
        int size;        // bytes of the block (a plain block of the recycler)
        int count;       // runs
        int targetCount; // link runs
        int reserved;
        const RunRecord* Records() const { return reinterpret_cast<const RunRecord*>(this + 1); }
        RunRecord* Records() { return reinterpret_cast<RunRecord*>(this + 1); }
        const TargetRecord* Targets() const { return reinterpret_cast<const TargetRecord*>(Records() + count); }
        TargetRecord* Targets() { return reinterpret_cast<TargetRecord*>(Records() + count); }
    };

private:
    friend class RunRange;
    static int32_t NextLinkId();
    static uint32_t linkSerial_;               // link runs made so far in the module (NextLinkId)
    static unsigned long long lastGeneration_; // the last number NextGeneration gave
    static unsigned long long NextGeneration() { return ++lastGeneration_; }
    // The scan of one parse (rich_parse.cpp) and the runs it appends (rich_wrap.cpp).
    struct Scanner;
    struct Pending;
    class Builder;
    static Builder builder_; // the one builder of the module (rich_wrap.cpp)
    // Empties the run list and restores the default metrics; the blocks go back to the recycler.
    void DropRuns();
    // Moves the runs the builder made into the line's own block.
    void StoreRuns(const Builder& built);
    // Drawing (rich_draw.cpp): the texts for the host, made when first needed; one run's calls.
    bool MakeDrawnTexts();
    const CString& MakeDrawnText(const RunRecord& run, CString& text);
    const CString* DrawnText(CString& drawn, const RunRecord& run);
    template <class Out, bool Both>
    void RecordRun(Out& out, const DrawContext& context, bool renderer, bool sink, const RunRecord& run, CString& drawn,
                   int x, int top);
    template <class Out, bool Both>
    void RecordAllRuns(Out& out, const DrawContext& context, bool renderer, bool sink, int x, int y);

    CString text_;
    CString parsedText_; // the text the runs were parsed from (the same block as text_ until SetText)
    RunBlock* runs_ = nullptr;
    CString* drawn_ = nullptr; // a text per run while the line has been drawn (null: none made)
    int rowCount_ = 0;
    int wrapWidth_ = 40;
    int pixelHeight_ = 0;
    int pixelWidth_ = 0;
    int originX_ = 0;
    int originY_ = 0;
    const RECT* clip_ = nullptr;
    int lastFlags_ = 0;
    unsigned long long generation_ = NextGeneration();
    // The box that holds every edge of every run, relative to the origin, for DrawInside's test of a
    // line wholly inside its clip; worked out when the runs are stored.
    RECT runBounds_ = {};
};

// The top of the row a walk over a line's runs stands in: a run in a row further down is one row
// lower, however many rows the numbers differ by. The one rule for the parse's layout, the walk over
// the runs and the drawing.
struct RowTop {
    int top; // of the row of the last run entered
    int row;
    // Starts at the first run, whose row's top is top.
    static RowTop At(int top, const RunRecord& first) { return RowTop{top, first.row}; }
    // Moves to run's row (the run after the last one entered) and returns its top.
    int Enter(const RunRecord& run) {
        if (run.row != row) {
            top += CRichLine::RowHeight;
            row = run.row;
        }
        return top;
    }
};

// Walks a line's runs in order, working out each run's box from its row and column (RowTop).
class RunRange {
public:
    class Iterator {
    public:
        const RichRun& operator*() const { return run_; }
        const RichRun* operator->() const { return &run_; }
        Iterator& operator++() {
            ++index_;
            Load();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return index_ != other.index_; }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }
        int Index() const { return index_; }

    private:
        friend class RunRange;
        Iterator(const CRichLine* line, int index) : line_(line), index_(index) { Load(); }
        void Load();
        const CRichLine* line_;
        int index_;
        RowTop rows_ = {0, 0};
        int targetIndex_ = 0;
        RichRun run_;
    };
    explicit RunRange(const CRichLine* line) : line_(line) {}
    Iterator begin() const { return Iterator(line_, 0); }
    Iterator end() const { return Iterator(line_, line_->RunCount()); }

private:
    const CRichLine* line_;
};

inline RunRange CRichLine::Runs() const { return RunRange(this); }

// A run's box with the line's origin at x and its row's top at rowTop: text one cell per byte and one
// row high; an image its width in cells, moved 2 pixels right and 3 up. The one rule for the parse's
// layout, the walk over the runs and the drawing.
inline RECT RunBox(const RunRecord& run, int x, int rowTop) {
    const int left = x + run.column * CRichLine::CharWidth;
    RECT box{left, rowTop, left + run.Width() * CRichLine::CharWidth, rowTop + CRichLine::RowHeight};
    if (run.Kind() == KindImage) {
        box.left += 2;
        box.top -= 3;
    }
    return box;
}
