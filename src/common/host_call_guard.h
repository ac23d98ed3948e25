// Keeps an object alive while it is inside a call to the host. Every host callback may call any
// operation of the component, the facade's Release and destruction included; an object that the
// owner destroys while one of its own calls is still out at the host is destroyed when that call
// returns, so the call finishes on live memory. The object sees that it was released in between
// (ReleasedSince) and stops calling the host. A run of many host calls (a paint) can instead watch one
// counter of everything that ends it (Breaks).
//
// The lifecycle rule, for every object that holds host resources:
// - A resource leaves its field before it is handed to the host: take it into a local, null the
//   field, then call ReleaseImage on the local's address. A callback of that call (a paint, an Init)
//   never finds the resource in the object.
// - Init and Release of an object never run inside each other's callbacks or inside the object's
//   destruction: such a nested call is refused (Init returns 0, Release does nothing) and leaves
//   nothing behind. LifecycleCall marks them; BeginDestruction marks a destructor that calls out.
// - Every hand-back of resources (Release, or an Init that hands back the earlier ones) calls
//   NoteRelease first, so that a call under way (a paint) stops at its next check of ReleasedSince.
//
//     class CPanel : public HostCallGuard<CPanel> { ... };
//     void CPanel::Paint() { const HostCallScope scope(this); ... if (ReleasedSince(scope)) return; }
//     int CPanel::Init(...) { const HostCallScope scope(this); const LifecycleCall call(this);
//                             if (call.Refused()) return 0; ... }
//     HostCallGuard<CPanel>::Destroy(panel);   // instead of delete
#pragma once

template <class T> class HostCallGuard {
public:
    // delete object now, or when its outermost call into the host has returned.
    static void Destroy(T* object) {
        if (!object) return;
        HostCallGuard& guard = *object;
        guard.doomed_ = true;
        if (guard.depth_ > 0) {
            guard.destroyPending_ = true;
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

    // Marks an Init or a Release of the object while it lives; refused (and then marking nothing)
    // inside another one or inside the destruction. Declare it after the call's HostCallScope, so that
    // it ends while the object still exists.
    class LifecycleCall {
    public:
        explicit LifecycleCall(T* object) : guard_(*object), refused_(guard_.inLifecycleCall_ || guard_.doomed_) {
            if (!refused_) guard_.inLifecycleCall_ = true;
        }
        ~LifecycleCall() {
            if (!refused_) guard_.inLifecycleCall_ = false;
        }
        LifecycleCall(const LifecycleCall&) = delete;
        LifecycleCall& operator=(const LifecycleCall&) = delete;
        bool Refused() const { return refused_; }

    private:
        HostCallGuard& guard_;
        const bool refused_;
    };

    // Called first by a destructor that calls out to the host: Init and Release are refused from then on.
    void BeginDestruction() { doomed_ = true; }
    // True once the object's destruction was asked for (pending or under way). Inside an Init, where
    // no other Init or Release can run, this is all that can end it after its own hand-back.
    bool DestructionAsked() const { return doomed_; }

    // Counts a hand-back of the object's resources (a Release, an Init that hands back the earlier
    // ones): scopes opened before it see it.
    void NoteRelease() {
        ++releases_;
        ++breaks_;
    }
    // True when the object handed its resources back or its destruction was asked for since scope began.
    bool ReleasedSince(const HostCallScope& scope) const { return doomed_ || releases_ != scope.releases_; }
    // Counts what ends a run of host calls under way: every Release, a destruction asked for, and the
    // object's own NoteBreak calls. A run takes BreaksBefore() before its first call and stops as soon as
    // Breaks() differs; a run begun after destruction was asked for stops after its first call.
    void NoteBreak() { ++breaks_; }
    unsigned Breaks() const { return breaks_; }
    unsigned BreaksBefore() const { return doomed_ ? breaks_ - 1 : breaks_; }
    // True while a call of this object is out at the host.
    bool InHostCall() const { return depth_ > 0; }

private:
    int depth_ = 0;                // open HostCallScopes: calls of the object out at the host
    bool destroyPending_ = false;  // Destroy came while depth_ > 0: delete when it returns to 0
    bool doomed_ = false;          // destruction asked for, pending or under way
    bool inLifecycleCall_ = false; // an Init or a Release of the object is under way
    unsigned releases_ = 0;        // hand-backs so far (NoteRelease)
    unsigned breaks_ = 0;          // hand-backs, destructions asked for and NoteBreak calls so far
};
