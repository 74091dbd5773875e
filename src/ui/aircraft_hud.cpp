// The flight instruments of the piloted aircraft, the armed jets' weapon panel
// and reticle, and the island defences' warnings, which show on foot too.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/game.h"
#include "core/ground.h"
#include "people/people.h"
#include "render/frame_info.h"
#include "ui/aircraft_hud.h"
#include "ui/hud.h"
#include "vehicles/aircraft.h"

namespace dv {

namespace {

constexpr Vec4 pale{0.86f, 0.92f, 0.89f, 1.0f};
constexpr Vec4 red{1.0f, 0.35f, 0.3f, 1.0f};
constexpr Vec4 warning{1.0f, 0.62f, 0.22f, 1.0f};
constexpr Vec4 cyan{0.35f, 0.95f, 1.0f, 1.0f};
constexpr Vec4 lockTrack{0.18f, 0.28f, 0.3f, 1.0f};
constexpr Vec4 fuelTrack{0.22f, 0.25f, 0.25f, 1.0f};
constexpr Vec4 ruleColour{0.22f, 0.32f, 0.34f, 1.0f};

// enemyLockShown is the threshold for showing the enemy-lock banner. partialLock and fullLock
// split lockLevel into three colours and three mode texts.
constexpr float enemyLockShown = 0.05f;
constexpr float partialLock = 0.38f;
constexpr float fullLock = 0.9f;
constexpr float reticleMargin = 34.0f;
constexpr float seaLevelFloor = -0.72f;  // m: altitude over open water reads from here
constexpr float gearDownHeight = 18.0f;  // m above the ground
constexpr float stallWarningSeconds = 0.35f; // of every 0.6 s while stalling
constexpr float stallBlinkPeriod = 0.6f;

bool isArmedJet(int type) { return type == 1 || type == 3; }

// The two airstrip areas where a cleared visitor may stand without the notice.
bool onAirstrip(Vec3 p) {
    // Area a has half-open bounds; area b includes its edges.
    const bool a = p.x >= 748 && p.x < 1119 && p.z >= 1628 && p.z < 1802;
    const bool b = p.x >= 501 && p.x <= 1122 && p.z >= 1643 && p.z <= 1693;
    return a || b;
}

Vec4 lockColour(float k) {
    if (k >= fullLock) return red;
    if (k >= partialLock) return warning;
    return pale;
}

// Shows at most one banner, in this order: missile inbound, then an enemy lock above 0.05, then
// the restricted-area notice inside the region.
void drawBanner(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const SentinelBase& base = game.sentinelBase;
    const bool en = frame.english;
    if (base.missileInbound) {
        drawWarningBanner(batch, W, H, pick(en, "MISSIL A CAMINHO! DESVIE", "MISSILE INBOUND! EVADE"), red);
        return;
    }
    if (const float k = base.enemyLock; k > enemyLockShown) {
        drawWarningBanner(batch, W, H, pick(en, "MIRA INIMIGA / QUEBRE A TRAVA", "ENEMY LOCK / BREAK AWAY"),
                          {1.0f, 0.62f - 0.27f * k, 0.22f + 0.08f * k, 1.0f});
        return;
    }
    if (!base.inRegion) return;
    const Transform* t = game.playerTransform();
    // A missing transform or a running alarm shows the notice even with island access. A NaN
    // alarmTimer counts as no alarm.
    const bool cleared = game.sequence.islandAccess && t && onAirstrip(t->position) && !(base.alarmTimer > 0);
    if (!cleared)
        drawWarningBanner(batch, W, H, pick(en, "ILHA SENTINELA / AREA RESTRITA", "SENTINEL ISLAND / RESTRICTED AREA"),
                          warning);
}

void drawWeaponPanel(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const SentinelBase& base = game.sentinelBase;
    const bool en = frame.english;
    // Clamping keeps the lock bar between 0 and 248 px wide.
    const float k = clamp(base.lockLevel, 0.0f, 1.0f);
    const Vec4 colour = lockColour(k);
    const float x0 = W - 306, y0 = 0.39f * H;
    fillRect(batch, x0, y0, 280, 88, hudPanel);
    fillRect(batch, x0, y0, 3, 88, colour);
    const char* mode = "MANUAL";
    if (base.lockMode) {
        if (k < partialLock) mode = pick(en, "AUTO / SEM TRAVA", "AUTO / NO LOCK");
        else if (k < fullLock) mode = pick(en, "AUTO / PARCIAL", "AUTO / PARTIAL");
        else mode = pick(en, "AUTO / TRAVADO", "AUTO / LOCKED");
    }
    drawText(batch, x0 + 12, y0 + 12, 1.8f, printed("%s    %02d", mode, base.missilesLeft), colour);
    fillRect(batch, x0 + 12, y0 + 37, 248, 5, lockTrack);
    fillRect(batch, x0 + 12, y0 + 37, k * 248, 5, colour);
    drawText(batch, x0 + 12, y0 + 55, 1.37f,
             frame.padConnected ? padText(pick(en, "X DISPARA / D-PAD CIMA MODO", "X FIRE / D-PAD UP MODE"))
                                : pick(en, "F DISPARA / M TROCA MODO", "F FIRE / M SWITCH MODE"),
             pale);
    Vec3 target;
    // The reticle tracks the target only in lock mode and only when samTargetPosition returns
    // true; otherwise it sits at the screen's default point.
    const bool seen = base.lockMode && samTargetPosition(game, base.lockTarget, target);
    const Vec2 c = reticleCentre(batch.viewProjection, seen ? &target : nullptr, W, H);
    // Four ticks, each 20 px out from the reticle centre.
    for (float s : {-1.0f, 1.0f}) {
        fillRect(batch, c.x + 20 * s - 5, c.y - 1, 10, 2, colour);
        fillRect(batch, c.x - 1, c.y + 20 * s - 5, 2, 10, colour);
    }
}

// The heading in whole degrees 0..359; past the vertical the nose points back.
int headingDegrees(const Aircraft& a) {
    // Pitch past ±90° makes cos negative, so the reading flips 180°. A non-finite heading reads 0.
    // The final % 360 turns a rounded 360 into 0; negatives wrap, so −90.3° reads 270.
    float degrees = a.heading * 180.0f / pi;
    if (std::cos(a.pitch) < 0) degrees += 180.0f;
    if (!std::isfinite(degrees)) return 0;
    const long h = std::lround(std::fmod(degrees, 360.0f)) % 360;
    return int(h < 0 ? h + 360 : h);
}

struct StatusLine {
    std::string_view text;
    float cell;
    Vec4 colour;
};

// The first matching case wins, so a helicopter returns before the stall test and never shows the
// stall warning.
StatusLine statusLine(const Game& game, const Aircraft& a, const FrameInfo& frame) {
    const bool en = frame.english, pad = frame.padConnected;
    auto keys = [pad](const char* keyboard, const char* padWords) {
        return pad ? padText(padWords) : std::string_view(keyboard);
    };
    const float speed = length(a.velocity);
    if (!a.leftWing || !a.rightWing)
        return {pick(en, "ASA PERDIDA! NIVELE O AVIAO", "WING LOST! LEVEL THE WINGS"), 1.65f, red};
    if (!a.landed && aircraftUprightness(a) < -0.35f)
        return {pick(en, "INVERTIDO / EMPURRE O NARIZ", "INVERTED / PUSH THE NOSE"), 1.45f, cyan};
    if (a.fuel <= 0) return {pick(en, "SEM COMBUSTIVEL", "OUT OF FUEL"), 1.6f, red};
    if (a.engineFailure > 0.025f)
        return {pick(en, "FALHA NO MOTOR / VOLTE A COSTA", "ENGINE FAILURE / RETURN TO COAST"), 1.39f, red};
    if (isHelicopter(a.type))
        return {keys(pick(en, "SHIFT/CTRL ALTURA / J L GIRO", "SHIFT/CTRL LIFT / J L TURN"),
                     pick(en, "RT/LT ALTURA / LB/RB GIRO", "RT/LT LIFT / LB/RB TURN")),
                1.39f, cyan};
    // Warns when airborne below 105% of stall speed, lit 0.35 s of every 0.6 s.
    if (!a.landed && speed < 1.05f * aircraftType(a.type).stallSpeed &&
        std::fmod(game.clock, stallBlinkPeriod) < stallWarningSeconds)
        return {pick(en, "ESTOL! ACELERE / BAIXE O NARIZ", "STALL! THROTTLE UP / NOSE DOWN"), 1.5f, red};
    if (a.landed)
        return {keys(pick(en, "SHIFT MOTOR / S PARA DECOLAR", "SHIFT THROTTLE / S TO LIFT OFF"),
                     pick(en, "RT MOTOR / PUXE PARA DECOLAR", "RT THROTTLE / PULL BACK TO LIFT")),
                1.4f, pale};
    return {keys(pick(en, "A/D GIRA / ALT+A/D FAZ TONEL", "A/D STEER / ALT+A/D TO ROLL"),
                 pick(en, "ANALOGICO GIRA / R3 FAZ TONEL", "STICK STEERS / HOLD R3 TO ROLL")),
            1.4f, pale};
}

void drawFlightPanel(UiBatch& batch, const Game& game, const Aircraft& a, const FrameInfo& frame, float H) {
    const bool en = frame.english;
    const AircraftType& type = aircraftType(a.type);
    const float Y0 = H - 248;
    const Vec3 P = a.position, V = a.velocity;
    // The ground is sampled at a point 40 m above the aircraft.
    const float g = groundHeight({P.x, P.y + 40, P.z});
    drawAccentPanel(batch, 26, Y0, 300, 222, cyan);
    drawText(batch, 42, Y0 + 14, 2.0f, type.name, cyan);
    drawText(batch, 42, Y0 + 44, 3.4f, printed("%3.0f KM/H", double(length(V) * 3.6f)), pale);
    // Altitude is measured above the higher of the ground and the sea floor level, less gear
    // height, never below 0. For P.y 100, gear 2 and g −5 it reads 98.72, printed as 99.
    const float altitude = std::max(0.0f, P.y - type.gearHeight - std::max(seaLevelFloor, g));
    drawText(batch, 42, Y0 + 86, 1.9f, printed("ALTITUDE %4.0f M", double(altitude)), pale);
    drawText(batch, 42, Y0 + 110, 1.7f, printed(pick(en, "SUBIDA %+4.1f M/S", "CLIMB %+4.1f M/S"), double(V.y)), pale);
    drawText(batch, 42, Y0 + 136, 1.6f, pick(en, "MOTOR", "THROTTLE"), pale);
    fillRect(batch, 116, Y0 + 136, 190, 12, hudTrack);
    fillRect(batch, 116, Y0 + 136, clamp(a.throttle, 0.0f, 1.0f) * 190, 12, cyan);
    fillRect(batch, 116, Y0 + 151, 190, 4, fuelTrack);
    // The fuel bar turns red below 15%.
    fillRect(batch, 116, Y0 + 151, clamp(a.fuel, 0.0f, 1.0f) * 190, 4, a.fuel < 0.15f ? red : pale);
    drawText(batch, 42, Y0 + 167, 1.6f, printed(pick(en, "RUMO %03d", "HDG %03d"), headingDegrees(a)), pale);
    // Uses the raw height above the ground, not the displayed altitude, against the 18 m
    // threshold.
    if (a.landed || P.y - g < gearDownHeight)
        drawText(batch, 169, Y0 + 167, 1.6f, pick(en, "TREM BAIXO", "GEAR DOWN"), cyan);
    else
        drawText(batch, 169, Y0 + 167, 1.6f, pick(en, "TREM ALTO", "GEAR UP"), pale);
    fillRect(batch, 42, Y0 + 189, 268, 1, ruleColour);
    const StatusLine s = statusLine(game, a, frame);
    drawText(batch, 42, Y0 + 198, s.cell, s.text, s.colour);
}

}

// By default the reticle is at the horizontal centre, 49% down the screen. A target is projected
// to normalised coordinates and then to pixels with y flipped, unless clip.w ≤ 0.01 (at or behind
// the eye). The result stays 34 px inside the screen.
Vec2 reticleCentre(const Mat4& viewProjection, const Vec3* target, float W, float H) {
    Vec2 c{W / 2, 0.49f * H};
    if (target) {
        const Vec4 clip = viewProjection * Vec4{target->x, target->y, target->z, 1.0f};
        if (clip.w > 0.01f) c = {(clip.x / clip.w * 0.5f + 0.5f) * W, (0.5f - clip.y / clip.w * 0.5f) * H};
    }
    return {clamp(c.x, reticleMargin, W - reticleMargin), clamp(c.y, reticleMargin, H - reticleMargin)};
}

void drawWarningBanner(UiBatch& batch, float W, float H, std::string_view text, Vec4 colour) {
    // The width allows 13.2 px per character plus 30 px of padding; the banner is centred 15% down
    // the screen.
    const float w = 13.2f * float(text.size()) + 30;
    const float x = (W - w) / 2, y = 0.15f * H;
    fillRect(batch, x, y, w, 38, hudPanel);
    drawText(batch, x + 15, y + 9, 2.2f, text, colour);
}

// The banner draws even on foot. The panels need a valid piloted slot, and only armed jets get the
// weapon panel.
void drawAircraftHud(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    drawBanner(batch, game, frame, W, H);
    const int slot = game.pilotedAircraft;
    if (slot < 0 || slot >= aircraftCount) return;
    const Aircraft& a = game.aircraft[size_t(slot)];
    if (isArmedJet(a.type)) drawWeaponPanel(batch, game, frame, W, H);
    drawFlightPanel(batch, game, a, frame, H);
}

}
