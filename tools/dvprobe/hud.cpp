// dvprobe hud and dvprobe menu: one HUD or menu frame drawn without a window,
// as the vertex count, the texts drawn and a software picture.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/menu_control.h"
#include "gameplay/career.h"
#include "gameplay/compound.h"
#include "gameplay/gameplay.h"
#include "gameplay/gps.h"
#include "gameplay/items.h"
#include "gameplay/player_services.h"
#include "gameplay/shops.h"
#include "gameplay/missions.h"
#include "core/game.h"
#include "core/geography.h"
#include "dvprobe.h"
#include "render/frame_info.h"
#include "ui/menu_state.h"
#include "ui/text.h"
#include "ui/ui_batch.h"
#include "ui/ui_raster.h"

namespace {

using dv::FrameInfo;
using dv::Game;

dv::Character& player(Game& g) { return *g.entities.character(g.entities.playerCharacterId); }

// The city as built: the player on foot at the start.
void footPreset(Game&, FrameInfo&) {}

void drivingPreset(Game& g, FrameInfo&) {
    player(g).inVehicle = 1;
    dv::Vehicle& car = *g.entities.vehicle(g.entities.playerVehicleId);
    car.type = 0;
    car.speed = 20;
    car.gear = 3;
    car.rpm = 4000;
    car.fuel = 0.5f;
}

// Money, two stars with an arrest under way, two lasting power-ups and rain
// over the open street.
void careerPreset(Game& g, FrameInfo& frame) {
    g.career.enabled = 1;
    g.career.money = 1250;
    g.wanted.stars = 2;
    g.wanted.seen = true;
    g.wanted.bustTimer = 1.2f;
    g.powerUps.redMoon = 24.5f;
    g.powerUps.ironSkin = 61.0f;
    frame.rain = 0.8f;
}

// Driving with PELIMAR BEACH chosen on the GPS, its route kept.
void gpsPreset(Game& g, FrameInfo& frame) {
    drivingPreset(g, frame);
    dv::setGpsDestination(g, 2); // PELIMAR BEACH
    dv::updateGpsRoute(g, 1.0f);
}

// The row of a mission by its English title, 0 when none has it.
int missionRow(const char* titleEn) {
    const std::vector<dv::MissionDef>& table = dv::missionTable();
    for (size_t k = 0; k < table.size(); ++k)
        if (std::strcmp(table[k].titleEn, titleEn) == 0) return int(k);
    return 0;
}

// DOWNTOWN LAP running: one checkpoint passed, 9.7 s left.
void missionPreset(Game& g, FrameInfo&) {
    g.career.enabled = 1;
    dv::startMission(g.career, g, missionRow("DOWNTOWN LAP"));
    g.career.stage = 1;
    g.career.timeLeft = 9.7f;
    g.career.resultCode = 0;
    g.career.resultTime = 0;
}

// On DOWNTOWN LAP's marker, the mission done once.
void startCardPreset(Game& g, FrameInfo&) {
    g.career.enabled = 1;
    int row = missionRow("DOWNTOWN LAP");
    g.career.missionsDone[size_t(row)] = 1;
    dv::Transform& t = *g.entities.transform(g.entities.playerCharacterId);
    t.position = dv::missionTable()[size_t(row)].start;
    t.previousPosition = t.position;
}

// A second after a death in career mode, with the hospital's bill, while the
// red tint still shows through the fade.
void diedPreset(Game& g, FrameInfo&) {
    g.career.enabled = 1;
    g.down.kind = dv::DownKind::Died;
    g.down.lastKind = dv::DownKind::Died;
    g.down.time = 1.0f;
    g.career.resultCode = dv::ResultDied;
    g.career.resultAmount = 250;
    g.career.resultTime = 4.0f;
}

// An arrest under way, its card fully shown.
void arrestedPreset(Game& g, FrameInfo&) {
    g.down.kind = dv::DownKind::Arrested;
    g.down.lastKind = dv::DownKind::Arrested;
    g.down.time = 1.6f;
}

// Being cuffed, two of the three keys pressed.
void breakFreePreset(Game& g, FrameInfo&) {
    g.surrender.breakFreeTimer = 1.5f;
    g.surrender.struggleCount = 2;
}

// In a wrecked car that has not blown up yet.
void wreckPreset(Game& g, FrameInfo& frame) {
    drivingPreset(g, frame);
    dv::Vehicle& car = *g.entities.vehicle(g.entities.playerVehicleId);
    car.speed = 0;
    car.health = 0;
    car.burning = 1;
}

// Swimming 10 m past the open-sea limit, east of the beach.
void seaPreset(Game& g, FrameInfo&) {
    dv::Vec3 p{2000.0f, 0.0f, -432.0f};
    while (dv::seaLimitDistance(p) < 10.0f && p.x < 4000.0f) p.x += 0.25f;
    dv::Transform& t = *g.entities.transform(g.entities.playerCharacterId);
    t.position = p;
    t.previousPosition = p;
    player(g).swimming = 1;
}

// The first aircraft of a type, put in the air and flown by the player.
dv::Aircraft& flyAircraft(Game& g, int type, dv::Vec3 position, float heading, float speed) {
    int slot = 0;
    for (int i = dv::aircraftCount - 1; i >= 0; --i)
        if (g.aircraft[size_t(i)].type == type) slot = i;
    dv::Aircraft& a = g.aircraft[size_t(slot)];
    g.pilotedAircraft = slot;
    a.landed = 0;
    a.position = a.previousPosition = position;
    a.heading = heading;
    a.pitch = 0;
    a.roll = 0;
    a.velocity = {speed * std::sin(heading), 0.0f, -speed * std::cos(heading)};
    a.throttle = 0.6f;
    return a;
}

// The light aircraft in level flight at 50 m/s, 300 m over the sea.
void flyingPreset(Game& g, FrameInfo&) { flyAircraft(g, 0, {2500, 300, 0}, -0.1f, 50); }

// The island's jet with automatic aim locked on.
void jetPreset(Game& g, FrameInfo&) {
    flyAircraft(g, 3, {2500, 300, 0}, 0.4f, 120);
    g.sentinelBase.lockMode = 1;
    g.sentinelBase.lockLevel = 0.95f;
    g.sentinelBase.missilesLeft = 12;
}

// Every item owned, 12 RED MOON and 3 BLUE WIND, RED MOON selected.
void inventoryPreset(Game& g, FrameInfo&) {
    g.career.enabled = 1;
    g.career.supplies = dv::GrapplingHook | dv::MysteriousKeycard | dv::SoldierUniform | dv::SupplySmg |
                        dv::SupplyShotgun;
    g.career.potions[dv::potionRedMoon] = 12;
    g.career.potions[dv::potionBlueWind] = 3;
    g.weapons.item = int32_t(dv::firstPotionItem) + dv::potionRedMoon;
    g.weapons.slot = 0;
}

// Test mode with help and telemetry open, a collision at 72 km/h just registered.
void telemetryPreset(Game& g, FrameInfo& frame) {
    frame.testMode = true;
    frame.showHelp = true;
    frame.telemetry = true;
    g.lastImpact.serial = 1;
    g.lastImpact.kind = int32_t(dv::ImpactKind::Vehicle);
    g.counters.add(dv::Counter::impacts);
    g.counters.setValue(dv::Counter::lastImpactSpeed, 20.0f);
}

void consolePreset(Game&, FrameInfo& frame) {
    static const std::string line = [] {
        std::string s;
        for (int i = 0; i < 10; ++i) s += "0123456789";
        return s;
    }();
    frame.consoleText = &line;
}

// The player at a shop's counter with the shop open, a few things owned.
void atCounter(Game& g, dv::Vec3 point) {
    g.career.enabled = 1;
    g.career.money = 1500;
    dv::Transform& t = *g.entities.transform(g.entities.playerCharacterId);
    t.position = t.previousPosition = point;
}

void armoryPreset(Game& g, FrameInfo&) {
    atCounter(g, dv::armoryPoint);
    g.career.supplies = dv::SupplySmg;
    g.shop.open = 1;
    g.shop.selection = 2;
}

void supplyPreset(Game& g, FrameInfo&) {
    atCounter(g, dv::supplyShopPoint);
    g.career.supplies = dv::GrapplingHook;
    g.career.potions[dv::potionRedMoon] = 2;
    g.career.cargo[0] = 1350;
    g.shop.open = 2;
    g.shop.selection = 3;
}

// The back-alley shop open just after a purchase was refused for a full stock.
void alleyPreset(Game& g, FrameInfo&) {
    atCounter(g, dv::backAlleyCounter);
    g.alleyShopOpen = true;
    g.shopMessages.alleySelection = 1;
    g.shopMessages.alleyResult = -2;
    g.shopMessages.alleyMessageTimer = 2.0f;
}

void taxiPreset(Game&, FrameInfo& frame) {
    frame.taxiDialogOpen = true;
    frame.taxiStage = 0;
    frame.taxiSelection = 2;
}

// The tip page for a destination 1000 m away, a fare of 24.
void taxiTipPreset(Game& g, FrameInfo& frame) {
    const dv::TaxiDestination& d = dv::taxiDestinations[0];
    dv::Transform& t = *g.entities.transform(g.entities.playerCharacterId);
    t.position = t.previousPosition = {d.x, 0.0f, d.z + 1000.0f};
    frame.taxiDialogOpen = true;
    frame.taxiStage = 1;
    frame.taxiSelection = 1;
    frame.taxiDestination = 0;
}

// Aiming the pistol halfway through its recoil.
void aimingPreset(Game& g, FrameInfo&) {
    g.weapons.item = dv::itemPistol;
    g.weapons.slot = 1;
    g.aiming = true;
    player(g).kick = 0.5f;
}

// The boarding desk of the outbound flight, or of the return flight.
void deskPreset(Game& g, FrameInfo&) {
    g.career.enabled = 1;
    g.sequence.state = dv::SequenceState::TicketDesk;
}

void deskReturnPreset(Game& g, FrameInfo& frame) {
    deskPreset(g, frame);
    g.sequence.islandAccess = 1;
    g.sequence.returnFlight = 1;
}

// The outbound cruise, 1.4 s into its first shot.
void cruisePreset(Game& g, FrameInfo&) {
    g.career.enabled = 1;
    g.sequence.state = dv::SequenceState::Cruise;
    g.sequence.stateTime = 1.4f;
}

// Cleared for the island, at the compound's service gate, just refused for
// standing, with the guards half suspicious.
void compoundPreset(Game& g, FrameInfo&) {
    g.career.enabled = 1;
    g.sequence.islandAccess = 1;
    g.sequence.messageId = dv::MessageServiceStanding;
    g.sequence.messageTimer = dv::placeMessageSeconds;
    g.sequence.guardSuspicion = 0.5f;
    dv::standPlayerAt(g, dv::gateTable[dv::ServiceGate].position + dv::Vec3{2, 0, 0}, 0);
}

struct HudPreset {
    const char* name;
    void (*setUp)(Game&, FrameInfo&);
    float impactBannerSeconds = 0; // of the renderer's impact banner left
};

// One row a preset; the game starts as built, at noon.
constexpr HudPreset hudPresets[] = {
    {"foot", footPreset},
    {"driving", drivingPreset},
    {"career", careerPreset},
    {"gps", gpsPreset},
    {"mission", missionPreset},
    {"start-card", startCardPreset},
    {"died", diedPreset},
    {"arrested", arrestedPreset},
    {"breakfree", breakFreePreset},
    {"wreck", wreckPreset},
    {"sea", seaPreset},
    {"flying", flyingPreset},
    {"jet", jetPreset},
    {"inventory", inventoryPreset},
    {"telemetry", telemetryPreset, 1.5f},
    {"console", consolePreset},
    {"armory", armoryPreset},
    {"supply", supplyPreset},
    {"alley", alleyPreset},
    {"taxi", taxiPreset},
    {"taxi-tip", taxiTipPreset},
    {"aiming", aimingPreset},
    {"desk", deskPreset},
    {"desk-return", deskReturnPreset},
    {"cruise", cruisePreset},
    {"compound", compoundPreset},
};

struct DrawOptions {
    const char* preset = nullptr;
    int width = 1280, height = 720;
    const char* png = nullptr;
    bool texts = false;
    bool english = false;
    bool pad = false;
    bool notInteractive = false;
    bool healthGiven = false;
    double health = 0;
    double sceneTime = 0.1;
    int page = -1;
    int row = 0;
    bool career = false;
    int latest = 0;
    bool recording = false;
    bool saving = false;
    const char* status = nullptr;
    bool titleFlow = false;
    bool alwaysDay = false;
    bool cursor = false;
    double cursorX = 0, cursorZ = 0;
};

bool parseWhole(const char* text, int lo, int hi, int& out) {
    double v = 0;
    if (!parseNumber(text, v) || v != std::floor(v) || v < lo || v > hi) return false;
    out = int(v);
    return true;
}

// "X,Z" in metres, inside the map.
bool parseCursor(const char* text, double& x, double& z) {
    const char* comma = std::strchr(text, ',');
    if (!comma) return false;
    std::string left(text, comma);
    return parseNumber(left.c_str(), x) && parseNumber(comma + 1, z) && std::fabs(x) <= 2232 && std::fabs(z) <= 2232;
}

bool parseSize(const char* text, int& w, int& h) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    std::string left(text, x);
    return parseWhole(left.c_str(), 1, 8192, w) && parseWhole(x + 1, 1, 8192, h);
}

