// Keeps an object alive while it is inside a call to the host. Every host callback may call any
// operation of the component, the facade's Release and destruction included; an object that the
// owner destroys while one of its own calls is still out at the host is destroyed when that call
// returns, so the call finishes on live memory. The object sees that it was released in between
// (ReleasedSince) and stops calling the host. A run of many host calls (a paint) can instead watch one
// counter of everything that ends it (Breaks).
//
//     class CPanel : public HostCallGuard<CPanel> { ... };
//     void CPanel::Paint() { const HostCallScope scope(this); ... if (ReleasedSince(scope)) return; }
//     HostCallGuard<CPanel>::Destroy(panel);   // instead of delete
#pragma once

template <class T> class HostCallGuard {
public:
    // delete object now, or when its outermost call into the host has returned.
    static void Destroy(T* object) {
        if (!object) return;
        HostCallGuard& guard = *object;
        if (guard.depth_ > 0) {
            guard.destroyPending_ = true;
            guard.doomed_ = true;
            ++guard.breaks_;
        } else {
            delete object;
        }
    }

protected:
    class HostCallScope {
    public:
        explicit HostCallScope(T* object) : object_(object), releases_(object->HostCallGuard::releases_) {
            ++object->HostCallGuard::depth_;
        }
        ~HostCallScope() {
            HostCallGuard& guard = *object_;
            if (--guard.depth_ == 0 && guard.destroyPending_) {
                guard.destroyPending_ = false; // the destructor may open scopes of its own
                delete object_;
            }
        }
        HostCallScope(const HostCallScope&) = delete;
        HostCallScope& operator=(const HostCallScope&) = delete;

    private:
        friend class HostCallGuard;
        T* object_;
        unsigned releases_;
    };

    // Counts a Release: scopes opened before it see it.
    void NoteRelease() {
        ++releases_;
        ++breaks_;
    }
    // True when the object was released or its destruction was asked for since scope began.
    bool ReleasedSince(const HostCallScope& scope) const { return doomed_ || releases_ != scope.releases_; }
    // Counts what ends a run of host calls under way: every Release, a destruction asked for, and the
    // object's own NoteBreak calls. A run takes BreaksBefore() before its first call and stops as soon as
    // Breaks() differs; a run begun after destruction was asked for stops after its first call.
    void NoteBreak() { ++breaks_; }
    unsigned Breaks() const { return breaks_; }
    unsigned BreaksBefore() const { return doomed_ ? breaks_ - 1 : breaks_; }
    // True while a call of this object is out at the host.
    bool InHostCall() const { return depth_ > 0; }

    // Marks an operation that must not run again from inside a host callback of its own (an Init
    // re-entered from the renderer's LoadImage would load over the images it is loading): while one
    // lives, Busy() is true.
    class Exclusive {
    public:
        explicit Exclusive(HostCallGuard& guard) : guard_(guard) { guard_.busy_ = true; }
        ~Exclusive() { guard_.busy_ = false; }
        Exclusive(const Exclusive&) = delete;
        Exclusive& operator=(const Exclusive&) = delete;

    private:
        HostCallGuard& guard_;
    };
    bool Busy() const { return busy_; }

private:
    int depth_ = 0;
    bool destroyPending_ = false;
    bool doomed_ = false; // destruction asked for: pending, or running
    bool busy_ = false;   // an Exclusive operation is under way
    unsigned releases_ = 0;
    unsigned breaks_ = 0;
};
