#pragma once
// The career: money, progress flags, supplies and the running mission. Only
// the saved fields survive a run; everything else starts fresh.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math.h"

namespace dv {

constexpr int lootSpotCount = 6;
constexpr int potionCount = 6;
constexpr int cargoKindCount = 3;

// Bits of Career::supplies.
enum Supply : uint32_t {
    GrapplingHook = 1,
    MysteriousKeycard = 2,
    SoldierUniform = 4,
    SupplySmg = 8,
    SupplyShotgun = 16,
};

struct DialogueLine {
    uint8_t speaker = 0; // 0..5
    const char* textPt = "";
    const char* textEn = "";
};

// Story lines on screen; no dialogue is lines null.
struct DialogueState {
    const std::vector<DialogueLine>* lines = nullptr;
    int32_t index = 0;    // line on screen
    float lineTime = 0;   // s the line has shown
    uint8_t holdsClock = 0; // the mission clock stands still meanwhile
};

// The route of the running mission; empty draws no route.
struct MissionRoute {
    std::vector<Vec2> points;     // map plane (x, z)
    std::vector<size_t> stageEnds; // per checkpoint: index of the point ending that stage
};

struct Career {
    uint8_t enabled = 0;
    int32_t money = 500;
    std::vector<uint8_t> missionsDone;
    std::vector<uint8_t> shellsFound;
    std::vector<uint8_t> sightsSeen;
    std::array<uint8_t, lootSpotCount> lootTaken{};
    uint32_t supplies = 0;
    std::array<int32_t, 4> ammo = {0, 60, 0, 0};
    std::array<int32_t, cargoKindCount> cargo{}; // sale value by kind: gold, goods, contraband
    std::array<int32_t, potionCount> potions{};
    float lootHold = 0;
    int32_t lootSpot = -1;
    int32_t activeMission = -1;
    int32_t stage = 0;
    MissionRoute route;
    float timeLeft = 0;
    float startHold = 0;
    float outOfVehicle = 0;
    uint8_t camerasDisabled = 0;  // the operation switched the base cameras off: the searchlights stand dark
    uint8_t undetected = 1;
    int32_t escapeRoute = 0;      // 0 not chosen, 1 by jet, 2 by sea
    int32_t packValueSecured = 0;
    uint8_t resultCode = 0;
    float resultTime = 0;
    DialogueState dialogue;
    int32_t burningTruck = -1;
    int32_t resultAmount = 0;
    int32_t resultIndex = -1;
    uint8_t dirty = 0;
    int32_t lastDeaths = 0;
    int32_t lastArrests = 0;
    float lastClock = 0;
    std::array<uint8_t, lootSpotCount> packItems{};

    // A new career (see resetCareer), marked changed so that it is saved.
    Career();

    bool isDialogueActive() const;
};

// A new career: money 500, one clear flag per row of the mission, shell and
// sight tables, the starting ammunition; marks it changed so it is saved.
void resetCareer(Career& career);

// Adds dollars (a negative amount takes them), held within 0..INT32_MAX so
// that a saved fortune near the limit cannot wrap around.
void addMoney(Career& career, int64_t amount);

int countDoneMissions(const Career& career);
int countShellsFound(const Career& career);

// What a text gave parseCareer less than a whole career of: lines skipped or
// read only in part (unknown keys, bad or trailing characters, the wrong
// number of flags or numbers), keys of saved fields that never came, and a
// last line without its line end. A text of serializeCareer has none.
struct CareerTextGaps {
    int32_t unreadLines = 0;
    int32_t missingKeys = 0;
    bool cutOff = false;
    bool any() const { return unreadLines > 0 || missingKeys > 0 || cutOff; }
};

// Reads the text of career.txt (key=value lines) into the saved fields, after
// clearing them; money keeps its value unless a money line reads. True when a
// money line read. Never fails; clears the changed flag. `gaps`, when given,
// receives what the text lacked.
bool parseCareer(Career& career, const std::string& text, CareerTextGaps* gaps = nullptr);

// The text of career.txt for the saved fields.
std::string serializeCareer(const Career& career);

}
