/*
 * Grows the list when a recorder meets limit_, and drops text references that no replay handed on.
 * When memory runs out, the frame is closed.
 */
#include "common/frame_calls.h"

#include <cstring>
#include <new>

bool FrameCalls::Grow() noexcept {
    if (closed_) return false;
    const size_t used = Size();
    if (MoveTo(used < 16 ? 32 : used * 2)) return true;
    Close();
    return false;
}

bool FrameCalls::MoveTo(size_t capacity) noexcept {
    if (capacity > SIZE_MAX / sizeof(Call)) return false;
    Call* const moved = new (std::nothrow) Call[capacity];
    if (!moved) return false;
    const size_t used = Size();
    // Call is trivially copyable: a text reference moves with its call.
    if (used > 0) std::memcpy(moved, calls_.get(), used * sizeof(Call));
    // Taken before reset frees the storage that held_ points into.
    const size_t held = static_cast<size_t>(held_ - calls_.get());
    calls_.reset(moved);
    capacity_ = capacity;
    next_ = moved + used;
    held_ = moved + held;
    // Reserve can move a closed frame; keeping limit_ at next_ still sends recorders to Grow's
    // refusal.
    limit_ = closed_ ? next_ : moved + capacity;
    return true;
}

void FrameCalls::DropHeld() noexcept {
    for (Call* call = held_; call < next_; ++call)
        if (call->HoldsText()) CString::Adopt(call->Text());
    held_ = next_;
}
