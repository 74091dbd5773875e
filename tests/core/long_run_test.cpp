#include <gtest/gtest.h>

#include <cmath>

#include "tick_support.h"

namespace dv {
namespace {

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Every pose the game moves, and the player's motion, is a number.
bool posesFinite(const Game& g) {
    for (const auto& t : g.entities.transforms)
        if (t && !(finite(t->position) && finite(t->previousPosition) && std::isfinite(t->heading))) return false;
    for (const auto& v : g.entities.vehicles)
        if (v && !(std::isfinite(v->speed) && std::isfinite(v->lateralSpeed) && std::isfinite(v->roll))) return false;
    const Character& c = *g.entities.character(g.entities.playerCharacterId);
    return finite(c.velocity) && std::isfinite(c.verticalSpeed);
}

// The city headless for ten seconds on foot with no input, then ten seconds
// driving hard forward and back with the wheel swinging, into whatever stands
// in the way. The
// full ten thousand ticks run through `dvprobe sim` on the release build.
TEST(LongRun, CityTicksNeverProduceANaNPose) {
    auto g = dvtest::newGame();
    for (int i = 0; i < 1200; ++i) {
        tick(*g, emptyInput(0), tickSeconds);
        ASSERT_TRUE(posesFinite(*g)) << "tick " << i;
    }
    dvtest::seatPlayer(*g);
    float path = 0;
    for (int i = 0; i < 1200; ++i) {
        ControlInput in = emptyInput(0);
        // Forward and back, so that a wall met on the way is left again.
        in.throttle = (i / 300) % 2 ? -1.0f : 1.0f;
        in.steer = std::sin(float(i) * 0.01f);
        in.handbrake = (i / 240) % 2;
        tick(*g, in, tickSeconds);
        ASSERT_TRUE(posesFinite(*g)) << "driving tick " << i;
        const Transform& pose = dvtest::carPose(*g);
        path += length(pose.position - pose.previousPosition);
    }
    EXPECT_GT(path, 15.0f);
}

}
}
