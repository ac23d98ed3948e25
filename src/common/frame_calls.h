// FrameCalls: one frame's host calls, decided from the panel's own state before the first of them is
// made, then replayed to the host in order. While the host runs, the panel's stores are never walked:
// a callback may add, clear, remove or initialise again, and the frame already decided finishes on
// what the list holds (texts as references of its own, images as the pointers the frame chose), or
// stops at the first call after which the panel handed its images back or went away.
//
// The storage belongs to the panel and is reused frame after frame, so a paint allocates only while
// the list grows to the largest frame seen. A paint of the same panel from inside its own replay finds
// the list in use and draws nothing.
//
//     if (!calls.Begin()) return;              // in use: a paint from inside this panel's replay
//     calls.Text(run.text, x, y, colour, 0);   // ... the whole frame ...
//     calls.Replay(renderer, sink, target, [&] { return ReleasedSince(scope); });
//
// Recording and replaying are most of what a paint costs beyond the host's own work (a frame of the
// player list is about 100 calls), so both are kept short: a recorder checks for room with one
// compare of two pointers and writes the call in place, growing and refusing a closed frame out of
// line (frame_calls.cpp); against a vector's emplace_back this took about 1,000 instructions off a
// chat and a list frame together. The replay tests the kinds in the order of how often frames hold
// them, rather than through a switch's jump table: about 10 % off the two panels' paint time in the
// frame share benchmark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/int_range.h"
#include "common/text_arg.h"
#include "roompanels/host.h"

class FrameCalls {
    struct Call;

public:
    FrameCalls() = default;
    FrameCalls(const FrameCalls&) = delete;
    FrameCalls& operator=(const FrameCalls&) = delete;
    ~FrameCalls() { DropHeld(); }

    // Starts a new frame: false while a replay of this list is under way (nothing may be recorded).
    bool Begin() noexcept {
        if (replaying_) return false;
        DropHeld();
        next_ = calls_.get();
        held_ = next_;
        limit_ = next_ + capacity_;
        closed_ = false;
        return true;
    }
    // Makes room for count calls in all (a panel does this once, not during a replay), so that early
    // frames do not allocate either. Memory that runs out leaves the list as it was.
    void Reserve(size_t count) noexcept {
        if (!replaying_ && count > capacity_) MoveTo(count);
    }

    // Recorders, one per host call. A call that finds no memory is dropped, and so is every later one
    // of the frame: a frame that cannot be recorded whole is cut short, never drawn out of order. Once
    // replayed (or while it is), a frame takes no more calls until the next Begin.
    void Text(const CString& text, int x, int y, uint32_t colour, int flags) noexcept {
        if (!Full()) PutText(next_, text, x, y, colour, flags);
    }
    void Line(int x1, int y1, int x2, int y2, uint32_t colour, int width) noexcept {
        if (!Full()) PutBox(next_, CallLine, x1, y1, x2, y2, colour, width, 0);
    }
    void Highlight(int left, int top, int width, int height, uint32_t colour) noexcept {
        if (!Full()) PutBox(next_, CallHighlight, left, top, width, height, colour, 0, 0);
    }
    void Shade(int left, int top, int width, int height, uint32_t colour) noexcept {
        if (!Full()) PutBox(next_, CallShade, left, top, width, height, colour, 0, 0);
    }
    void Image(IHostImage* image, int x, int y, int flags) noexcept {
        if (image && !Full()) Put(next_, CallImage, x, y, flags, AsWord(image));
    }
    void Zone(int left, int top, int width, int height, int ownerId, intptr_t payload) noexcept {
        if (!Full()) PutZone(next_, left, top, width, height, ownerId, payload);
    }
    // A link drawn with both a renderer and a sink, three host calls: its text at (left, top), its
    // underline, width 1, from (left, lineY) to (left + width, lineY), and its zone (left, top, width,
    // height). Made as Text, Line and Zone would make them, each followed by the stop check; recorded
    // as one call, which takes about 450 instructions off a chat frame of 13 links (of 6,160).
    void Link(const CString& text, int left, int top, int width, int height, uint32_t colour, int lineY,
              uint32_t lineColour, int ownerId, int32_t payload) noexcept {
        if (!Full()) PutLink(next_, text, left, top, width, height, colour, lineY, lineColour, ownerId, payload);
    }

    // Room for count more calls now, without growing (never in a closed frame).
    bool Room(size_t count) const noexcept { return static_cast<size_t>(limit_ - next_) >= count; }
    // The recorders without the check for room, for a caller that asked Room for as many calls as it
    // records through the writer at most: the calls are written through a cursor of its own, which
    // the list takes when the writer ends. Calls, order and texts are as the list's own recorders make
    // them; nothing else may record into the list while a writer is open. The check and the reload of
    // the list's end a call, about 5 instructions of each, come off a frame's busiest loops.
    class Writer {
    public:
        explicit Writer(FrameCalls& list) noexcept : list_(list), next_(list.next_) {}
        ~Writer() { list_.next_ = next_; }
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;

