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
#pragma once

#include <cstdint>
#include <vector>

#include "common/text_arg.h"
#include "roompanels/host.h"

class FrameCalls {
public:
    FrameCalls() = default;
    FrameCalls(const FrameCalls&) = delete;
    FrameCalls& operator=(const FrameCalls&) = delete;
    ~FrameCalls() { DropHeld(); }

    // Starts a new frame: false while a replay of this list is under way (nothing may be recorded).
    bool Begin() noexcept {
        if (replaying_) return false;
        DropHeld();
        calls_.clear();
        held_ = 0;
        closed_ = false;
        return true;
    }
    // Reserves room for count calls up front (a panel does this once), so that early frames do not
    // allocate either. Memory that runs out leaves the list as it was.
    void Reserve(size_t count) noexcept {
        try {
            calls_.reserve(count);
        } catch (...) {
        }
    }

    // Recorders, one per host call. A call that finds no memory is dropped, and so is every later one
    // of the frame: a frame that cannot be recorded whole is cut short, never drawn out of order. Once
    // replayed (or while it is), a frame takes no more calls until the next Begin.
    void Text(const CString& text, int x, int y, uint32_t colour, int flags) noexcept {
        if (closed_) return;
        char* data = text.AddRefData();
        if (!Push(CallText, x, y, 0, 0, colour, flags, reinterpret_cast<intptr_t>(data)))
            CString::Adopt(data); // drops the reference again
    }
    void Line(int x1, int y1, int x2, int y2, uint32_t colour, int width) noexcept {
        if (!closed_) Push(CallLine, x1, y1, x2, y2, colour, width, 0);
    }
    void Highlight(int left, int top, int width, int height, uint32_t colour) noexcept {
        if (!closed_) Push(CallHighlight, left, top, width, height, colour, 0, 0);
    }
    void Shade(int left, int top, int width, int height, uint32_t colour) noexcept {
        if (!closed_) Push(CallShade, left, top, width, height, colour, 0, 0);
    }
    void Image(IHostImage* image, int x, int y, int flags) noexcept {
        if (image && !closed_) Push(CallImage, x, y, 0, 0, 0, flags, reinterpret_cast<intptr_t>(image));
    }
    void Zone(int left, int top, int width, int height, int ownerId, intptr_t payload) noexcept {
        if (!closed_) Push(CallZone, left, top, width, height, 0, ownerId, payload);
    }

    size_t Size() const noexcept { return calls_.size(); }

    // Makes the recorded calls in order: drawing calls to renderer, zones to sink (either may be
    // null: its calls are skipped). After each call made, stopped() decides whether the frame ends;
    // the texts of calls not made are dropped. Returns false when the frame was stopped, or when a
    // replay of this list was already under way (nothing is made twice).
    template <class Stopped>
    bool Replay(IHostRenderer* renderer, IHotZoneSink* sink, void* target, Stopped stopped) noexcept {
        if (replaying_) return false;
        replaying_ = true;
        closed_ = true;
        bool whole = true;
        // The list does not change while it is replayed (nothing is recorded), so its ends hold.
        Call* call = calls_.data();
        Call* const end = call + calls_.size();
        while (call != end) {
            const bool made = Make(*call++, renderer, sink, target);
            if (made && stopped()) {
                whole = false;
                break;
            }
        }
        held_ = static_cast<size_t>(call - calls_.data()); // the texts before it went with their calls
        DropHeld();
        replaying_ = false;
        return whole;
    }

private:
    enum Kind : int { CallText, CallLine, CallHighlight, CallShade, CallImage, CallZone };
    struct Call {
        Call(Kind k, int a0, int b0, int c0, int d0, uint32_t colour0, int extra0, intptr_t word0) noexcept
            : kind(k), a(a0), b(b0), c(c0), d(d0), colour(colour0), extra(extra0), word(word0) {}
        Kind kind;
        int a, b, c, d; // x, y (and x2, y2) or left, top, width, height
        uint32_t colour;
        int extra; // DrawText's flags, DrawLine's width, Draw's flags, AddZone's owner id
        // DrawText: the text's data, whose reference the call holds until it is made or dropped;
        // Draw: the image; AddZone: the payload.
        intptr_t word;
        char* Text() const noexcept { return reinterpret_cast<char*>(word); }
    };

    // Records a call, built in place from its fields.
    bool Push(Kind kind, int a, int b, int c, int d, uint32_t colour, int extra, intptr_t word) noexcept {
        try {
            calls_.emplace_back(kind, a, b, c, d, colour, extra, word);
            return true;
        } catch (...) {
            closed_ = true;
            return false;
        }
    }
    // Makes one call, handing a text's reference to the callee (or dropping it when there is no
    // renderer); false when there was nobody to make it to (nothing happened at the host).
    static bool Make(const Call& call, IHostRenderer* renderer, IHotZoneSink* sink, void* target) noexcept {
        switch (call.kind) {
        case CallText:
            if (!renderer) {
                CString::Adopt(call.Text());
                return false;
            }
            renderer->DrawText(target, PassTextRef(call.Text()), call.a, call.b, call.colour, call.extra);
            return true;
        case CallLine:
            if (!renderer) return false;
            renderer->DrawLine(target, call.a, call.b, call.c, call.d, call.colour, call.extra);
            return true;
        case CallHighlight:
            if (!renderer) return false;
            renderer->HighlightRect(target, call.a, call.b, call.c, call.d, call.colour);
            return true;
        case CallShade:
            if (!renderer) return false;
            renderer->ShadeRect(target, call.a, call.b, call.c, call.d, call.colour);
            return true;
        case CallImage:
            reinterpret_cast<IHostImage*>(call.word)->Draw(target, call.a, call.b, call.extra);
            return true;
        case CallZone:
            if (!sink) return false;
            sink->AddZone(call.a, call.b, call.c, call.d, call.extra, call.word);
            return true;
        }
        return false;
    }
    // Drops the text references the calls from held_ on still hold (recorded, not made).
    void DropHeld() noexcept {
        Call* const end = calls_.data() + calls_.size();
        for (Call* call = calls_.data() + held_; call < end; ++call)
            if (call->kind == CallText) CString::Adopt(call->Text());
        held_ = calls_.size();
    }

    std::vector<Call> calls_;
    size_t held_ = 0;        // calls_[held_..] hold their texts' references; those before hold none
    bool replaying_ = false; // a replay is under way: Begin refuses
    bool closed_ = false;    // memory ran out, or the frame was replayed: nothing more is recorded
};