// Reads the options of either command; false on anything it does not know.
bool parseOptions(int argc, char** argv, bool menu, DrawOptions& o) {
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        bool more = i + 1 < argc;
        if (a == "--texts") o.texts = true;
        else if (a == "--english") o.english = true;
        else if (a == "--pad") o.pad = true;
        else if (a == "--size" && more) {
            if (!parseSize(argv[++i], o.width, o.height)) return false;
        } else if (a == "--png" && more) o.png = argv[++i];
        else if (a == "--scene-time" && more) {
            if (!parseNumber(argv[++i], o.sceneTime) || o.sceneTime < 0 || o.sceneTime > 1e6) return false;
        } else if (!menu && a == "--preset" && more) o.preset = argv[++i];
        else if (!menu && a == "--not-interactive") o.notInteractive = true;
        else if (!menu && a == "--health" && more) {
            o.healthGiven = true;
            if (!parseNumber(argv[++i], o.health) || o.health < 0 || o.health > 1e6) return false;
        } else if (menu && a == "--page" && more) {
            if (!parseWhole(argv[++i], 0, 5, o.page)) return false;
        } else if (menu && a == "--row" && more) {
            if (!parseWhole(argv[++i], 0, 48, o.row)) return false;
        } else if (menu && a == "--career") {
            o.career = true;
        } else if (menu && a == "--latest" && more) {
            if (!parseWhole(argv[++i], 0, 999999, o.latest)) return false;
        } else if (menu && a == "--recording") o.recording = true;
        else if (menu && a == "--saving") o.saving = true;
        else if (menu && a == "--status" && more) o.status = argv[++i];
        else if (menu && a == "--title-flow") o.titleFlow = true;
        else if (menu && a == "--always-day") o.alwaysDay = true;
        else if (menu && a == "--cursor" && more) {
            o.cursor = true;
            if (!parseCursor(argv[++i], o.cursorX, o.cursorZ)) return false;
        } else return false;
    }
    return menu ? o.page >= 0 : o.preset != nullptr;
}

