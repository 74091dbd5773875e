// dvprobe gps and dvprobe words: the navigation route from a point, and the
// HUD's word tables.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/game.h"
#include "core/ground.h"
#include "dvprobe.h"
#include "gameplay/gps.h"
#include "ui/word_tables.h"

namespace {

bool parseFloat(const char* text, float& value) {
    char* end = nullptr;
    value = std::strtof(text, &end);
    return end != text && *end == '\0';
}

bool parseInt(const char* text, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < -1000000 || v > 1000000) return false;
    value = int(v);
    return true;
}

// The player on foot at (x, z) on the ground, or at the wheel of the speedboat
// afloat there.
void placePlayer(dv::Game& game, float x, float z, bool boat) {
    dv::EntityStore& e = game.entities;
    dv::Character& c = *e.character(e.playerCharacterId);
    c.inVehicle = boat ? 1 : 0;
    const dv::Vec3 p{x, boat ? -1.1f : dv::groundHeight({x, 50, z}), z};
    const uint32_t id = boat ? e.playerVehicleId : e.playerCharacterId;
    e.transform(id)->position = e.transform(id)->previousPosition = p;
    if (boat) e.vehicle(e.playerVehicleId)->type = dv::speedboatType;
}

void printRoute(const dv::NavRoute& r) {
    std::printf("destination %d\nstatus %d\npoints %zu\nlength %.1f\n", r.destination, int(r.status), r.points.size(),
                r.length);
    if (r.points.empty()) return;
    std::printf("first %g %g\nlast %g %g\n", r.points.front().x, r.points.front().y, r.points.back().x,
                r.points.back().y);
}

int gpsUsage() {
    std::fprintf(stderr, "usage: dvprobe gps --at X Z [--boat] (--place N | --pin X Z)...\n");
    return 2;
}

// dvprobe gps --at X Z [--boat] (--place N | --pin X Z)...: each selection is
// made through its setter in turn, and the route printed after each.
int gpsCommand(int argc, char** argv) {
    float x = 0, z = 0;
    if (argc < 3 || std::strcmp(argv[0], "--at") != 0 || !parseFloat(argv[1], x) || !parseFloat(argv[2], z))
        return gpsUsage();
    int i = 3;
    const bool boat = i < argc && std::strcmp(argv[i], "--boat") == 0;
    if (boat) ++i;
    if (i >= argc) return gpsUsage();
    auto game = std::make_unique<dv::Game>();
    placePlayer(*game, x, z, boat);
    while (i < argc) {
        if (std::strcmp(argv[i], "--place") == 0 && i + 1 < argc) {
            int place = 0;
            if (!parseInt(argv[i + 1], place)) return gpsUsage();
            dv::setGpsDestination(*game, place);
            i += 2;
        } else if (std::strcmp(argv[i], "--pin") == 0 && i + 2 < argc) {
            float px = 0, pz = 0;
            if (!parseFloat(argv[i + 1], px) || !parseFloat(argv[i + 2], pz)) return gpsUsage();
            dv::setMapWaypoint(*game, px, pz);
            i += 3;
        } else {
            return gpsUsage();
        }
        printRoute(game->route);
    }
    return 0;
}

// dvprobe words: every route status, scene title and radio line in both languages.
int wordsCommand(int argc, char**) {
    if (argc != 0) {
        std::fprintf(stderr, "usage: dvprobe words\n");
        return 2;
    }
    for (int english = 0; english < 2; ++english) {
        const char* language = english ? "en" : "pt";
        for (int s = 0; s <= 5; ++s) std::printf("status %d %s %s\n", s, language, dv::routeStatusName(s, english));
        for (int s = -1; s <= 32; ++s) std::printf("scene %d %s %s\n", s, language, dv::scenarioTitle(s, english));
        for (size_t k = 0; k < dv::radioLines.size(); ++k)
            std::printf("radio %zu %s %s\n", k + 1, language, dv::translateRadioLine(dv::radioLines[k].pt, english));
    }
    return 0;
}

ProbeRegistration gpsReg("gps", gpsCommand);
ProbeRegistration wordsReg("words", wordsCommand);

}
