// The flight desk, the flight overlay and the island's place prompt, message
// and guard alert, drawn from the shared game.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ground.h"
#include "gameplay/compound.h"
#include "gameplay/loot.h"
#include "hud_draw.h"

namespace {

using dv::SequenceState;
using hudtest::DrawnHud;

// The game is shared, so SetUp enables the career, empties the loot record and resets the sequence
// and base every test.
class FlightDeskTest : public dvtest::SharedGameTest<FlightDeskTest> {
protected:
    void SetUp() override {
        hudtest::resetForHud(*game);
        game->career.enabled = 1;
        game->career.lootTaken.fill(0);
        game->career.lootHold = 0;
        game->sequence = dv::ScriptedSequence{};
        game->sentinelBase = dv::SentinelBase{};
    }

    // Only what the flight desk draws, on a 1920 x 1080 canvas.
    static DrawnHud desk(const dv::FrameInfo& frame, bool* tookScreen = nullptr) {
        DrawnHud out;
        // Only the desk is drawn into a fresh batch; the observer is made before the draw and read
        // after it, so its texts are just those the desk drew.
        dv::beginUiFrame(out.batch, frame.width, frame.height);
        dv::TextObserver observer;
        // The result tells whether the desk took the whole screen, which only the ticket desk and
        // the flight overlay do here.
        const bool took = dv::drawFlightDesk(out.batch, *game, frame, 1920, 1080);
        if (tookScreen) *tookScreen = took;
        out.texts = observer.texts;
        return out;
    }
    static DrawnHud desk() { return desk(hudtest::hudFrame()); }
    static dv::FrameInfo english() {
        dv::FrameInfo f = hudtest::hudFrame();
        f.english = true;
        return f;
    }
};

TEST_F(FlightDeskTest, NothingOutsideACareerOrDuringTheClimb) {
    struct Case {
        bool career;
        SequenceState state;
    };
    // No career means nothing even in the flight states, and the wall climb draws nothing even in
    // a career.
    const Case cases[] = {{false, SequenceState::None},
                          {false, SequenceState::TicketDesk},
                          {false, SequenceState::Cruise},
                          {true, SequenceState::WallClimb}};
    for (const Case& c : cases) {
        game->career.enabled = c.career;
        game->sequence.state = c.state;
        game->sequence.messageId = 4;
        game->sequence.messageTimer = 1;
        // Starting true proves the call sets it false rather than leaving it.
        bool took = true;
        EXPECT_TRUE(desk(hudtest::hudFrame(), &took).batch.vertices.empty()) << int(c.state);
        EXPECT_FALSE(took);
        // The rest of the HUD goes on.
        EXPECT_TRUE(hudtest::drawHudFrame(*game, hudtest::hudFrame()).has("12:00")) << int(c.state);
    }
}

TEST_F(FlightDeskTest, TheDeskNamesTheFlightAndItsButtons) {
    game->sequence.state = SequenceState::TicketDesk;
    bool took = false;
    DrawnHud d = desk(english(), &took);
    EXPECT_TRUE(took);
    // The panel starts at (640, 410.4); confirm is at x0 + 24, 284 wide, and cancel at x0 + 332,
    // both 48 high.
    const float x0 = 640, y0 = 0.38f * 1080;
    const dv::DrawnText* title = d.text("PELIMAR AIR / BOARDING DESK");
    ASSERT_TRUE(title);
    EXPECT_FLOAT_EQ(title->x, x0 + 24);
    EXPECT_FLOAT_EQ(title->y, y0 + 22);
    for (const char* s : {"FLIGHT TO SENTINEL ISLAND", "AIRSTRIP / TICKET $150", "CONFIRM", "CANCEL",
                          "ENTER OR X CONFIRMS / ESC CANCELS"})
        EXPECT_TRUE(d.has(s)) << s;
    ASSERT_EQ(d.rectsAt(x0 + 24, y0 + 143).size(), 1u);
    EXPECT_FLOAT_EQ(d.rectsAt(x0 + 24, y0 + 143)[0].w, 284);
    EXPECT_FLOAT_EQ(d.rectsAt(x0 + 332, y0 + 143)[0].h, 48);
    // The screen is dimmed first.
    EXPECT_TRUE(hudtest::sameColour(d.rects()[0].colour, {0, 0, 0, 0.57f}));

    // A return flight, drawn in Portuguese with a pad connected, names its leg and shows the pad's
    // buttons.
    game->sequence.returnFlight = 1;
    dv::FrameInfo pad = hudtest::hudFrame();
    pad.padConnected = true;
    d = desk(pad);
    for (const char* s : {"RETORNO A PELIMAR", "RETORNO INCLUIDO NA PASSAGEM", "A CONFIRMA / B CANCELA"})
        EXPECT_TRUE(d.has(s)) << s;
}

TEST_F(FlightDeskTest, FlightOverlayLetterboxFadesAndCaptions) {
    struct Case {
        SequenceState state;
        float T;
        float fade;          // alpha of the picture's black, 0 none
        const char* caption; // Portuguese phase caption
    };
    // Boarding opens on full black, clear by 0.6 s; takeoff is black at 5.4 s; landing at 0.1 s is
    // 0.80 black. The caption changes with each state.
    const Case cases[] = {
        {SequenceState::Boarding, 0, 1, "EMBARQUE"},
        {SequenceState::Boarding, 0.6f, 0, "EMBARQUE"},
        {SequenceState::Takeoff, 5.4f, 1, "DECOLAGEM"},
        {SequenceState::Landing, 0.1f, 0.8017493f, "APROXIMACAO FINAL"},
        {SequenceState::WaitToLeave, 9, 0, "X / SAIR DO AVIAO"},
        {SequenceState::PartyShuttle, 1, 0, "RUMO A FESTA DO FAROL"},
    };
    for (const Case& c : cases) {
        game->sequence.state = c.state;
        game->sequence.stateTime = c.T;
        bool took = false;
        DrawnHud d = desk(hudtest::hudFrame(), &took);
        EXPECT_TRUE(took);
        // Bars of round(0.115 H) = 124 units.
        const auto rects = d.rects();
        ASSERT_GE(rects.size(), 2u);
        EXPECT_FLOAT_EQ(rects[0].h, 124);
        EXPECT_FLOAT_EQ(rects[1].y, 1080 - 124);
        // The picture's black, when present, starts just below the upper bar.
        const auto picture = d.rectsAt(0, 124);
        EXPECT_EQ(picture.size(), c.fade > 0 ? 1u : 0u) << int(c.state) << " " << c.T;
        if (!picture.empty()) {
            EXPECT_NEAR(picture[0].colour.w, c.fade, 1e-4f);
        }
        const dv::DrawnText* caption = d.text(c.caption);
        ASSERT_TRUE(caption) << c.caption;
        EXPECT_FLOAT_EQ(caption->y, 1080 - 62 - 8);
        // The caption is 14.1 units a character, centred: "EMBARQUE", with 8 characters, is 112.8
        // wide, at x 903.6.
        EXPECT_NEAR(caption->x, (1920 - 6 * 2.35f * std::string_view(c.caption).size()) / 2, 1e-3f);
    }
}

TEST_F(FlightDeskTest, EachCruiseShotHasItsCaption) {
    struct Case {
        float T;
        bool returning;
        const char* title;
        float captionAlpha;
        bool black; // the picture fades to or from black
    };
    // The title depends on the time into the cruise and on the return flag; while the picture is
    // black, the caption has faded to alpha 0.
    const Case cases[] = {
        {1.4f, false, "SENTINEL ISLAND", 1, false},
        {4.2f, false, "PELIMAR BAY", 1, false},
        {7.0f, true, "PELIMAR AIRPORT", 1, false},
        // Between 2.5 and 2.8 s of a shot the picture darkens after the caption went.
        {2.7f, false, "SENTINEL ISLAND", 0, true},
        {5.62f, false, "SENTINEL ISLAND AHEAD", 0, true},
    };
    for (const Case& c : cases) {
        game->sequence.state = SequenceState::Cruise;
        game->sequence.stateTime = c.T;
        game->sequence.returnFlight = c.returning;
        DrawnHud d = desk(english());
        const dv::DrawnText* t = d.text(c.title);
        ASSERT_TRUE(t) << c.T;
        EXPECT_NEAR(t->colour.w, c.captionAlpha, 1e-3f) << c.T;
        EXPECT_EQ(d.rectsAt(0, 124).size(), c.black ? 1u : 0u) << c.T;
        const dv::DrawnText* airline = d.text("PELIMAR AIR");
        ASSERT_TRUE(airline);
        EXPECT_FLOAT_EQ(airline->cell, 1.6f);
    }
}

TEST_F(FlightDeskTest, PlaceMessagesAndPrompts) {
    struct Case {
        int32_t id;
        const char* text; // English
        bool good;
    };
    // Messages 16 and 17 share their text; a red channel below 0.9 marks good news.
    const Case cases[] = {
        {4, "ACCESS GRANTED", true},
        {8, "RESTRICTED RUNWAY / BOARD AT THE AIRPORT", false},
        {16, "NO ROOM TO CLIMB DOWN THE OTHER SIDE", false},
        {17, "NO ROOM TO CLIMB DOWN THE OTHER SIDE", false},
    };
    game->sequence.messageTimer = 1;
    for (const Case& c : cases) {
        game->sequence.messageId = c.id;
        bool took = true;
        DrawnHud d = desk(english(), &took);
        EXPECT_FALSE(took);
        const dv::DrawnText* t = d.text(c.text);
        ASSERT_TRUE(t) << c.id;
        EXPECT_FLOAT_EQ(t->y, 1080 - 278);
        EXPECT_EQ(t->colour.x < 0.9f, c.good) << c.id;
        // The box is 9.3 units a character plus 30, centred 288 above the bottom edge, with the
        // text 10 lower.
        const float w = 9.3f * float(std::string_view(c.text).size()) + 30;
        EXPECT_EQ(d.rectsAt((1920 - w) / 2, 1080 - 288).size(), 1u) << c.id;
    }
    // A negative id leaves an empty box while the timer runs; none after.
    game->sequence.messageId = -3;
    DrawnHud d = desk();
    EXPECT_TRUE(d.texts.empty());
    // An empty text leaves a box only 30 wide.
    EXPECT_EQ(d.rectsAt((1920 - 30) / 2.0f, 1080 - 288).size(), 1u);
    game->sequence.messageTimer = 0;
    EXPECT_TRUE(desk().batch.vertices.empty());

    // At a loot cache inside the compound the prompt shows until the loot
    // button is held; the message still shows meanwhile.
    const dv::Vec3 cache = dv::lootSpots[0].position;
    // Standing at the first loot cache; access and entry to the compound are needed for its
    // prompt.
    dv::standPlayerAt(*game, {cache.x, dv::groundHeight({cache.x, 50, cache.z}), cache.z}, 0);
    game->sequence.islandAccess = 1;
    game->sequence.compoundEntered = 1;
    game->sequence.messageId = 9;
    game->sequence.messageTimer = 1;
    d = desk();
    const dv::DrawnText* prompt = d.text("X / SAQUEAR CAIXA");
    ASSERT_TRUE(prompt);
    EXPECT_FLOAT_EQ(prompt->y, 1080 - 240);
    // Any held loot time hides the prompt, while message 9 stays up.
    game->career.lootHold = 0.2f;
    d = desk();
    EXPECT_FALSE(d.has("X / SAQUEAR CAIXA"));
    EXPECT_TRUE(d.has("SOLDADO NOCAUTEADO"));
}

TEST_F(FlightDeskTest, GuardAlertBar) {
    struct Case {
        float suspicion;
        float alarm;
        float investigateUntil;
        const char* label; // none when empty
        float fill;
    };
    // The fill is level x 268: 0.5 gives 134 and 0.2 gives 53.6. A running alarm fills the bar
    // whatever the suspicion; 0.015 with no alarm draws nothing; an investigateUntil ahead
    // switches the label.
    const Case cases[] = {
        {0.015f, 0, 0, "", 0},
        {0.5f, 0, 0, "SUSPEITA DOS SOLDADOS", 134},
        {0.2f, 0, 100, "GUARDAS INVESTIGANDO", 53.6f},
        {0, 3, 0, "GUARNICAO EM ALERTA", 268},
    };
    // The alert panel is 290 wide, at (815, 227.88); the label is 8 lower and the bars start at
    // (826, 256.88).
    const float x = (1920 - 290) / 2.0f, y = 0.211f * 1080;
    for (const Case& c : cases) {
        game->sequence.guardSuspicion = c.suspicion;
        game->sentinelBase.alarmTimer = c.alarm;
        game->sentinelBase.investigateUntil = c.investigateUntil;
        DrawnHud d = desk();
        if (!*c.label) {
            EXPECT_TRUE(d.batch.vertices.empty());
            continue;
        }
        const dv::DrawnText* label = d.text(c.label);
        ASSERT_TRUE(label) << c.label;
        EXPECT_FLOAT_EQ(label->y, y + 8);
        const auto bars = d.rectsAt(x + 11, y + 29);
        ASSERT_EQ(bars.size(), 2u) << c.label;
        EXPECT_FLOAT_EQ(bars[0].w, 268);
        EXPECT_NEAR(bars[1].w, c.fill, 1e-3f) << c.label;
        // The fill takes the label's colour.
        EXPECT_TRUE(hudtest::sameColour(bars[1].colour, label->colour));
    }
}

}
