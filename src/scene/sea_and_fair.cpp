// The Ferris wheel turning at the beach fair and six boats sailing their
// fixed sea routes, both moved by the world clock alone.
#include <algorithm>
#include <array>
#include <cmath>

#include "scene/air_steps.h"
#include "scene/ferris_wheel.h"
#include "scene/model_catalog.h"
#include "scene/scene_drawing.h"
#include "water/water.h"

namespace dv {

namespace {

constexpr float wheelRange = 1500.0f; // m, strictly closer
constexpr float boatRange = 1500.0f;  // m
constexpr float rimRadius = 21.0f;    // m
constexpr float rimHalfWidth = 1.2f;  // m from the hub to each rim plane
constexpr float wheelTurnRate = 0.06f; // rad/s, about 105 s a turn
constexpr int cabinCount = 16;
constexpr float routeOffset = 137.0f;  // s between one boat's start and the next

constexpr Vec3 xAxis{1.0f, 0.0f, 0.0f};
constexpr Vec3 yAxis{0.0f, 1.0f, 0.0f};
constexpr Vec3 zAxis{0.0f, 0.0f, 1.0f};
constexpr Vec3 frameWhite{0.94f, 0.94f, 0.92f};
constexpr std::array<Vec3, 4> cabinColours{{
    {0.95f, 0.45f, 0.62f},
    {0.3f, 0.75f, 0.78f},
    {0.98f, 0.8f, 0.3f},
    {0.55f, 0.85f, 0.55f},
}};

// A boat's route: the boat it is, its speed (m/s) and up to six points
// (x, z) of which count are sailed.
struct BoatRoute {
    int model;
    float speed;
    std::array<Vec2, 6> points;
    int count;
};

constexpr std::array<BoatRoute, 6> boatRoutes{{
    {ModelCargoShip, 7.5f, {{{1990, -1800}, {1990, 1760}, {1580, 2084}, {-300, 2084}}}, 4},
    {ModelSpeedboatH, 11.0f, {{{1320, -560}, {1335, 450}, {1150, 1050}, {1080, 1190}}}, 4},
    {ModelSailboatA, 4.5f, {{{1925, -1550}, {1935, -300}, {1915, 250}}}, 3},
    {ModelTugboat, 5.0f, {{{1380, -1450}, {1360, -700}, {1380, -1100}}}, 3},
    {ModelFishingBoat, 6.5f, {{{-705, 1440}, {-720, 2082}, {1252, 2082}, {1275, 1650}, {1225, 1540}}}, 5},
    {ModelSpeedboatE, 10.0f, {{{1980, -410}, {1995, -30}, {1905, 640}, {1860, 1160}}}, 4},
}};

}

void emitFerrisWheel(InstanceList& list, float clock, Vec3 player) {
    const Vec3 hub = ferrisWheelSite();
    if (!(distance(hub, player) < wheelRange)) return;
    const Mat4 identity(1.0f);
    // Rim points as (y, z): the wheel turns about the x axis.
    auto rimPoint = [&](float angle) {
        return Vec2{hub.y + rimRadius * std::cos(angle), hub.z + rimRadius * std::sin(angle)};
    };
    const float turn = wheelTurnRate * clock;
    for (int i = 0; i < cabinCount; ++i) {
        const float theta = float(i) * pi / 8.0f + turn;
        const Vec2 r = rimPoint(theta), next = rimPoint(theta + pi / 8.0f);
        const Vec2 chord = next - r;
        const float chordAngle = std::atan2(chord.y, chord.x);
        for (float x : {hub.x - rimHalfWidth, hub.x + rimHalfWidth}) {
            const Vec3 spokeMiddle{x, hub.y + 0.5f * rimRadius * std::cos(theta), hub.z + 0.5f * rimRadius * std::sin(theta)};
            emitPart(list, rotate(translate(identity, spokeMiddle), theta, xAxis), {}, {0.25f, rimRadius, 0.25f},
                     frameWhite, 4);
            const Vec2 middle = (r + next) * 0.5f;
            emitPart(list, rotate(translate(identity, {x, middle.x, middle.y}), chordAngle, xAxis), {},
                     {0.35f, length(chord) + 0.2f, 0.35f}, frameWhite, 4);
            list.push_back(makeInstance({x, r.x, r.y}, {0.3f, 0.3f, 0.3f}, {2.5f, 1.6f, 0.8f}, 6, identity));
        }
        // The cabins hang upright whatever the wheel's turn.
        list.push_back(makeInstance({hub.x, r.x - 2.2f, r.y}, {2.2f, 2.0f, 2.0f}, cabinColours[size_t(i % 4)], 3,
                                    identity));
        list.push_back(makeInstance({hub.x, r.x - 0.95f, r.y}, {2.4f, 0.25f, 2.2f}, frameWhite, 3, identity));
        list.push_back(makeInstance({hub.x, r.x - 0.2f, r.y}, {0.12f, 1.3f, 0.12f}, frameWhite, 4, identity));
    }
    list.push_back(makeInstance(hub, {3.2f, 1.6f, 1.6f}, frameWhite, 4, identity));
}

BoatRoutePoint airRoutePoint(unsigned index, float time) {
    const BoatRoute& route = boatRoutes[index % boatRoutes.size()];
    const auto& p = route.points;
    BoatRoutePoint out;
    out.model = route.model;
    if (route.count <= 1) {
        out.position = {p[0].x, 0.0f, p[0].y};
        return out;
    }
    float total = 0.0f;
    for (int j = 1; j < route.count; ++j) total += distance(p[size_t(j)], p[size_t(j - 1)]);
    // Out to the last point and back the same way, without stopping.
    const float period = 2.0f * total / route.speed;
    const float u = std::fmod(routeOffset * float(index) + time, period) / period;
    const bool back = u > 0.5f;
    float s = back ? 2.0f * (1.0f - u) * total : 2.0f * u * total;
    int j = 1;
    float d = 0.0f;
    for (;; ++j) {
        d = distance(p[size_t(j)], p[size_t(j - 1)]);
        if (d >= s || j == route.count - 1) break;
        s -= d;
    }
    const Vec2 a = p[size_t(j - 1)], b = p[size_t(j)];
    const float f = clamp(s / d, 0.0f, 1.0f);
    const Vec2 at = a + (b - a) * f;
    const Vec2 v = back ? a - b : b - a;
    out.position = {at.x, 0.0f, at.y};
    out.heading = std::atan2(v.x, -v.y);
    out.speed = route.speed;
    return out;
}

void emitRouteBoats(InstanceList& list, float clock, Vec3 player) {
    for (unsigned k = 0; k < boatRoutes.size(); ++k) {
        const BoatRoutePoint b = airRoutePoint(k, clock);
        if (!(distance(b.position, player) <= boatRange)) continue;
        const ModelInfo& info = modelInfo(uint8_t(b.model));
        const Vec3 extent = info.boundsMax - info.boundsMin;
        const float draft = clamp(0.08f * std::max(extent.x, extent.z), 0.35f, 9.0f);
        const float phase = float(k);
        const float y = waterLevel(WaterKind::Sea) - draft + 0.15f * std::sin(0.8f * clock + phase);
        Mat4 m = rotate(translate(Mat4(1.0f), {b.position.x, y, b.position.z}), -b.heading, yAxis);
        // A slow roll on the swell.
        m = rotate(m, 0.02f * std::sin(0.6f * clock + phase), zAxis);
        emitPart(list, m, {}, {1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, -1.0f}, 3, uint8_t(10 + b.model));
    }
}

}
