// A near pedestrian as a full figure, its pose numbers taken from the slot.
#include <cmath>

#include "core/game.h"
#include "scene/figures.h"
#include "scene/scene_drawing.h"

namespace dv {

namespace {

// Ticks per second: the heading change of one tick becomes a rate.
constexpr float tickRate = 120.0f;

}

FigurePose pedestrianPose(const Game& game, int slot) {
    const Pedestrian& p = game.pedestrians.slots[size_t(slot)];
    const bool cowering = p.state == PedState::Cowering;
    FigurePose pose;
    pose.walkPhase = p.walkPhase;
    pose.stride = p.strideAmount;
    pose.forwardLean = p.alarmPose * (cowering ? 0.42f : 0.18f);
    pose.armsRaised = p.alarmPose;
    pose.squash = p.alarmPose * (cowering ? 0.78f : 0.31f);
    pose.rightArmRaise = p.reportingPose;
    pose.shovePose = p.shovePose;
    pose.attackPose = p.attackPose;
    pose.officer = p.officer;
    pose.guard = p.guard;
    if (p.officer) {
        float a = clamp(game.pursuits[size_t(slot)].alert, 0.0f, 1.0f);
        pose.aim = a * a * (3.0f - 2.0f * a);
    }
    pose.headingRate = std::remainder(p.heading - p.previousHeading, twoPi) * tickRate;
    return pose;
}

void emitNearPedestrian(const Game& game, InstanceList& list, int slot, const Mat4& body) {
    const Pedestrian& p = game.pedestrians.slots[size_t(slot)];
    // The seed follows the slot and the spawn, so a look lasts as long as the person.
    Appearance look = pedestrianLook(p.clothing, uint32_t(7 * slot + p.serial));
    emitCharacterInstances(list, body, pedestrianPose(game, slot), look, game.clock + 0.37f * float(slot));
}

}