FrameInfo frameFor(const DrawOptions& o) {
    FrameInfo f;
    f.width = o.width;
    f.height = o.height;
    f.timeOfDay = 0.5f;
    f.fps = 60;
    f.hudInScene = true;
    f.interactive = !o.notInteractive;
    f.english = o.english;
    f.padConnected = o.pad;
    return f;
}

// Prints what was drawn and writes the picture; 0, or 1 when the file
// cannot be written.
int report(const dv::UiBatch& batch, const dv::TextObserver& observer, const DrawOptions& o) {
    std::printf("vertices %zu\n", batch.vertices.size());
    if (o.texts)
        for (const dv::DrawnText& t : observer.texts)
            std::printf("text %g %g %g %g %g %g %g %s\n", double(t.x), double(t.y), double(t.cell), double(t.colour.x),
                        double(t.colour.y), double(t.colour.z), double(t.colour.w), t.text.c_str());
    if (!o.png) return 0;
    dv::UiPicture picture = dv::rasterizeUi(batch, o.width, o.height);
    if (!writeProbePng(o.png, picture.width, picture.height, picture.rgb)) return 1;
    return 0;
}

void hudUsage() {
    std::fprintf(stderr, "usage: dvprobe hud --preset NAME [--size WxH] [--png FILE] [--texts] [--english] [--pad]"
                         " [--not-interactive] [--health H] [--scene-time T]\npresets:");
    for (const HudPreset& p : hudPresets) std::fprintf(stderr, " %s", p.name);
    std::fprintf(stderr, "\n");
}

