/*
 * Checks the audio event ring and the audio device from outside. The ring accepts 63 pending
 * events, refuses the next one without writing it, and has room again once drain has handed the
 * events back in push order. The device setters clamp the synthesiser parameters, which
 * audioParams reads back, and each push helper picks an event kind, volume and pan, which
 * pendingAudioEvents returns in order. A system output whose named device cannot be opened still
 * takes parameters but keeps no events.
 */
#include <gtest/gtest.h>

#include <vector>

#include "media/media.h"

namespace {

// True when the ring reports exactly count events waiting for the consumer.
bool samePending(const dv::AudioEventRing& ring, int count) { return ring.pending() == count; }

}

TEST(AudioEventRing, HoldsSixtyThreeAndDropsTheNext) {
    dv::AudioEventRing ring;
    // Kinds cycle through 0..12, so event 62 carries 62 % 13 = 10.
    for (int i = 0; i < 63; ++i) EXPECT_TRUE(ring.push({0.5f, 0.0f, i % 13}));
    EXPECT_TRUE(samePending(ring, 63));
    // The 64th push is refused rather than overwriting the oldest event, and the count stays at
    // 63.
    EXPECT_FALSE(ring.push({1.0f, 1.0f, 12}));
    EXPECT_TRUE(samePending(ring, 63));
    // Slot 63 exists but is still zero-initialised, which shows the refused push left storage
    // untouched.
    EXPECT_EQ(ring.slots[63].kind, 0);  // The dropped event wrote nothing

    // Once the consumer has taken them, there is room again, in order.
    std::vector<int> kinds;
    // drain hands each event to the callback oldest first and empties the ring, so one later push
    // gives a count of 1.
    ring.drain([&](const dv::AudioEvent& e) { kinds.push_back(e.kind); });
    ASSERT_EQ(kinds.size(), 63u);
    EXPECT_EQ(kinds[0], 0);
    EXPECT_EQ(kinds[62], 62 % 13);
    EXPECT_TRUE(ring.push({0.5f, 0.0f, 3}));
    EXPECT_TRUE(samePending(ring, 1));
}

// The offline output needs no sound card, so every setter and pusher can be checked without a
// running device.
TEST(AudioDevice, SettersClampAndPushersChooseTheKind) {
    dv::AudioDevice d(dv::AudioOutput::offline);
    dv::SynthParams start = dv::audioParams(d);
    EXPECT_EQ(start.engineRpm, 900.0f);
    EXPECT_EQ(start.enginePitch, 1.0f);
    EXPECT_EQ(start.trafficRpm, 900.0f);

    // Each value lies outside its range. The expected values below show the clamps: rpm 9000 gives
    // 7600, volume 2 gives 1, pan -3 gives -1, pitch 3 gives 1.58, traffic rpm 0 gives 650, siren
    // level -1 gives 0 and siren pan 5 gives 1.
    dv::setEngineSound(d, 9000.0f, 2.0f);
    dv::setEnginePanPitch(d, -3.0f, 3.0f);
    dv::setTrafficSound(d, 0.0f, 0.0f, 0.0f);
    dv::setSirenSound(d, -1.0f, 5.0f);
    dv::SynthParams p = dv::audioParams(d);
    EXPECT_EQ(p.engineRpm, 7600.0f);
    EXPECT_EQ(p.engineVolume, 1.0f);
    EXPECT_EQ(p.enginePan, -1.0f);
    EXPECT_EQ(p.enginePitch, 1.58f);
    EXPECT_EQ(p.trafficRpm, 650.0f);
    EXPECT_EQ(p.sirenLevel, 0.0f);
    EXPECT_EQ(p.sirenPan, 1.0f);
    dv::setEnginePanPitch(d, 0.0f, 0.1f);
    // A pitch of 0.1 is below the range, so the lower clamp gives 0.6.
    EXPECT_EQ(dv::audioParams(d).enginePitch, 0.6f);

    // The raw pusher clamps volume 2 to 1 and pan -4 to -1, and stores kind 7 as 3. The next
    // call's kind -2 is stored as 0.
    dv::pushAudioEvent(d, 2.0f, -4.0f, 7);
    dv::pushAudioEvent(d, 0.5f, 0.5f, -2);
    dv::pushFootstepSound(d, 0.3f, 0.0f, true);
    dv::pushFootstepSound(d, 0.3f, 0.0f, false);
    dv::pushGlassSound(d, 0.2f);
    dv::pushGunshotSound(d, 0.9f, 0.0f, true);
    dv::pushGunshotSound(d, 0.9f, 0.0f, false);
    dv::pushWarningBeep(d, 0.5f);
    dv::pushAlarmSound(d, 0.5f);
    struct Expected {
        int kind;
        float volume, pan;
    };
    // One row per push above, in order. The glass push of 0.2 becomes kind 6 at volume 0.86 with
    // pan 0.2, and each boolean of the footstep and gunshot helpers picks between two kinds.
    const Expected expected[] = {{3, 1.0f, -1.0f}, {0, 0.5f, 0.5f}, {4, 0.3f, 0.0f}, {5, 0.3f, 0.0f}, {6, 0.86f, 0.2f},
                                 {11, 0.9f, 0.0f}, {9, 0.9f, 0.0f}, {10, 0.5f, 0.0f}, {12, 0.5f, 0.0f}};
    std::vector<dv::AudioEvent> events = dv::pendingAudioEvents(d);
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].kind) << i;
        EXPECT_EQ(events[i].volume, expected[i].volume) << i;
        EXPECT_EQ(events[i].pan, expected[i].pan) << i;
    }
}

// A device name that matches no wave device leaves the device closed, with no mixing thread
// started.
TEST(AudioDevice, WithoutAWaveDeviceItStaysClosedAndSilent) {
    dv::AudioDevice d(dv::AudioOutput::system, "pelimar-no-such-device");
    EXPECT_FALSE(d.isOpen());
    EXPECT_FALSE(d.thread.joinable());
    dv::setEngineSound(d, 3000.0f, 0.5f);
    EXPECT_EQ(dv::audioParams(d).engineRpm, 3000.0f);
    dv::pushAudioEvent(d, 1.0f, 0.0f, 2);
    dv::pushAlarmSound(d, 1.0f);
    // The parameters are still stored, but the pushed events are not queued while the device is
    // closed.
    EXPECT_TRUE(dv::pendingAudioEvents(d).empty());
}
