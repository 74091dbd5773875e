/*
 * Checks the gamepad and console helpers of input polling without a window. Pads are built through
 * updatePadState with a connected id, so the dead zone and trigger tests read the same state the
 * game would. A default-constructed PadState stands for an absent pad. The edge test drives one
 * pad through appearing, release, press, hold, unplug and replug, and the console test feeds
 * characters one at a time into a bound string.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/input_poll.h"
#include "app/window.h"

namespace {

// Axis 4 carries the trigger under test and axis 5 stays at rest, -1.
dv::PadState padWithAxes(float lx, float ly, float trigger) {
    dv::PadState pad;
    const uint8_t buttons[15] = {};
    const float axes[6] = {lx, ly, 0, 0, trigger, -1};
    dv::updatePadState(pad, 0, buttons, axes);
    return pad;
}

}

TEST(Gamepad, StickDeadZone) {
    const struct {
        float x, y, outX, outY;
    } cases[] = {
        {0.1f, 0.1f, 0, 0},
        {0.18f, 0, 0, 0},
        {1, 0, 1, 0},
        {0.59f, 0, 0.5f, 0},
        {0, -1, 0, -1},
        {0.8f, 0.8f, 0.70710678f, 0.70710678f},
    };
    for (const auto& c : cases) {
        // The expected values fit a radial dead zone of 0.18 with the rest rescaled: (0.59 - 0.18)
        // / (1 - 0.18) = 0.5. The 0.8, 0.8 diagonal comes out at unit length, each axis 0.7071.
        dv::Vec2 v = dv::applyStickDeadZone(padWithAxes(c.x, c.y, -1), 0, 1);
        EXPECT_NEAR(v.x, c.outX, 1e-5) << c.x << "," << c.y;
        EXPECT_NEAR(v.y, c.outY, 1e-5) << c.x << "," << c.y;
    }
    // Never updated, this pad counts as absent and yields zero even with a full axis.
    dv::PadState none;
    none.axes[0] = 1;
    EXPECT_EQ(dv::applyStickDeadZone(none, 0, 1).x, 0.0f);
}

TEST(Gamepad, TriggerScale) {
    EXPECT_FLOAT_EQ(dv::triggerValue(padWithAxes(0, 0, -1), 4), 0.0f);
    EXPECT_NEAR(dv::triggerValue(padWithAxes(0, 0, 0), 4), 0.468085f, 1e-5);
    EXPECT_FLOAT_EQ(dv::triggerValue(padWithAxes(0, 0, 1), 4), 1.0f);
    dv::PadState none;
    none.axes[4] = 1;
    EXPECT_EQ(dv::triggerValue(none, 4), 0.0f);
}

TEST(Gamepad, PressEdges) {
    dv::PadState pad;
    uint8_t held[15] = {};
    held[0] = 1;
    const float axes[6] = {};
    const uint8_t none[15] = {};

    // A pad that has just appeared reports no edges in its first frame.
    dv::updatePadState(pad, 2, held, axes);
    EXPECT_EQ(pad.id, 2);
    EXPECT_EQ(pad.pressed[0], 0);
    EXPECT_TRUE(dv::padButtonDown(pad, 0));

    dv::updatePadState(pad, 2, none, axes);
    EXPECT_EQ(pad.pressed[0], 0);
    dv::updatePadState(pad, 2, held, axes);
    EXPECT_EQ(pad.pressed[0], 1);
    dv::updatePadState(pad, 2, held, axes);
    EXPECT_EQ(pad.pressed[0], 0);

    // Unplugged: no pad and nothing held; plugged in again: no edge at first.
    dv::updatePadState(pad, -1, held, axes);
    EXPECT_EQ(pad.id, -1);
    EXPECT_FALSE(dv::padButtonDown(pad, 0));
    dv::updatePadState(pad, 2, held, axes);
    EXPECT_EQ(pad.pressed[0], 0);
}

// Only 'a', '~' and '!' survive: space, apostrophe, backquote, 0xE9 and 127 are all rejected.
TEST(Console, AcceptsPrintableCharactersUpToTheLimit) {
    bool open = true;
    std::string text;
    dv::ConsoleRecord console{&open, &text, 0};
    for (unsigned int c : {unsigned('a'), unsigned(' '), unsigned('\''), unsigned('`'), unsigned('~'),
                           unsigned('!'), 0xE9u, 127u})
        dv::appendConsoleChar(console, c);
    EXPECT_EQ(text, "a~!");

    // At 44 characters 'y' still fits, making 45, and 'z' is dropped, so 45 is the longest line
    // accepted.
    text = std::string(44, 'x');
    dv::appendConsoleChar(console, 'y');
    dv::appendConsoleChar(console, 'z');
    EXPECT_EQ(text, std::string(44, 'x') + "y");

    // A closed console takes no characters.
    open = false;
    text.clear();
    dv::appendConsoleChar(console, 'a');
    EXPECT_EQ(text, "");
}
