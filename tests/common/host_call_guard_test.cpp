// The host-call guard: what a scope sees of releases and a destruction asked for while a call is out
// at the host, and when the destruction happens.
#include <gtest/gtest.h>

#include <functional>

#include "common/host_call_guard.h"

namespace {

// An object with a guard; a "host call" is the function handed to Call, run inside a scope.
class Guarded : public HostCallGuard<Guarded> {
public:
    explicit Guarded(bool* destroyed) : destroyed_(destroyed) {}
    ~Guarded() { *destroyed_ = true; }

    struct Seen {
        bool releasedBefore; // ReleasedSince before the call
        bool released;       // ReleasedSince after the call
    };
    Seen Call(const std::function<void(Guarded&)>& host) {
        const HostCallScope scope(this);
        const bool before = ReleasedSince(scope);
        host(*this);
        return {before, ReleasedSince(scope)};
    }
    void Release() { NoteRelease(); }

private:
    bool* destroyed_;
};

TEST(HostCallGuard, WhatAScopeSeesOfTheEventsOfItsCall) {
    const struct {
        const char* name;
        std::function<void(Guarded&)> host;
        bool released;
    } cases[] = {
        {"nothing", [](Guarded&) {}, false},
        {"a release", [](Guarded& g) { g.Release(); }, true},
        {"a destruction asked for", [](Guarded& g) { Guarded::Destroy(&g); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool destroyed = false;
        Guarded* object = new Guarded(&destroyed);
        const Guarded::Seen seen = object->Call(c.host);
        EXPECT_EQ(seen.released, c.released);
        EXPECT_FALSE(seen.releasedBefore);
        if (!destroyed) Guarded::Destroy(object);
        EXPECT_TRUE(destroyed);
    }
}

TEST(HostCallGuard, DestructionWaitsForTheOutermostCallAndLaterCallsSeeItAtOnce) {
    bool destroyed = false;
    Guarded* object = new Guarded(&destroyed);
    Guarded::Seen inner = {};
    const Guarded::Seen outer = object->Call([&](Guarded& g) {
        Guarded::Destroy(&g);
        EXPECT_FALSE(destroyed);
        // A call begun after the destruction was asked for: released from the start, although
        // nothing happens during it.
        inner = g.Call([](Guarded&) {});
        EXPECT_FALSE(destroyed);
    });
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(outer.released);
    EXPECT_TRUE(inner.released && inner.releasedBefore);
}

} // namespace

namespace {

// An object whose Init and Release are lifecycle calls: each runs the host function inside it.
class Cycled : public HostCallGuard<Cycled> {
public:
    explicit Cycled(bool* destroyed) : destroyed_(destroyed) {}
    ~Cycled() {
        BeginDestruction();
        if (inDestruction) inDestruction(*this);
        *destroyed_ = true;
    }
    // True when the call ran, false when it was refused.
    bool Init(const std::function<void(Cycled&)>& host) { return Lifecycle(host); }
    bool Release(const std::function<void(Cycled&)>& host) { return Lifecycle(host); }
    // Whether a scope begun now sees the object released from its start.
    bool ReleasedFromTheStart() {
        const HostCallScope scope(this);
        return ReleasedSince(scope);
    }
    std::function<void(Cycled&)> inDestruction;

private:
    bool Lifecycle(const std::function<void(Cycled&)>& host) {
        const HostCallScope scope(this);
        const LifecycleCall call(this);
        if (call.Refused()) return false;
        if (host) host(*this);
        return true;
    }
    bool* destroyed_;
};

TEST(HostCallGuard, InitAndReleaseAreRefusedInsideEachOtherAndInsideTheDestruction) {
    const auto nothing = [](Cycled&) {};
    const struct {
        const char* name;
        bool (Cycled::*outer)(const std::function<void(Cycled&)>&);
        bool (Cycled::*inner)(const std::function<void(Cycled&)>&);
    } cases[] = {
        {"Init in Init", &Cycled::Init, &Cycled::Init},
        {"Release in Init", &Cycled::Init, &Cycled::Release},
        {"Init in Release", &Cycled::Release, &Cycled::Init},
        {"Release in Release", &Cycled::Release, &Cycled::Release},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool destroyed = false;
        Cycled* object = new Cycled(&destroyed);
        bool inner = true;
        EXPECT_TRUE((object->*c.outer)([&](Cycled& o) { inner = (o.*c.inner)(nothing); }));
        EXPECT_FALSE(inner);
        // Refused only while the other one runs, and after a destruction was asked for.
        EXPECT_TRUE((object->*c.inner)(nothing));
        EXPECT_TRUE((object->*c.outer)([&](Cycled& o) {
            Cycled::Destroy(&o);
            inner = (o.*c.inner)(nothing);
        }));
        EXPECT_FALSE(inner);
        EXPECT_TRUE(destroyed);
    }
    for (bool (Cycled::*call)(const std::function<void(Cycled&)>&) : {&Cycled::Init, &Cycled::Release}) {
        bool destroyed = false, ran = true;
        Cycled* object = new Cycled(&destroyed);
        object->inDestruction = [&](Cycled& o) { ran = (o.*call)(nothing); };
        Cycled::Destroy(object);
        EXPECT_TRUE(destroyed);
        EXPECT_FALSE(ran) << "a call from inside the destruction";
    }
    // A destructor whose callbacks open and close scopes of the object deletes it once, whether it
    // came through Destroy (at once or when the outermost call returned) or through a plain delete.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        bool destroyed = false;
        int refused = 0;
        Cycled* object = new Cycled(&destroyed);
        object->inDestruction = [&](Cycled& o) {
            refused += !o.Init(nothing);
            refused += !o.Release(nothing);
        };
        if (way == 0) Cycled::Destroy(object);
        if (way == 1) object->Init([](Cycled& o) { Cycled::Destroy(&o); });
        if (way == 2) delete object;
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(refused, 2);
    }
}

// A plain delete asks for the destruction from inside the destructor: a scope its callbacks begin
// sees the object released from the start, as one begun after Destroy does.
TEST(HostCallGuard, ScopesBegunInsideAPlainDeleteSeeTheObjectReleased) {
    bool destroyed = false, released = false;
    Cycled* object = new Cycled(&destroyed);
    object->inDestruction = [&](Cycled& o) { released = o.ReleasedFromTheStart(); };
    delete object;
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(released);
}

} // namespace