        void Text(const CString& text, int x, int y, uint32_t colour, int flags) noexcept {
            PutText(next_, text, x, y, colour, flags);
        }
        void Line(int x1, int y1, int x2, int y2, uint32_t colour, int width) noexcept {
            PutBox(next_, CallLine, x1, y1, x2, y2, colour, width, 0);
        }
        void Highlight(int left, int top, int width, int height, uint32_t colour) noexcept {
            PutBox(next_, CallHighlight, left, top, width, height, colour, 0, 0);
        }
        void Image(IHostImage* image, int x, int y, int flags) noexcept {
            if (image) Put(next_, CallImage, x, y, flags, AsWord(image));
        }
        void Zone(int left, int top, int width, int height, int ownerId, intptr_t payload) noexcept {
            PutZone(next_, left, top, width, height, ownerId, payload);
        }
        void Link(const CString& text, int left, int top, int width, int height, uint32_t colour, int lineY,
                  uint32_t lineColour, int ownerId, int32_t payload) noexcept {
            PutLink(next_, text, left, top, width, height, colour, lineY, lineColour, ownerId, payload);
        }

    private:
        FrameCalls& list_;
        Call* next_;
    };

    size_t Size() const noexcept { return static_cast<size_t>(next_ - calls_.get()); }

    // Makes the recorded calls in order: drawing calls to renderer, zones to sink (either may be
    // null: its calls are skipped). After each call made, stopped() decides whether the frame ends;
    // the texts of calls not made are dropped. Returns false when the frame was stopped, or when a
    // replay of this list was already under way (nothing is made twice).
    template <class Stopped>
    bool Replay(IHostRenderer* renderer, IHotZoneSink* sink, void* target, Stopped stopped) noexcept {
        if (replaying_) return false;
        replaying_ = true;
        Close();
        bool whole = true;
        // Nothing is recorded while the list is replayed, so its ends hold; a call made hands its text
        // on, so held_ moves past it (once, after the loop).
        Call* call = held_;
        Call* const end = next_;
        while (call != end) {
            const bool made = Make(*call++, renderer, sink, target, stopped);
            if (made && stopped()) {
                whole = false;
                break;
            }
        }
        held_ = call;
        DropHeld();
        replaying_ = false;
        return whole;
    }

private:
    enum Kind : int { CallText, CallLine, CallHighlight, CallShade, CallImage, CallZone, CallLink };
    struct Call {
        Kind kind;
        int extra;      // DrawText's flags, DrawLine's width, Draw's flags, AddZone's (and a link's) owner id
        int a, b, c, d; // x, y (and x2, y2) or left, top, width, height
        uint32_t colour;
        uint32_t lineColour; // a link's underline (in what would be padding on a 64-bit build)
        // DrawText and a link: the text's data, whose reference the call holds until it is made or
        // dropped; Draw: the image; AddZone: the payload.
        intptr_t word;
        int lineY;       // a link's underline
        int32_t payload; // a link's zone payload
        char* Text() const noexcept { return reinterpret_cast<char*>(word); }
        bool HoldsText() const noexcept { return kind == CallText || kind == CallLink; }
    };
    template <class T> static intptr_t AsWord(T* pointer) noexcept { return reinterpret_cast<intptr_t>(pointer); }

