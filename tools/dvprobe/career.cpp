#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/career_io.h"
#include "core/game.h"
#include "core/ground.h"
#include "core/tick.h"
#include "dvprobe.h"
#include "gameplay/collectables.h"
#include "gameplay/missions.h"
#include "platform/files.h"

namespace {

const char* kindName(dv::MissionKind kind) {
    switch (kind) {
    case dv::MissionKind::Race: return "race";
    case dv::MissionKind::Delivery: return "delivery";
    case dv::MissionKind::Regatta: return "regatta";
    case dv::MissionKind::Getaway: return "getaway";
    case dv::MissionKind::Operation: return "operation";
    }
    return "?";
}

// dvprobe missions: one line per row of the mission table, as name value pairs.
int missionsCommand(int argc, char**) {
    if (argc != 0) {
        std::fprintf(stderr, "usage: dvprobe missions\n");
        return 2;
    }
    const dv::Career fresh;
    const auto& table = dv::missionTable();
    for (size_t i = 0; i < table.size(); ++i) {
        const dv::MissionDef& m = table[i];
        std::printf("mission %zu kind %s limit %g reward %d stars %d cargo %g story %d checkpoints %zu unlocked %d\n",
                    i, kindName(m.kind), m.timeLimit, m.reward, m.wantedStars, m.cargoMass, m.storyStep,
                    m.checkpoints.size(), dv::missionUnlocked(fresh, int(i)) ? 1 : 0);
    }
    return 0;
}

// dvprobe shells: the shell table in its order, which is its order in the career file.
int shellsCommand(int argc, char**) {
    if (argc != 0) {
        std::fprintf(stderr, "usage: dvprobe shells\n");
        return 2;
    }
    const auto& shells = dv::shellTable();
    std::printf("count %zu\n", shells.size());
    for (size_t i = 0; i < shells.size(); ++i) std::printf("shell %zu %.3f %.3f\n", i, shells[i].x, shells[i].z);
    return 0;
}

// Prints each new career result as it appears.
struct ResultWatch {
    uint8_t code = 0;
    int32_t amount = 0;
    int32_t index = -1;
    float time = 0;

    void look(const dv::Career& c) {
        const bool fresh = c.resultCode != code || c.resultAmount != amount || c.resultIndex != index ||
                           c.resultTime > time;
        if (c.resultCode != 0 && fresh)
            std::printf("result %d %d %d\n", int(c.resultCode), c.resultAmount, c.resultIndex);
        code = c.resultCode;
        amount = c.resultAmount;
        index = c.resultIndex;
        time = c.resultTime;
    }
};

void standOnFoot(dv::Game& game, dv::Vec3 at) {
    dv::Transform& t = *game.entities.transform(game.entities.playerCharacterId);
    const float ground = dv::groundHeight({at.x, at.y + 50.0f, at.z});
    const dv::Vec3 p{at.x, ground > -999.0f ? ground : at.y, at.z};
    t.position = p;
    t.previousPosition = p;
}

void driveOnto(dv::Game& game, const dv::MissionDef& row, dv::Vec3 at) {
    const float y = row.vehicleType == dv::speedboatType ? -1.1f : dv::groundHeight({at.x, at.y + 50.0f, at.z});
    const dv::Vec3 p{at.x, y, at.z};
    dv::Transform& car = *game.entities.transform(game.entities.playerVehicleId);
    car.position = p;
    car.previousPosition = p;
    game.entities.vehicle(game.entities.playerVehicleId)->speed = 0;
}

void step(dv::Game& game, ResultWatch& watch) {
    dv::tick(game, dv::emptyInput(0.0f), dv::tickSeconds);
    watch.look(game.career);
}

bool parseMissionIndex(const char* text, int& index) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v >= long(dv::missionTable().size())) return false;
    index = int(v);
    return true;
}

// dvprobe mission N [--replay]: in a new career (with --replay one where row N
// is already done) the player waits on row N's marker until it starts, then
// the mission vehicle is put on each checkpoint in turn; prints each result.
int missionCommand(int argc, char** argv) {
    int n = 0;
    const bool replay = argc == 2 && std::strcmp(argv[1], "--replay") == 0;
    if ((argc != 1 && !replay) || !parseMissionIndex(argv[0], n)) {
        std::fprintf(stderr, "usage: dvprobe mission N [--replay]\n");
        return 2;
    }
    auto game = std::make_unique<dv::Game>();
    dv::Career& c = game->career;
    c.enabled = 1;
    if (replay) c.missionsDone[size_t(n)] = 1;
    const bool unlocked = dv::missionUnlocked(c, n);
    std::printf("unlocked %d\n", unlocked ? 1 : 0);
    if (!unlocked) return 0;
    const dv::MissionDef& row = dv::missionTable()[size_t(n)];
    ResultWatch watch;
    constexpr int maxWaitTicks = 240;
    for (int t = 0; t < maxWaitTicks && c.activeMission != n; ++t) {
        standOnFoot(*game, row.start);
        step(*game, watch);
    }
    for (dv::Vec3 checkpoint : row.checkpoints) {
        if (c.activeMission != n) break;
        driveOnto(*game, row, checkpoint);
        step(*game, watch);
    }
    // Missions without checkpoints end by themselves, or run out their clock.
    const int maxRunTicks = int(std::ceil(row.timeLimit / dv::tickSeconds)) + 120;
    for (int t = 0; t < maxRunTicks && c.activeMission == n && row.checkpoints.empty(); ++t) step(*game, watch);
    std::printf("money %d\n", c.money);
    return 0;
}

// dvprobe career-file FILE: the file read into a new career as the game reads
// it; prints the text a save would write, then whether a money line read.
int careerFileCommand(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: dvprobe career-file FILE\n");
        return 2;
    }
    dv::Career c;
    const dv::FileText text = dv::readFileText(argv[0], dv::maxCareerBytes);
    const bool read = text.ok() && dv::parseCareer(c, text.text);
    std::fputs(dv::serializeCareer(c).c_str(), stdout);
    std::printf("read %d\n", read ? 1 : 0);
    return 0;
}

ProbeRegistration missionsReg("missions", missionsCommand);
ProbeRegistration shellsReg("shells", shellsCommand);
ProbeRegistration missionReg("mission", missionCommand);
ProbeRegistration careerFileReg("career-file", careerFileCommand);

}
