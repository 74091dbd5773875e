// The career's world markers, rebuilt every frame; see mission_markers.h.
#include "gameplay/mission_markers.h"

#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/ground.h"
#include "gameplay/career.h"
#include "gameplay/collectables.h"
#include "gameplay/gameplay.h"
#include "gameplay/loot.h"
#include "gameplay/missions.h"
#include "water/water.h"

namespace dv {

namespace {

constexpr int materialMetal = 4;
constexpr int materialPlain = 3;
constexpr int materialGlow = 6;
// Beyond these horizontal distances the markers are left out: the instance
// count stays small.
constexpr float lootReach = 190.0f;
constexpr float shellReach = 140.0f;
constexpr float startReach = 650.0f;
constexpr float targetReach = 700.0f;
// How far along the route, from the player's nearest point, nextMissionTurn looks for a turn.
constexpr float turnReach = 250.0f;

// Height is ignored, so reach tests depend only on the horizontal distance.
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Markers from this helper carry the identity rotation.
void pushBox(InstanceList& list, Vec3 p, Vec3 size, Vec3 colour, int material) {
    list.push_back(makeInstance(p, size, colour, material, Mat4(1.0f)));
}

void addLootCache(InstanceList& list, const LootSpot& spot) {
    // Cache contents sit 1.01 m above the spot and 2.05 m along z from it.
    Vec3 b = spot.position + Vec3{0.0f, 1.01f, 2.05f};
    // Gold is three bars spaced 0.42 m apart across x, with a glowing cube above them. Any kind
    // other than gold or goods is drawn as contraband.
    if (spot.cargoKind == CargoGold) {
        for (float dx : {-0.42f, 0.0f, 0.42f})
            pushBox(list, b + Vec3{dx, 0.07f, 0.0f}, {0.32f, 0.14f, 0.3f}, {0.94f, 0.72f, 0.2f}, materialMetal);
        pushBox(list, b + Vec3{0.0f, 0.32f, 0.0f}, {0.17f, 0.13f, 0.17f}, {1.52f, 1.0f, 0.22f}, materialGlow);
        return;
    }
    bool goods = spot.cargoKind == CargoGoods;
    // Two crates 0.4 m back, each with a strap on top. The crate colour and the glowing cube's
    // colour depend on the kind.
    for (float dx : {-0.34f, 0.34f}) {
        pushBox(list, b + Vec3{dx, 0.06f, -0.4f}, {0.57f, 0.18f, 0.38f},
                goods ? Vec3{0.26f, 0.47f, 0.36f} : Vec3{0.72f, 0.7f, 0.62f}, materialPlain);
        pushBox(list, b + Vec3{dx, 0.16f, -0.4f}, {0.1f, 0.026f, 0.4f}, {0.2f, 0.28f, 0.28f}, materialPlain);
    }
    pushBox(list, b + Vec3{0.0f, 0.3f, -0.4f}, {0.15f, 0.13f, 0.15f},
            goods ? Vec3{0.51f, 1.63f, 0.94f} : Vec3{1.62f, 0.6f, 0.31f}, materialGlow);
}

void addShell(InstanceList& list, Vec3 shell, int i, float t) {
    // Ground is probed from 50 m above the shell, as rings and operation targets are elsewhere in
    // this file.
    float g = groundHeight(shell + Vec3{0.0f, 50.0f, 0.0f});
    // Bobs by 0.08 m. The shell's index offsets the phase, so shells do not move in step.
    Vec3 frame{shell.x, g + 0.45f + 0.08f * std::sin(2.0f * t + float(i)), shell.z};
    // Spins about the vertical axis at 1.4 rad/s, also offset by the index.
    Mat4 turn = rotate(Mat4(1.0f), 1.4f * t + float(i), {0.0f, 1.0f, 0.0f});
    // Each offset is rotated by turn, and the instance carries turn too, so the parts spin as one
    // body.
    auto part = [&](Vec3 offset, Vec3 size, Vec3 colour) {
        list.push_back(makeInstance(frame + transformPoint(turn, offset), size, colour, materialPlain, turn));
    };
    part({0.0f, 0.0f, 0.0f}, {0.55f, 0.16f, 0.45f}, {0.95f, 0.62f, 0.62f});
    part({0.0f, 0.08f, -0.05f}, {0.42f, 0.12f, 0.3f}, {0.98f, 0.86f, 0.74f});
    // Five ridges spaced 0.085 m apart, from -0.17 to 0.17 m.
    for (int k = -2; k <= 2; ++k) part({float(k) * 0.085f, 0.15f, 0.0f}, {0.03f, 0.04f, 0.4f}, {0.8f, 0.38f, 0.42f});
    // The 6 m beam is centred 3.6 m up, so it spans 0.6 to 6.6 m above the ground.
    pushMarkerBox(list, {shell.x, g + 3.6f, shell.z}, {0.07f, 6.0f, 0.07f}, {1.6f, 0.9f, 1.1f});
}

float seaLevel() { return waterLevel(WaterKind::Sea); }

// Rings stand on the ground, a regatta's on the sea.
float ringHeight(const MissionDef& row, Vec3 p) {
    return row.kind == MissionKind::Regatta ? seaLevel() : groundHeight(p + Vec3{0.0f, 50.0f, 0.0f});
}

Vec3 startColour(const MissionDef& row) {
    // Story missions take one colour whatever their kind. The default covers any kind not listed.
    if (row.storyStep >= 0) return {2.9f, 1.55f, 0.28f};
    switch (row.kind) {
        case MissionKind::Operation: return {1.1f, 2.7f, 2.1f};
        case MissionKind::Race: return {2.6f, 1.4f, 0.2f};
        case MissionKind::Delivery: return {0.2f, 2.2f, 2.4f};
        case MissionKind::Regatta: return {0.3f, 0.9f, 3.0f};
        default: return {3.0f, 0.35f, 0.3f};
    }
}

void addStartRings(const Game& game, InstanceList& list, Vec3 player, float t) {
    const Career& career = game.career;
    const std::vector<MissionDef>& table = missionTable();
    for (size_t k = 0; k < table.size(); ++k) {
        const MissionDef& row = table[k];
        if (flatDistance(row.start, player) > startReach || !missionUnlocked(career, int(k))) continue;
        // A missionsDone shorter than the table counts the missing entries as not done.
        bool done = k < career.missionsDone.size() && career.missionsDone[k] != 0;
        // Done missions show at 45 % colour with a 10 m post instead of 28 m. Regatta rings have a
        // 5 m radius instead of 3.2 m.
        Vec3 colour = startColour(row) * (done ? 0.45f : 1.0f);
        addCheckpointRing(t, list, {row.start.x, ringHeight(row, row.start), row.start.z},
                          row.kind == MissionKind::Regatta ? 5.0f : 3.2f, colour, done ? 10.0f : 28.0f);
    }
}

void addRunningMission(const Game& game, InstanceList& list, Vec3 player, float t) {
    const Career& career = game.career;
    const std::vector<MissionDef>& table = missionTable();
    // Only the upper bound is checked here, because buildMissionMarkers calls this only when
    // activeMission is at least 0.
    if (career.activeMission >= int32_t(table.size())) return;
    const MissionDef& row = table[size_t(career.activeMission)];
    if (row.kind == MissionKind::Operation) {
        TargetPoint target = operationTarget(career, game);
        if (!target.valid || flatDistance(target.point, player) >= targetReach) return;
        Vec3 p = target.point;
        // Before stage 4 the ring sits on the ground under the target. From stage 4 on it uses the
        // target's own height, unless escapeRoute 2 puts it on the sea.
        float y = career.stage < 4 ? groundHeight(p + Vec3{0.0f, 50.0f, 0.0f}) : p.y;
        if (career.escapeRoute == 2) y = seaLevel();
        // The ring has a 12 m radius at stage 0 and 4 m after. The post is 27 m tall before stage
        // 4 and 12 m from then on.
        float radius = career.stage == 0 ? 12.0f : 4.0f;
        float post = career.stage >= 4 ? 12.0f : 27.0f;
        addCheckpointRing(t, list, {p.x, y, p.z}, radius, {0.25f, 2.7f, 1.85f}, post);
        return;
    }
    // A getaway has no checkpoint markers.
    if (row.kind == MissionKind::Getaway) return;
    int32_t count = int32_t(row.checkpoints.size());
    // Shows the current checkpoint and the one after it. For example, with 5 checkpoints, stage 3
    // shows 3 and 4, and 4 takes the finish colour as the last. Stage 4 shows only 4.
    for (int32_t k = career.stage; k < career.stage + 2 && k < count; ++k) {
        if (k < 0) continue;
        Vec3 c = row.checkpoints[size_t(k)];
        Vec3 colour = k == count - 1 ? Vec3{0.3f, 2.8f, 0.6f} : Vec3{2.8f, 0.4f, 2.2f};
        bool current = k == career.stage;
        // The next checkpoint is dimmed to 35 % and has no post. Regatta rings are wider, at 12 m
        // against 8 m.
        addCheckpointRing(t, list, {c.x, ringHeight(row, c), c.z}, row.kind == MissionKind::Regatta ? 12.0f : 8.0f,
                          current ? colour : colour * 0.35f, current ? 40.0f : 0.0f);
    }
}

}

void addCheckpointRing(float time, InstanceList& list, Vec3 centre, float radius, Vec3 colour, float postHeight) {
    for (int k = 0; k < 12; ++k) {
        // Boxes are π/6 apart, 12 in a full circle, and the ring turns at 0.6 rad/s.
        float a = float(k) * pi / 6.0f + 0.6f * time;
        // Raised by 0.35 m, half the box height, so each box rests on centre.y.
        pushMarkerBox(list, {centre.x + std::cos(a) * radius, centre.y + 0.35f, centre.z + std::sin(a) * radius},
                      {0.35f, 0.7f, 0.35f}, colour);
    }
    if (postHeight > 0)
        pushMarkerBox(list, {centre.x, centre.y + postHeight / 2.0f, centre.z}, {0.45f, postHeight, 0.45f},
                      colour * 0.75f);
}

void pushMarkerBox(InstanceList& list, Vec3 position, Vec3 size, Vec3 colour) {
    pushBox(list, position, size, colour, materialGlow);
}

// Appends to the list without clearing it: loot, then shells, then either the start rings or the
// running mission's markers.
void buildMissionMarkers(const Game& game, InstanceList& list) {
    const Career& career = game.career;
    if (!career.enabled) return;
    const Transform* player = game.playerTransform();
    if (!player) return;
    Vec3 p = player->position;
    float t = game.clock;
    for (int32_t k = 0; k < lootSpotCount; ++k) {
        const LootSpot& spot = lootSpots[size_t(k)];
        // Taken caches are skipped, per lootSpotAvailable.
        if (lootSpotAvailable(career, k) && flatDistance(spot.position, p) <= lootReach) addLootCache(list, spot);
    }
    const std::vector<Vec3>& shells = shellTable();
    for (size_t i = 0; i < shells.size(); ++i) {
        // A shellsFound shorter than the table counts the missing shells as not found.
        bool found = i < career.shellsFound.size() && career.shellsFound[i] != 0;
        if (!found && flatDistance(shells[i], p) <= shellReach) addShell(list, shells[i], int(i), t);
    }
    if (career.activeMission < 0)
        addStartRings(game, list, p, t);
    else
        addRunningMission(game, list, p, t);
}

// First finds the point of the stage's polyline nearest the player. Then it walks the later
// vertices, adding up the distance, and reports the first sharp bend within turnReach.
MissionTurn nextMissionTurn(const MissionRoute& route, int32_t stage, float x, float z) {
    MissionTurn turn;
    if (stage < 0 || stage >= int32_t(route.stageEnds.size())) return turn;
    const std::vector<Vec2>& pts = route.points;
    size_t first = stageStartIndex(route, stage);
    // last is clamped to the final index, so a stage end past the points cannot read out of range.
    size_t last = std::min(route.stageEnds[size_t(stage)], pts.empty() ? size_t(0) : pts.size() - 1);
    if (pts.empty() || first > last) return turn;
    Vec2 p{x, z};
    auto dist = [](Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); };

