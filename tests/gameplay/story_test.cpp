/*
 * Compares the story scenes with hand-written shapes and checks their text and speaker lookups.
 * Each row of sceneShapes is matched by index against storyScenes(). For each scene the test
 * checks the speaker order of the intro, of each cue and of the outro, each cue's trigger and the
 * burning-garage flag. allLines() flattens every line, so the language tests and the total count
 * see the same set. Adding, removing or reordering a scene means editing sceneShapes in the same
 * order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gameplay/missions.h"
#include "gameplay/story.h"

namespace dv {
namespace {

using Speakers = std::vector<int>;

struct CueShape {
    int trigger;
    Speakers speakers;
};

struct SceneShape {
    Speakers intro;
    std::vector<CueShape> cues;
    Speakers outro;
    bool burningGarage;
};

// Speaker id 0; speakerName(0) gives "VELKANO".
constexpr int P = 0;

// Row k describes scene k. A cue's trigger is checked as a checkpoint index of the mission that
// missionForStoryStep gives for that scene.
const SceneShape sceneShapes[] = {
    {{1, P, 1, 1, P, 1}, {{1, {1}}, {3, {P, 1}}}, {1, 1, P, 1}, false},
    {{2, 2, P, 2}, {{1, {2}}}, {2, P, 2, 2}, false},
    {{3, 3, P, 3}, {{2, {3}}, {5, {3}}}, {3, 3, 3, P}, false},
    {{2, P, 2}, {{3, {1}}, {5, {1}}}, {1, 1, P}, true},
    {{3, P, 3}, {{2, {2, 5}}}, {4, P, 4, 4}, false},
    {{2, 5, P, 1}, {}, {2, 4, 1, P}, false},
};

Speakers speakersOf(const std::vector<DialogueLine>& lines) {
    Speakers s;
    for (const DialogueLine& l : lines) s.push_back(l.speaker);
    return s;
}

// Upper-case printable ASCII without lower-case letters, as the HUD font draws it.
bool fitsTheFont(const char* text) {
    // A null or empty text fails. Otherwise every character must lie in the ' '..'~' range with no
    // 'a'..'z'.
    if (!text || !*text) return false;
    for (const char* c = text; *c; ++c)
        if (*c < ' ' || *c > '~' || (*c >= 'a' && *c <= 'z')) return false;
    return true;
}

// The pointers point into the scenes' own vectors. Lines are gathered scene by scene as intro,
// then cues in order, then outro.
std::vector<const DialogueLine*> allLines() {
    std::vector<const DialogueLine*> lines;
    for (const StoryScene& s : storyScenes()) {
        for (const DialogueLine& l : s.intro) lines.push_back(&l);
        for (const StoryCue& cue : s.cues)
            for (const DialogueLine& l : cue.lines) lines.push_back(&l);
        for (const DialogueLine& l : s.outro) lines.push_back(&l);
    }
    return lines;
}

TEST(StoryScenes, EachSceneHasItsShape) {
    const auto& scenes = storyScenes();
    ASSERT_EQ(scenes.size(), std::size(sceneShapes));
    for (size_t k = 0; k < scenes.size(); ++k) {
        const StoryScene& s = scenes[k];
        const SceneShape& e = sceneShapes[k];
        EXPECT_EQ(speakersOf(s.intro), e.intro) << k;
        EXPECT_EQ(speakersOf(s.outro), e.outro) << k;
        ASSERT_EQ(s.cues.size(), e.cues.size()) << k;
        for (size_t c = 0; c < s.cues.size(); ++c) {
            EXPECT_EQ(s.cues[c].trigger, e.cues[c].trigger) << k;
            EXPECT_EQ(speakersOf(s.cues[c].lines), e.cues[c].speakers) << k;
            // A cue plays when its checkpoint is passed, so its mission must have one.
            const MissionDef& row = missionTable()[size_t(missionForStoryStep(int(k)))];
            EXPECT_LT(size_t(e.cues[c].trigger), row.checkpoints.size()) << k;
        }
        EXPECT_EQ(s.burningGarage != 0, e.burningGarage) << k;
    }
    // This equals the sum of the lengths in sceneShapes: 13 + 9 + 10 + 8 + 9 + 8 = 57.
    EXPECT_EQ(allLines().size(), 57u);
}

TEST(StoryScenes, EveryLineIsWrittenInBothLanguages) {
    for (const DialogueLine* l : allLines()) {
        EXPECT_TRUE(fitsTheFont(l->textPt)) << l->textPt;
        EXPECT_TRUE(fitsTheFont(l->textEn)) << l->textEn;
        // A line whose English text equals its Portuguese text counts as untranslated.
        EXPECT_STRNE(l->textPt, l->textEn);
    }
    // Four lines are fixed texts of the game.
    const std::vector<std::pair<std::string, std::string>> given = {
        {"E SE EU PERDER?", "AND IF I LOSE?"},
        {"DETALHES, DETALHES. ACELERA!", "DETAILS, DETAILS. HIT IT!"},
        {"QUEM E ESSE BRANDT?", "WHO IS THIS BRANDT?"},
        {"PELIMAR NUNCA DORME. E EU TAMBEM NAO.", "PELIMAR NEVER SLEEPS. NEITHER DO I."},
    };
    for (const auto& [pt, en] : given) {
        int found = 0;
        // Both texts must match on the same line, and exactly once, so a missing line or a copied
        // one both fail.
        for (const DialogueLine* l : allLines()) found += (pt == l->textPt && en == l->textEn) ? 1 : 0;
        EXPECT_EQ(found, 1) << en;
    }
}

TEST(StoryScenes, Speakers) {
    EXPECT_STREQ(speakerName(0), "VELKANO");
    EXPECT_STREQ(speakerName(5), "CAPITAO BRANDT");
    EXPECT_EQ(speakerColor(2), (Vec3{1, 0.45f, 0.52f}));
    // Ids outside 0..5 fall back to an empty name and white.
    for (int s : {-1, 6, 255}) {
        EXPECT_STREQ(speakerName(s), "");
        EXPECT_EQ(speakerColor(s), (Vec3{1, 1, 1}));
    }
}

}
}
