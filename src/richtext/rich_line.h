// CRichLine: one line of chat markup, parsed into a doubly linked list of RichSegment runs, wrapped
// into rows of wrapWidth character cells (6 pixels each) and laid out in rows of 20 pixels.
//
// Allocation: the line keeps its run nodes and its link targets in a pool that it reuses from parse to
// parse; each run text is a block of its own (a host may keep any of them). A first parse allocates one
// block per run text; a later one writes into the blocks of the runs it replaces where nothing else
// holds them and they have room. Drawing never allocates.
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

// A link run's target: bytes kept in the line's own storage (never handed to the host), valid until
// the line's next parse, ClearSegments or destruction. It points at a record of the storage: the length
// as an int, then the bytes and a zero byte.
class LinkTarget {
public:
    LinkTarget() = default;
    explicit LinkTarget(const char* record) : record_(record) {}
    const char* GetString() const { return record_ + sizeof(int); }
    int GetLength() const {
        int length;
        std::memcpy(&length, record_, sizeof length);
        return length;
    }
    bool IsEmpty() const { return GetLength() == 0; }
    void Empty() { record_ = EmptyRecord; }

private:
    static constexpr char EmptyRecord[sizeof(int) + 1] = {};
    const char* record_ = EmptyRecord;
};

// A run node. The fields are ordered by size, so that no padding falls between them: 72 bytes on
// 64-bit, 56 on 32-bit. The small ones hold values the markup bounds: a column is less than the widest
// wrap width (300), an image number and width come from two decimal bytes each (-9..99).
struct RichSegment {
    CString text; // the run's bytes; empty for images
    RichSegment* next = nullptr;
    RichSegment* prev = nullptr;
    LinkTarget linkTarget;   // link runs only
    RECT box = {0, 0, 0, 0}; // relative to the line's origin
    int offset = 0;          // where the run begins in the line's text
    int row = 0;
    int colour = DefaultColour;
    // Link runs only: the payload of the run's zone, a positive number that names this run of this
    // parse and no other (0 for other kinds).
    int32_t linkId = 0;
    int16_t column = 0;
    int16_t widthChars = 0;
    int16_t image = 0;
    uint8_t kind = KindText;
    uint8_t startsRow = 0;
};
static_assert(sizeof(RichSegment) == 4 * sizeof(void*) + 40, "a run node has no padding");

struct DrawPoint {
    int x;
    int y;
};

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
    const RichSegment* FirstSegment() const { return segments_; }
    // The target of the link run whose zone carries payload, or null. payload is only compared with
    // the runs' link ids, never read as an address.
    const LinkTarget* FindLinkTarget(intptr_t payload) const;
    // A module-wide number that changes (to one no line has had) whenever the line's runs are dropped:
    // the runs made since belong to it. SwapWith moves it with the runs.
    unsigned long long RunsGeneration() const { return generation_; }

    // The clip for the next DrawAt only (not copied until then, not owned).
    void SetClip(const RECT* clip) { clip_ = clip; }
    // Records the line's host calls with its origin at (x, y), the runs wholly inside clip, into out:
    // texts and underlines when context has a renderer, zones when it has a sink, images that its
    // table selects now. Nothing is called. Returns the y where the next line goes (its x is x).
    int DrawInside(FrameCalls& out, const DrawContext& context, int x, int y, const RECT& clip);
    // Records the line with its origin at (x, y) inside the clip SetClip gave (else the screen), then
    // makes the calls through context onto target; a callback that changes what context holds ends
    // them. Returns where the next line goes.
    DrawPoint DrawAt(void* target, const DrawContext& context, int x, int y);

    // -1 wholly outside, 0 partly inside, 1 wholly inside (edges inclusive).
    static int ClassifyRect(const RECT& clip, const RECT& box);

    // Exposed for tests of the wrap rules: appends a copy of pending and wraps it; 0 for none.
    int AppendSegment(RichSegment* pending);
    void Layout(int x, int y);

private:
    // Run nodes reused from parse to parse and the text buffer of one parse (rich_line_pool.h).
    struct Pool;
    RichSegment* NewSegment();
    static int32_t NextLinkId();
    static uint32_t linkSerial_;               // link runs made so far in the module (NextLinkId)
    static unsigned long long lastGeneration_; // the last number NextGeneration gave
    static unsigned long long NextGeneration() { return ++lastGeneration_; }
    // AppendSegment for the bytes of pending's text; whole, when given, holds exactly those bytes.
    int AppendPieces(RichSegment* pending, const char* bytes, int length, const CString* whole);
    // Makes target hold prefix then bytes, in the line's target storage.
    void Keep(LinkTarget& target, const char* prefix, int prefixLength, const char* bytes, int length);
    // The scan of one parse (rich_parse.cpp).
    struct Scanner;
    // Empties the run list and restores the default metrics; the nodes go back to the pool with every
    // block they hold.
    void DropRuns();
    // A node for a new run, linked after the last run; null when memory runs out.
    RichSegment* LinkNewRun();
    // Gives run, just linked, its row and column after the run before it (startsRow: it starts a row).
    void PlaceInRow(RichSegment* run, int startsRow);
    // Gives run, just placed and given its text, its box relative to the line's origin.
    void PlaceBox(RichSegment* run);
    // Appends an image run at offset with the image number and width in cells, in the default colour.
    int AppendImage(int offset, int image, int cells);

    CString text_;
    RichSegment* segments_ = nullptr;
    RichSegment* last_ = nullptr;
    int rowCount_ = 0;
    int wrapWidth_ = 40;
    int pixelHeight_ = 0;
    int pixelWidth_ = 0;
    const RECT* clip_ = nullptr;
    int lastFlags_ = 0;
    Pool* pool_ = nullptr;
    // During a parse only: the widest run's right edge.
    int layoutRight_ = 0;
    unsigned long long generation_ = NextGeneration();
    // The box that holds every edge of every run, for DrawInside's test of a line wholly inside its clip.
    // layoutSerial_ changes (to a module-wide number no line has had) whenever runs are added, moved or
    // dropped; RunBounds works the box out again when it was worked out at another serial.
    void RunsChanged() { layoutSerial_ = NextGeneration(); }
    const RECT& RunBounds();
    RECT runBounds_ = {};
    unsigned long long layoutSerial_ = NextGeneration();
    unsigned long long boundsSerial_ = 0;
};