    Vec2 nearest = pts[first];
    float best = dist(p, nearest);
    size_t segment = first;  // the nearest point lies on segment (segment, segment + 1)
    for (size_t i = first; i < last; ++i) {
        Vec2 a = pts[i], d = pts[i + 1] - a;
        float len2 = d.x * d.x + d.y * d.y;
        // u is the projection of the player onto the segment, clamped to it. A zero-length segment
        // uses its start point.
        float u = len2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0f, 1.0f) : 0.0f;
        Vec2 q = a + d * u;
        float e = dist(p, q);
        // The test uses <=, so on a tie the later segment wins.
        if (e <= best) {
            best = e;
            nearest = q;
            segment = i;
        }
    }

    float d = best;
    Vec2 previous = nearest;
    for (size_t v = segment + 1; v <= last; ++v) {
        d += dist(previous, pts[v]);
        Vec2 from = v > 0 ? pts[v - 1] : pts[v];
        previous = pts[v];
        // The loop continues rather than breaks past turnReach, so d keeps adding up to the
        // stage's last point for the fallback. At that last point, the outgoing segment comes from
        // the next stage.
        if (v + 1 >= pts.size() || d > turnReach) continue;
        Vec2 in = pts[v] - from, out = pts[v + 1] - pts[v];
        float li = std::hypot(in.x, in.y), lo = std::hypot(out.x, out.y);
        // A segment shorter than 7 m on either side is not judged as a turn.
        if (li < 7.0f || lo < 7.0f) continue;
        float cosine = (in.x * out.x + in.y * out.y) / (li * lo);
        // A cosine above 0.83, under about 34° of bend, counts as straight.
        if (cosine > 0.83f) continue;
        // A cosine below -0.78, beyond about 141°, is a turn back. Otherwise a positive cross
        // product means right. For example, in (10,0) and out (0,10) give cosine 0 and cross 100,
        // so turnRight.
        turn.kind = cosine < -0.78f ? turnBack : out.y * in.x - out.x * in.y > 0 ? turnRight : turnLeft;
        turn.distance = d;
        turn.valid = 1;
        return turn;
    }
    // With no turn found, the distance is to the stage's last point. On the final stage the kind
    // is turnFinish.
    turn.kind = stage == int32_t(route.stageEnds.size()) - 1 ? turnFinish : turnStraight;
    turn.distance = d;
    turn.valid = 1;
    return turn;
}

}
