// Keeps an object alive while it is inside a call to the host. Every host callback may call any
// operation of the component, the facade's Release and destruction included; an object that the
// owner destroys while one of its own calls is still out at the host is destroyed when that call
// returns, so the call finishes on live memory. The object sees that it was released in between
// (ReleasedSince) and stops calling the host.
//
// The guard's state, in one sentence: while depth_ > 0 the object is not deleted; once doomed_ it
// refuses Init and Release, every scope sees itself released, and it is deleted as depth_ returns to
// 0; inLifecycleCall_ refuses an Init or a Release inside another; releases_ tells a scope whether a
// hand-back (or the destruction) happened since it began.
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
        guard.Doom();
        if (guard.depth_ == 0) guard.DeleteNow(object); // an object being destroyed holds depth_ above 0
    }

protected:
    class HostCallScope {
    public:
        // A scope begun once the destruction was asked for starts one hand-back behind: released already.
        explicit HostCallScope(T* object)
            : object_(object),
              releases_(object->HostCallGuard::releases_ - (object->HostCallGuard::doomed_ ? 1u : 0u)) {
            ++object->HostCallGuard::depth_;
        }
        ~HostCallScope() {
            HostCallGuard& guard = *object_;
            if (--guard.depth_ == 0 && guard.doomed_) guard.DeleteNow(object_);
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

    // Called first by a destructor that calls out to the host: Init and Release are refused from then
    // on, and scopes its callbacks open never delete the object again.
    void BeginDestruction() {
        if (!doomed_) ++depth_; // a plain delete: held as DeleteNow holds it for Destroy
        Doom();
    }
    // True once the object's destruction was asked for (pending or under way). Inside an Init, where
    // no other Init or Release can run, this is all that can end it after its own hand-back.
    bool DestructionAsked() const { return doomed_; }

    // Counts a hand-back of the object's resources (a Release, an Init that hands back the earlier
    // ones): scopes opened before it see it.
    void NoteRelease() { ++releases_; }
    // True when the object handed its resources back or its destruction was asked for since scope began.
    // One load and compare: a paint asks after every host call of its frame (about 100 a frame), and
    // the asking for destruction counts as a hand-back (Doom) for this alone.
    bool ReleasedSince(const HostCallScope& scope) const { return releases_ != scope.releases_; }
    // True while a call of this object is out at the host.
    bool InHostCall() const { return depth_ > 0; }

private:
    // Marks the destruction asked for, counted once as a hand-back: the scopes open see it. releases_
    // only grows (4 billion hand-backs wrap it), so a scope begun later, one behind, never matches it.
    void Doom() {
        if (doomed_) return;
        doomed_ = true;
        ++releases_;
    }
    // Deletes the object, holding depth_ above 0 for good first: scopes that its destructor's
    // callbacks open and close never delete it a second time.
    void DeleteNow(T* object) {
        ++depth_;
        delete object;
    }

    int depth_ = 0;                // open HostCallScopes, plus one while the object is being destroyed
    bool doomed_ = false;          // destruction asked for, pending or under way
    bool inLifecycleCall_ = false; // an Init or a Release of the object is under way
    unsigned releases_ = 0;        // hand-backs so far (NoteRelease), and one for the destruction asked for
};
