// The host-call guard: what a scope sees of releases, breaks and a destruction asked for while a call
// is out at the host, and when the destruction happens.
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
        bool released;     // ReleasedSince after the call
        bool broken;       // Breaks() moved on from BreaksBefore() taken before the call
        bool brokenBefore; // Breaks() already differed from BreaksBefore() before the call
    };
    Seen Call(const std::function<void(Guarded&)>& host) {
        const HostCallScope scope(this);
        const unsigned before = BreaksBefore();
        const bool brokenBefore = Breaks() != before;
        host(*this);
        return {ReleasedSince(scope), Breaks() != before, brokenBefore};
    }
    void Release() { NoteRelease(); }
    void Break() { NoteBreak(); }

private:
    bool* destroyed_;
};

TEST(HostCallGuard, WhatAScopeSeesOfTheEventsOfItsCall) {
    const struct {
        const char* name;
        std::function<void(Guarded&)> host;
        bool released, broken;
    } cases[] = {
        {"nothing", [](Guarded&) {}, false, false},
        {"a break of the object's own", [](Guarded& g) { g.Break(); }, false, true},
        {"a release", [](Guarded& g) { g.Release(); }, true, true},
        {"a destruction asked for", [](Guarded& g) { Guarded::Destroy(&g); }, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool destroyed = false;
        Guarded* object = new Guarded(&destroyed);
        const Guarded::Seen seen = object->Call(c.host);
        EXPECT_EQ(seen.released, c.released);
        EXPECT_EQ(seen.broken, c.broken);
        EXPECT_FALSE(seen.brokenBefore);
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
        // A call begun after the destruction was asked for: released, and broken from the start,
        // although nothing happens during it.
        inner = g.Call([](Guarded&) {});
        EXPECT_FALSE(destroyed);
    });
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(outer.released && outer.broken);
    EXPECT_TRUE(inner.released && inner.broken && inner.brokenBefore);
}

} // namespace
