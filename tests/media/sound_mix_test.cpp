/*
 * Drives the sound mix one frame at a time against the shared game and reads back what it leaves
 * on an offline audio device. Each test calls frame(), which builds a camera looking along -z from
 * a chosen eye and passes the menu and sound flags to updateSoundMix. Each test then inspects
 * either the synth parameters through audioParams or the events pushed to the device ring. The mix
 * state is rebuilt from the game before every test, and takeEvents empties the ring so that each
 * check sees only the events of the frames since the last call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/control_input.h"
#include "core/game.h"
#include "core/geography.h"
#include "media/media.h"
#include "render/camera_view.h"
#include "support/shared_game.h"

namespace {

// Fixed point that the party-music test measures its distances from.
constexpr dv::Vec3 party{973.0f, 0.0f, 1745.0f};

class SoundMix : public dvtest::SharedGameTest<SoundMix> {
protected:
    // A device without output: what the mix sets and pushes stays readable.
    dv::AudioDevice device{dv::AudioOutput::offline};
    // Carries over between frames, such as the listener's previous distance used for Doppler, so
    // the order of frame() calls within a test matters.
    dv::SoundMixState state;
    dv::ControlInput input;

    // Runs before every test so that no Doppler or event history leaks in from a previous test on
    // the shared game.
    void SetUp() override { dv::initSoundMixState(state, *game); }

    static dv::CameraView viewFrom(dv::Vec3 eye) {
        dv::CameraView v;
        v.eye = eye;
        // Looking along -z puts +x on the listener's right, which is why events at +x pan to 1.0
        // and events at -x pan to -1.0.
        v.target = eye + dv::Vec3{0.0f, 0.0f, -1.0f};
        return v;
    }
    void frame(dv::Vec3 eye, float dt = 1.0f / 60.0f, bool menuOpen = false, bool menuAtStart = false,
               bool soundOn = true) {
        dv::updateSoundMix(state, device, *game, viewFrom(eye), input, dt, 0.0f, menuOpen, menuAtStart, soundOn);
    }
    // The events pushed since the last call, and the ring emptied.
    std::vector<dv::AudioEvent> takeEvents() {
        std::vector<dv::AudioEvent> events = dv::pendingAudioEvents(device);
        // Draining after copying means a second call returns only events pushed after this one.
        device.ring.drain([](const dv::AudioEvent&) {});
        return events;
    }
    dv::Vec3 carPosition() const { return game->entities.transform(game->entities.playerVehicleId)->position; }
};

TEST_F(SoundMix, OpeningTheMenuSilencesOnceAndThenLeavesTheVoicesAlone) {
    frame(carPosition() + dv::Vec3{3.0f, 1.5f, 0.0f}, 1.0f / 60.0f, false, false, true);
    // Opening the menu zeroes every level, resets the traffic rpm to 650 and marks the distance
    // history as unset (-1).
    frame(carPosition(), 0.0f, true, false);
    dv::SynthParams p = dv::audioParams(device);
    for (float v : {p.engineRpm, p.engineVolume, p.roadNoise, p.rainLevel, p.sirenLevel, p.trafficLevel,
                    p.waterLevel, p.musicLevel})
        EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(p.trafficRpm, 650.0f);
    EXPECT_EQ(state.previousDistance, -1.0f);

    // While the menu stays open nothing but the music is touched.
    dv::setEngineSound(device, 2000.0f, 0.5f);
    // With the menu still open, a value set straight on the device survives the frame.
    frame(carPosition(), 0.0f, true, true);
    EXPECT_EQ(dv::audioParams(device).engineRpm, 2000.0f);

    // The first frame after the menu has no Doppler history.
    frame(carPosition() + dv::Vec3{40.0f, 0.0f, 0.0f}, 0.0f, false, true);
    // The eye jumps 40 m, but with no previous distance the pitch stays at 1.0 instead of showing
    // a huge speed.
    EXPECT_EQ(dv::audioParams(device).enginePitch, 1.0f);

    // With the sound switched off only the music is set, to silence.
    dv::setEngineSound(device, 2500.0f, 0.4f);
    dv::setPartyMusic(device, 0.5f);
    frame(party, 1.0f / 60.0f, false, false, false);
    EXPECT_EQ(dv::audioParams(device).musicLevel, 0.0f);
    EXPECT_EQ(dv::audioParams(device).engineRpm, 2500.0f);
}

TEST_F(SoundMix, DopplerOfTheEngineIsClampedAtSixtyMetresASecond) {
    struct Case {
        float from, to; // m from the car
        float pitch;
    };
    // Each step spans 0.1 s, so 10→30 m recedes at 200 m/s and is clamped to 60, giving
    // 343/(343+60). 30→10 approaches at 200 and is clamped to -60, giving 343/283. 20→21 is only
    // 10 m/s, giving 343/353.
    const Case cases[] = {{10.0f, 30.0f, 343.0f / 403.0f}, {30.0f, 10.0f, 343.0f / 283.0f}, {20.0f, 21.0f, 343.0f / 353.0f}};
    for (const Case& c : cases) {
        dv::initSoundMixState(state, *game);
        // The first frame after a reset has no history, so it must give pitch 1.0 before the
        // second frame can measure speed.
        frame(carPosition() + dv::Vec3{c.from, 0.0f, 0.0f}, 0.1f);
        EXPECT_EQ(dv::audioParams(device).enginePitch, 1.0f);
        frame(carPosition() + dv::Vec3{c.to, 0.0f, 0.0f}, 0.1f);
        EXPECT_NEAR(dv::audioParams(device).enginePitch, c.pitch, 1e-5f) << c.from << " to " << c.to;
    }
}

TEST_F(SoundMix, PartyMusicFadesOutBetweenTenAndSeventySevenMetres) {
    struct Case {
        float distance, level;
    };
    // Full level 0.62 up to 10 m, then linear to zero at 77 m, so the midpoint 43.5 m gives 0.31.
    const Case cases[] = {{0.0f, 0.62f}, {10.0f, 0.62f}, {43.5f, 0.31f}, {77.0f, 0.0f}, {300.0f, 0.0f}};
    for (const Case& c : cases) {
        frame(party + dv::Vec3{0.0f, 0.0f, c.distance});
        EXPECT_NEAR(dv::audioParams(device).musicLevel, c.level, 1e-5f) << c.distance;
    }
}

TEST_F(SoundMix, AFootstepEverySeventySixCentimetres) {
    const float before = game->distanceMoved;
    ASSERT_FALSE(game->isPlayerInVehicle());
    struct Step {
        float moved;
        int steps;
    };
    // The cases sit just at and just past multiples of 0.76 m, so a step sounds only once the
    // distance passes a mark, and only once per mark.
    const Step walk[] = {{0.76f, 0}, {0.7601f, 1}, {1.52f, 0}, {1.5203f, 1}, {1.6f, 0}};
    for (const Step& s : walk) {
        game->distanceMoved = s.moved;
        frame(game->playerTransform()->position + dv::Vec3{0.0f, 2.0f, 4.0f});
        int steps = 0;
        // The test counts events of kind 4 or 5 as the footsteps.
        for (const dv::AudioEvent& e : takeEvents()) steps += e.kind == 4 || e.kind == 5;
        EXPECT_EQ(steps, s.steps) << s.moved;
    }
    // Restored so that later tests on the shared game see the original distance.
    game->distanceMoved = before;
}

TEST_F(SoundMix, EachNewEventSoundsOnce) {
    dv::Game& g = *game;
    const dv::Vec3 eye = carPosition() + dv::Vec3{0.0f, 2.0f, 5.0f};
    frame(eye);
    takeEvents();
    const dv::GameCounters counters = g.counters;

    // Two impacts in one tick: only the last record is heard.
    g.lastImpact.serial += 2;
    g.lastImpact.kind = 2;
    g.lastImpact.strength = 0.8f;
    g.lastImpact.position = eye + dv::Vec3{10.0f, 0.0f, 0.0f};
    g.crashSound.serial += 1;
    g.crashSound.strength = 0.5f;
    g.crashSound.position = eye;
    g.lastShot.serial += 1;
    g.lastShot.suppressed = 1;
    g.lastShot.muzzle = eye + dv::Vec3{0.0f, 0.0f, -10.0f};
    g.glassSound.horn.serial += 1;
    g.glassSound.horn.position = eye + dv::Vec3{-20.0f, 0.0f, 0.0f};
    g.counters.add(dv::Counter::waterEntries);
    g.counters.add(dv::Counter::unflips);
    frame(eye);
    std::vector<dv::AudioEvent> events = takeEvents();
    struct Expected {
        int kind;
        float volume;
        float pan;
    };
    // The pan toward the car is the x share of the direction to it, with the length floored at 0.1
    // m so that a car at the eye cannot divide by zero.
    const float carPan = dv::dot(carPosition() - eye, dv::Vec3{1, 0, 0}) / std::max(dv::length(carPosition() - eye), 0.1f);
    const Expected expected[] = {
        {8, 0.88f, carPan},                        // splash
        {1, 0.3f, 0.0f},                           // crash into a prop
        {2, 0.8f, 1.0f},                           // the impact, to the right
        {11, 0.65f / 1.3f, 0.0f},                  // suppressed shot 10 m ahead
        {7, 0.72f / (1.0f + 0.056f * 20.0f), -1.0f}, // horn to the left
        {1, 0.48f, carPan},                        // the car put back on its wheels
    };
    // Six events in a fixed order, one per changed source, so any extra or missing sound fails
    // here before the per-event checks.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].kind) << i;
        EXPECT_NEAR(events[i].volume, expected[i].volume, 1e-5f) << i;
        EXPECT_NEAR(events[i].pan, expected[i].pan, 1e-5f) << i;
    }
    // Nothing new: nothing sounds.
    frame(eye);
    EXPECT_TRUE(takeEvents().empty());
    // Counters are put back because the water-entry and unflip counts live in the shared game.
    g.counters = counters;
}

TEST_F(SoundMix, SurfAtSeaSilentFarInland) {
    // A point far inland and away from both lakes, found on a coarse grid.
    dv::Vec3 inland;
    bool found = false;
    // A 40 m grid over ±2000 m, stopping at the first point more than 120 m inside the coast and
    // over 200 m from both lake centres.
    for (float x = -2000.0f; x <= 2000.0f && !found; x += 40.0f)
        for (float z = -2000.0f; z <= 2000.0f && !found; z += 40.0f) {
            float lake1 = dv::length(dv::Vec3{x - 216.0f, 0.0f, z - 216.0f});
            float lake2 = dv::length(dv::Vec3{x + 288.0f, 0.0f, z - 288.0f});
            if (dv::coastDistance(x, z) < -120.0f && lake1 > 200.0f && lake2 > 200.0f) {
                inland = {x, 2.0f, z};
                found = true;
            }
        }
    ASSERT_TRUE(found);
    frame(inland);
    EXPECT_EQ(dv::audioParams(device).waterLevel, 0.0f);

    dv::Vec3 sea{2200.0f, 2.0f, -2200.0f};
    // Over 7 m out to sea the water level reaches its full 0.6.
    ASSERT_GT(dv::coastDistance(sea), 7.0f);
    frame(sea);
    EXPECT_NEAR(dv::audioParams(device).waterLevel, 0.6f, 1e-6f);
}

}