    // Each recorder writes only the fields its call is made from (a text has no c, d; an image no
    // colour): a store or two fewer a call, about 120 instructions off a chat and a list frame together.
    // The kind and the extra word are side by side, so that a constant pair is one store.
    static Call& Put(Call*& next, Kind kind, int a, int b, int extra, intptr_t word) noexcept {
        Call& call = *next++;
        call.kind = kind;
        call.extra = extra;
        call.a = a;
        call.b = b;
        call.word = word;
        return call;
    }
    static Call& PutBox(Call*& next, Kind kind, int a, int b, int c, int d, uint32_t colour, int extra,
                        intptr_t word) noexcept {
        Call& call = Put(next, kind, a, b, extra, word);
        call.c = c;
        call.d = d;
        call.colour = colour;
        return call;
    }
    static void PutText(Call*& next, const CString& text, int x, int y, uint32_t colour, int flags) noexcept {
        Put(next, CallText, x, y, flags, AsWord(text.AddRefData())).colour = colour;
    }
    static void PutZone(Call*& next, int left, int top, int width, int height, int ownerId, intptr_t payload) noexcept {
        Call& call = Put(next, CallZone, left, top, ownerId, payload);
        call.c = width;
        call.d = height;
    }
    static void PutLink(Call*& next, const CString& text, int left, int top, int width, int height, uint32_t colour,
                        int lineY, uint32_t lineColour, int ownerId, int32_t payload) noexcept {
        Call& call = PutBox(next, CallLink, left, top, width, height, colour, ownerId, AsWord(text.AddRefData()));
        call.lineColour = lineColour;
        call.lineY = lineY;
        call.payload = payload;
    }
    // True when the next call finds no room: one compare while there is. Grow, out of line
    // (frame_calls.cpp), makes more, and refuses for a closed frame, whose limit_ is pulled in to next_.
    bool Full() noexcept { return next_ == limit_ && !Grow(); }
    bool Grow() noexcept;
    // Moves the calls into new storage of capacity calls (at least as many as are recorded); false,
    // leaving everything as it was, when there is no memory.
    bool MoveTo(size_t capacity) noexcept;
    // Nothing more is recorded until the next Begin.
    void Close() noexcept {
        closed_ = true;
        limit_ = next_;
    }
    // A held text's data, never null (a string's data never is): said to the compiler, so that the
    // string the callee takes is made without a test for an empty one.
    static char* HeldText(const Call& call) noexcept {
        char* text = call.Text();
#if defined(__GNUC__)
        if (!text) __builtin_unreachable();
#endif
        return text;
    }
    // Makes one call, handing a text's reference to the callee (or dropping it when there is no
    // renderer); false when there was nobody to make it to (nothing happened at the host).
    template <class StopCheck>
    static bool Make(const Call& call, IHostRenderer* renderer, IHotZoneSink* sink, void* target,
                     StopCheck stopped) noexcept {
        // Tested in the order of how often frames hold them (texts, zones, images, links).
        const Kind kind = call.kind;
        if (kind == CallText) {
            if (!renderer) {
                CString::Adopt(call.Text());
                return false;
            }
            renderer->DrawText(target, PassTextRef(HeldText(call)), call.a, call.b, call.colour, call.extra);
            return true;
        }
        if (kind == CallZone) {
            if (!sink) return false;
            sink->AddZone(call.a, call.b, call.c, call.d, call.extra, call.word);
            return true;
        }
        if (kind == CallImage) {
            reinterpret_cast<IHostImage*>(call.word)->Draw(target, call.a, call.b, call.extra);
            return true;
        }
        if (kind == CallLink) return MakeLink(call, renderer, sink, target, stopped);
        if (!renderer) return false;
        if (kind == CallLine)
            renderer->DrawLine(target, call.a, call.b, call.c, call.d, call.colour, call.extra);
        else if (kind == CallHighlight)
            renderer->HighlightRect(target, call.a, call.b, call.c, call.d, call.colour);
        else // CallShade
            renderer->ShadeRect(target, call.a, call.b, call.c, call.d, call.colour);
        return true;
    }
    // A link's three calls, as Make would make its text, its underline and its zone. The stop checks
    // after the text and the underline are made here; one that says stop returns at once, and the
    // replay's own check after it, with no host call between, says stop again.
    template <class StopCheck>
    static bool MakeLink(const Call& call, IHostRenderer* renderer, IHotZoneSink* sink, void* target,
                         StopCheck stopped) noexcept {
        if (renderer) {
            renderer->DrawText(target, PassTextRef(HeldText(call)), call.a, call.b, call.colour, 0);
            if (stopped()) return true;
            // The right end is left + width in 32 bits: the box's right edge moved by the origin, as
            // the recorder's caller formed left and width from the box.
            const int right = WrapToInt(static_cast<long long>(call.a) + call.c);
            renderer->DrawLine(target, call.a, call.lineY, right, call.lineY, call.lineColour, 1);
            if (!sink || stopped()) return true;
        } else {
            CString::Adopt(call.Text());
            if (!sink) return false;
        }
        sink->AddZone(call.a, call.b, call.c, call.d, call.extra, call.payload);
        return true;
    }
    // Drops the text references the calls from held_ to next_ still hold (recorded, not made).
    void DropHeld() noexcept;

    // The calls recorded are calls_[0] up to next_, in storage of capacity_ calls; limit_ is where
    // recording stops (the end of the storage, or next_ once the frame is closed).
    std::unique_ptr<Call[]> calls_;
    size_t capacity_ = 0;
    Call* next_ = nullptr;
    Call* limit_ = nullptr;
    Call* held_ = nullptr;   // the calls from held_ to next_ hold their texts' references; those before, none
    bool replaying_ = false; // a replay is under way: Begin refuses
    bool closed_ = false;    // memory ran out, or the frame was replayed: nothing more is recorded
};
