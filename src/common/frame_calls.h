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
    ~FrameCalls() { DropFrom(0); }

    // Starts a new frame: false while a replay of this list is under way (nothing may be recorded).
    bool Begin() noexcept {
        if (replaying_) return false;
        if (!replayed_) DropFrom(0); // a frame recorded and never replayed still holds its texts
        calls_.clear();
        replayed_ = false;
        full_ = false;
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
    // of the frame: a frame that cannot be recorded whole is cut short, never drawn out of order.
    void Text(const CString& text, int x, int y, uint32_t colour, int flags) noexcept {
        Call call = Make(Kind::Text, x, y, 0, 0, colour, flags);
        call.text = text.AddRefData();
        if (!Push(call)) CString::Adopt(call.text); // drops the reference again
    }
    void Line(int x1, int y1, int x2, int y2, uint32_t colour, int width) noexcept {
        Push(Make(Kind::Line, x1, y1, x2, y2, colour, width));
    }
    void Highlight(int left, int top, int width, int height, uint32_t colour) noexcept {
        Push(Make(Kind::Highlight, left, top, width, height, colour, 0));
    }
    void Shade(int left, int top, int width, int height, uint32_t colour) noexcept {
        Push(Make(Kind::Shade, left, top, width, height, colour, 0));
    }
    void Image(IHostImage* image, int x, int y, int flags) noexcept {
        if (!image) return;
        Call call = Make(Kind::Image, x, y, 0, 0, 0, flags);
        call.image = image;
        Push(call);
    }
    void Zone(int left, int top, int width, int height, int ownerId, intptr_t payload) noexcept {
        Call call = Make(Kind::Zone, left, top, width, height, 0, ownerId);
        call.payload = payload;
        Push(call);
    }

    size_t Size() const noexcept { return calls_.size(); }

    // Makes the recorded calls in order: drawing calls to renderer, zones to sink (either may be
    // null: its calls are skipped). After each call made, stopped() decides whether the frame ends;
    // the texts of calls not made are dropped. Returns false when the frame was stopped.
    template <class Stopped>
    bool Replay(IHostRenderer* renderer, IHotZoneSink* sink, void* target, Stopped stopped) noexcept {
        replaying_ = true;
        bool whole = true;
        size_t i = 0;
        for (; i < calls_.size(); ++i) {
            Call& call = calls_[i];
            char* text = call.text;
            call.text = nullptr; // from here on the reference is the call's, made or not
            if (!Make(call, text, renderer, sink, target)) continue;
            if (stopped()) {
                whole = false;
                ++i;
                break;
            }
        }
        DropFrom(i);
        replaying_ = false;
        replayed_ = true; // every text reference is gone: the next Begin has nothing to drop
        return whole;
    }

private:
    enum class Kind : int { Text, Line, Highlight, Shade, Image, Zone };
    struct Call {
        Kind kind;
        int a, b, c, d; // x, y (and x2, y2) or left, top, width, height
        uint32_t colour;
        int extra; // DrawText's flags, DrawLine's width, Draw's flags, AddZone's owner id
        char* text; // DrawText's reference, held until the call is made or dropped
        union {
            IHostImage* image; // Draw
            intptr_t payload;  // AddZone
        };
    };

    static Call Make(Kind kind, int a, int b, int c, int d, uint32_t colour, int extra) noexcept {
        Call call;
        call.kind = kind;
        call.a = a;
        call.b = b;
        call.c = c;
        call.d = d;
        call.colour = colour;
        call.extra = extra;
        call.text = nullptr;
        call.payload = 0;
        return call;
    }
    bool Push(const Call& call) noexcept {
        if (full_) return false;
        try {
            calls_.push_back(call);
            return true;
        } catch (...) {
            full_ = true;
            return false;
        }
    }
    // Makes one call; false when there was nobody to make it to (nothing happened at the host).
    static bool Make(const Call& call, char* text, IHostRenderer* renderer, IHotZoneSink* sink,
                     void* target) noexcept {
        switch (call.kind) {
        case Kind::Text:
            if (!renderer) {
                CString::Adopt(text);
                return false;
            }
            renderer->DrawText(target, PassTextRef(text), call.a, call.b, call.colour, call.extra);
            return true;
        case Kind::Line:
            if (!renderer) return false;
            renderer->DrawLine(target, call.a, call.b, call.c, call.d, call.colour, call.extra);
            return true;
        case Kind::Highlight:
            if (!renderer) return false;
            renderer->HighlightRect(target, call.a, call.b, call.c, call.d, call.colour);
            return true;
        case Kind::Shade:
            if (!renderer) return false;
            renderer->ShadeRect(target, call.a, call.b, call.c, call.d, call.colour);
            return true;
        case Kind::Image:
            call.image->Draw(target, call.a, call.b, call.extra);
            return true;
        case Kind::Zone:
            if (!sink) return false;
            sink->AddZone(call.a, call.b, call.c, call.d, call.extra, call.payload);
            return true;
        }
        return false;
    }
    // Drops the text references still held by calls from..end.
    void DropFrom(size_t from) noexcept {
        for (size_t i = from; i < calls_.size(); ++i) {
            if (calls_[i].text) CString::Adopt(calls_[i].text);
            calls_[i].text = nullptr;
        }
    }

    std::vector<Call> calls_;
    bool replaying_ = false; // a replay is under way: Begin refuses
    bool full_ = false;      // memory ran out in this frame: the rest of it is not recorded
    bool replayed_ = true;   // the frame recorded last was replayed: it holds no text references
};
