#pragma once
// The career's story: six scenes, one per story mission, each an intro, cues
// at given checkpoints and an outro, spoken by six speakers.
#include <cstdint>
#include <vector>

#include "core/math.h"
#include "gameplay/career.h"

namespace dv {

constexpr int speakerCount = 6;
// Speaker 0 is the player character.
constexpr uint8_t playerSpeaker = 0;

struct StoryCue {
    int32_t trigger = 0; // checkpoints passed when the cue plays
    std::vector<DialogueLine> lines;
};

struct StoryScene {
    std::vector<DialogueLine> intro;
    std::vector<DialogueLine> outro;
    std::vector<StoryCue> cues;
    uint8_t burningGarage = 0; // starting the mission sets the tow truck at the garage on fire
};

// Scene k belongs to story step k. Built on the first call (safe against
// concurrent first callers) and kept until exit, so the career may point into it.
const std::vector<StoryScene>& storyScenes();

// The speaker's name and colour; an unknown speaker has no name and is white.
const char* speakerName(int speaker);
Vec3 speakerColor(int speaker);

}