int hud(int argc, char** argv) {
    DrawOptions o;
    if (!parseOptions(argc, argv, false, o)) {
        hudUsage();
        return 2;
    }
    const HudPreset* preset = nullptr;
    for (const HudPreset& p : hudPresets)
        if (std::strcmp(p.name, o.preset) == 0) preset = &p;
    if (!preset) {
        std::fprintf(stderr, "dvprobe hud: unknown preset %s\n", o.preset);
        hudUsage();
        return 2;
    }
    auto game = std::make_unique<Game>();
    FrameInfo frame = frameFor(o);
    preset->setUp(*game, frame);
    if (o.healthGiven) player(*game).health = float(o.health);
    dv::UiBatch batch;
    batch.sceneTime = float(o.sceneTime);
    batch.explosionTimer = preset->impactBannerSeconds;
    dv::TextObserver observer;
    dv::drawHud(batch, *game, frame);
    return report(batch, observer, o);
}

int menu(int argc, char** argv) {
    DrawOptions o;
    if (!parseOptions(argc, argv, true, o)) {
        std::fprintf(stderr, "usage: dvprobe menu --page N(0..5) [--row R] [--size WxH] [--png FILE] [--texts]"
                             " [--english] [--pad] [--scene-time T] [--career] [--latest V] [--recording] [--saving]"
                             " [--status TEXT] [--title-flow] [--always-day] [--cursor X,Z]\n");
        return 2;
    }
    FrameInfo frame = frameFor(o);
    dv::MenuState state;
    state.open = true;
    state.page = o.page;
    state.selected = o.row;
    state.titleShown = o.page == dv::menuTitle || o.titleFlow;
    state.recording = o.recording;
    state.finishing = o.saving;
    state.alwaysDay = o.alwaysDay;
    const std::string status = o.status ? o.status : "";
    if (o.status) state.statusText = &status;
    state.mapCursorActive = o.cursor;
    state.mapCursorX = float(o.cursorX);
    state.mapCursorZ = float(o.cursorZ);
    // The shell shows only versions newer than this build.
    state.latestVersion = o.latest > dv::buildVersionCode ? o.latest : 0;
    if (o.career) {
        // A new career, as the title shows it.
        dv::Career career;
        dv::resetCareer(career);
        state.careerLine = dv::careerSummaryLine(career.money, dv::countDoneMissions(career),
                                                 int32_t(career.missionsDone.size()), dv::countShellsFound(career),
                                                 int32_t(career.shellsFound.size()), o.english);
    }
    dv::UiBatch batch;
    batch.sceneTime = float(o.sceneTime);
    dv::TextObserver observer;
    dv::drawMenu(batch, frame, state);
    return report(batch, observer, o);
}

ProbeRegistration hudRegistration("hud", hud);
ProbeRegistration menuRegistration("menu", menu);

}
