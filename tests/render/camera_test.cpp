/*
 * Tests the camera code against one island that all cases share: the mode and look input, chase
 * distance, the turn back behind the vehicle, the boom against walls, water and ground, the
 * first-person eye, following aircraft, shake and aiming, scripted-sequence shots and the fixed
 * views. Before each check placePlayer puts the player's vehicle and character on the same pose
 * and resets the piloting, aiming and sequence state. The game lives for the whole run, so walls
 * that tests add stay in the world and each test resets any other field it changes, such as
 * lastImpact or aiming.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/game.h"
#include "core/ground.h"
#include "gameplay/sequence_paths.h"
#include "render/camera.h"
#include "vehicles/body_pose.h"
#include "water/water.h"

namespace {

using namespace dv;

// One island for all camera cases: building it is the slow part.
Game& island() {
    // Built on the first call and kept for the rest of the run, so later tests see whatever state
    // earlier ones left.
    static std::unique_ptr<Game> game = std::make_unique<Game>();
    return *game;
}

// Open sea south of the city and a spot on the shore road behind it.
constexpr Vec3 openSea{4.6f, 0.0f, 900.0f};

// Current and previous pose are equal, so any interpolation factor gives the same point. The
// vehicle and character share that pose whether or not the player is inside.
void placePlayer(Game& game, Vec3 p, float heading, bool inVehicle) {
    Transform pose{p, p, heading, heading};
    *game.entities.transform(game.entities.playerVehicleId) = pose;
    *game.entities.transform(game.entities.playerCharacterId) = pose;
    Character& c = *game.entities.character(game.entities.playerCharacterId);
    c = Character{};
    c.inVehicle = inVehicle ? 1 : 0;
    *game.entities.vehicle(game.entities.playerVehicleId) = Vehicle{};
    // Clearing piloting, aiming and the sequence stops one test's flight or cutscene from changing
    // the views in the next.
    game.pilotedAircraft = -1;
    game.aiming = false;
    game.sequence = ScriptedSequence{};
}

// initCameraState sets the defaults, then the mode is forced, so a case can start straight in the
// far or first-person mode.
CameraState freshState(int mode = cameraNear) {
    CameraState s;
    initCameraState(s);
    s.mode = mode;
    return s;
}

}

TEST(CameraInput, ModesCycleAndLookInputClamps) {
    CameraState s = freshState();
    s.distance = 9.0f;
    s.pitch = 0.9f;
    s.lookYaw = 0.4f;
    s.focusValid = 1;
    // From the near mode the cycle goes 1, 2, then back to 0. Every step puts the distance back to
    // 5, the pitch to 0.22 and the look yaw to 0, and drops the focus so the next update starts
    // afresh.
    for (int expected : {1, 2, 0}) {
        cycleCameraMode(s);
        EXPECT_EQ(s.mode, expected);
        EXPECT_EQ(s.focusValid, 0);
        EXPECT_EQ(s.distance, 5.0f);
        EXPECT_EQ(s.pitch, 0.22f);
        EXPECT_EQ(s.lookYaw, 0.0f);
    }
    struct Case {
        int mode;
        bool piloting;
        float dPitch, expectedPitch;
    };
    // The pitch changes of ±5 run each limit to its end. On foot the pitch stays within −0.21 to
    // 1.21 in the near mode and goes down to −1.3 in first person. Piloting, the look pitch stays
    // within −0.43 to 0.82 in the far mode and goes up to 1.13 in the cockpit.
    const Case cases[] = {
        {cameraNear, false, 5.0f, 1.21f},  {cameraNear, false, -5.0f, -0.21f}, {cameraFirstPerson, false, -5.0f, -1.3f},
        {cameraFar, true, 5.0f, 0.82f},     {cameraFar, true, -5.0f, -0.43f},   {cameraFirstPerson, true, 5.0f, 1.13f},
    };
    for (const Case& c : cases) {
        CameraState t = freshState(c.mode);
        t.lookPitch = 0.0f;
        applyLookInput(t, 7.0f, c.dPitch, c.piloting);
        // Piloting, the input turns the look pitch. Otherwise it turns the chase pitch.
        EXPECT_FLOAT_EQ(c.piloting ? t.lookPitch : t.pitch, c.expectedPitch) << c.mode << c.piloting;
        // Every input restarts the hold that stops the camera swinging back on its own.
        EXPECT_EQ(t.lookHold, lookHoldTime);
        // The chase yaw is not wrapped here; the look yaw is.
        if (c.piloting)
            EXPECT_NEAR(t.lookYaw, std::remainder(7.0f, twoPi), 1e-5f);
        else
            EXPECT_EQ(t.yaw, 0.22f + 7.0f);
    }
}

TEST(ChaseCamera, DistancesByPoseAndFarMode) {
    Game& game = island();
    struct Case {
        bool inVehicle;
        float roll;
        int mode;
        float distance;
    };
    const Case cases[] = {
        {true, 0.0f, cameraNear, 8.6f},
        {true, pi, cameraNear, 6.6f},
        {true, 0.0f, cameraFar, 8.6f * 1.72f},
        {false, 0.0f, cameraNear, 5.05f},
        {false, 0.0f, cameraFar, 5.05f * 1.72f},
    };
    // All cases stand on open sea, where nothing shortens the boom. Upright in a car the boom is
    // 8.6 m and on its roof 6.6 m. On foot it is 5.05 m, and the far mode multiplies either by
    // 1.72, for example 8.6 × 1.72 ≈ 14.79 m.
    for (const Case& c : cases) {
        placePlayer(game, openSea, 0.0f, c.inVehicle);
        game.entities.vehicle(game.entities.playerVehicleId)->roll = c.roll;
        CameraState s = freshState(c.mode);
        CameraView view = updateCamera(s, game, 1.0f, 1.0f / 60.0f, true);
        EXPECT_NEAR(s.distance, c.distance, 1e-4f) << c.inVehicle << c.roll << c.mode;
        EXPECT_FLOAT_EQ(view.fovY, (c.inVehicle ? 64.0f : 62.0f) * degrees);
        EXPECT_EQ(view.firstPerson, 0);
    }
}

TEST(ChaseCamera, TurnsBackBehindTheVehicleAfterTheLookHold) {
    Game& game = island();
    placePlayer(game, openSea, 0.0f, true);
    CameraState s = freshState();
    s.yaw = 0.0f;
    applyLookInput(s, 1.0f, 0.0f, false);
    // Six half-second updates still fall inside the look hold, so the yaw stays at the 1.0 the
    // input gave.
    for (int i = 0; i < 6; ++i) updateCamera(s, game, 1.0f, 0.5f, true);
    EXPECT_FLOAT_EQ(s.yaw, 1.0f);
    updateCamera(s, game, 1.0f, 0.5f, true);
    // On the seventh update the yaw eases toward the heading of 0 by a factor of exp(−2.9 × 0.5) ≈
    // 0.235.
    EXPECT_NEAR(s.yaw, std::exp(-2.9f * 0.5f), 1e-5f);

    // On its roof the car no longer pulls the camera round.
    game.entities.vehicle(game.entities.playerVehicleId)->roll = pi;
    // On its roof the car no longer draws the yaw back, so the 0.5 survives a half-second update.
    s.yaw = 0.5f;
    updateCamera(s, game, 1.0f, 0.5f, true);
    EXPECT_FLOAT_EQ(s.yaw, 0.5f);
}

TEST(ChaseCamera, BoomStopsShortOfAWallAndGrowsBack) {
    Game& game = island();
    Vec3 spot{300.0f, 0.0f, 1100.0f};
    placePlayer(game, spot, 0.0f, false);
    // A wall 3 m behind the player, across the boom.
    game.world.addTiledBox(spot + Vec3{0.0f, 2.0f, 3.0f}, {10.0f, 8.0f, 0.5f}, {1, 1, 1}, 15, true, false);
    // The wall is 0.5 m thick, so its near face is 2.75 m behind the player, inside the 5.05 m
    // boom.
    CameraState s = freshState();
    s.yaw = 0.0f;
    CameraView view = updateCamera(s, game, 1.0f, 1.0f / 60.0f, true);
    // dir is the boom's direction as yaw and pitch give it: with yaw 0 it points toward +z, behind
    // a player who faces −z.
    Vec3 dir{-std::cos(s.pitch) * std::sin(s.yaw), std::sin(s.pitch), std::cos(s.pitch) * std::cos(s.yaw)};
    float f = game.world.castSegment(s.focus, s.focus + dir * 5.05f, 0.24f);
    ASSERT_LT(f, 0.9f);
    // The boom is expected at the hit fraction times the full 5.05 m, less 0.16 m, and never below
    // 0.085 m.
    EXPECT_NEAR(s.distance, std::max(f * 5.05f - 0.16f, 0.085f), 1e-4f);
    EXPECT_LT(view.eye.z, spot.z + 3.0f - 0.25f);

    // Right against the wall the boom keeps its shortest length.
    placePlayer(game, spot + Vec3{0.0f, 0.0f, 2.6f}, 0.0f, false);
    // Moved 2.6 m back, the player is 0.15 m from the face, so the formula falls under 0.085 m and
    // the boom keeps that floor.
    CameraState close = freshState();
    close.yaw = 0.0f;
    updateCamera(close, game, 1.0f, 1.0f / 60.0f, true);
    EXPECT_FLOAT_EQ(close.distance, 0.085f);

    // In the open the boom grows back at 6.5 per second.
    placePlayer(game, openSea, 0.0f, false);
    CameraState open = freshState();
    updateCamera(open, game, 1.0f, 1.0f / 60.0f, true);
    open.distance = 1.0f;
    updateCamera(open, game, 1.0f, 0.1f, true);
    // 1 − exp(−6.5 × 0.1) ≈ 0.478, so in 0.1 s a 1 m boom grows to about 1 + 4.05 × 0.478 ≈ 2.94 m
    // toward its 5.05 m length.
    EXPECT_NEAR(open.distance, mix(1.0f, 5.05f, 1.0f - std::exp(-0.65f)), 1e-4f);
}

TEST(ChaseCamera, EyeStaysAboveWaterAndGround) {
    Game& game = island();
    placePlayer(game, openSea + Vec3{0.0f, -1.2f, 0.0f}, 0.0f, false);
    CameraState s = freshState();
    // Pointing the boom low with the player 1.2 m under the surface would put the eye in the water
    // unless it is lifted.
    s.pitch = -0.21f;
    CameraView view = updateCamera(s, game, 1.0f, 1.0f / 60.0f, true);
    WaterSample water = waterAt(view.eye, game.clock);
    ASSERT_TRUE(water.valid);
    // The eye is held 0.32 m above the water height at the eye's own point.
    EXPECT_NEAR(view.eye.y, water.height + 0.32f, 1e-3f);

    // This shore point is dry, so the player stands 1.4 m below the ground there and the ground
    // clamp is the one tested.
    Vec3 shore{4.6f, 0.0f, 540.0f};
    ASSERT_FALSE(waterAt(shore, game.clock).valid);
    placePlayer(game, shore + Vec3{0.0f, -1.4f, 0.0f}, 0.0f, false);
    CameraState low = freshState();
    low.pitch = -0.21f;
    view = updateCamera(low, game, 1.0f, 1.0f / 60.0f, true);
    // The eye can swing out over water. The 0.28 m ground margin is checked only when it lands on
    // dry ground.
    if (!waterAt(view.eye, game.clock).valid) {
        EXPECT_GE(view.eye.y, groundHeight(view.eye) + 0.28f - 1e-3f);
    }
}

TEST(FirstPersonCamera, EyeHeightAndWalls) {
    Game& game = island();
    Vec3 spot{300.0f, 0.0f, 1200.0f};
    placePlayer(game, spot, 0.0f, false);
    CameraState s = freshState(cameraFirstPerson);
    s.yaw = 0.0f;
    Character& c = *game.entities.character(game.entities.playerCharacterId);
    struct Case {
        float crouch;
        uint8_t swimming;
        float eye;
    };
    // The eye is 1.63 m above the feet standing, 1.11 m crouched and 0.77 m swimming.
    for (Case k : {Case{0.0f, 0, 1.63f}, Case{1.0f, 0, 1.11f}, Case{0.0f, 1, 0.77f}}) {
        c.crouch = k.crouch;
        c.swimming = k.swimming;
        CameraView view = firstPersonCamera(s, game, 1.0f);
        EXPECT_NEAR(view.eye.y - spot.y, k.eye, 1e-5f);
        // Facing −z, the eye sits 0.095 m ahead of the player's position.
        EXPECT_NEAR(view.eye.z, spot.z - 0.095f, 1e-5f);
        EXPECT_EQ(view.firstPerson, 1);
        EXPECT_FLOAT_EQ(view.fovY, 72.0f * degrees);
        EXPECT_EQ(s.focusValid, 0);
    }
    // Facing a wall a few centimetres ahead, the eye does not step into it.
    game.world.addTiledBox(spot + Vec3{0.0f, 1.0f, -0.3f}, {4.0f, 4.0f, 0.4f}, {1, 1, 1}, 15, true, false);
    // A fresh Character clears the crouch and swimming set by the last case.
    c = Character{};
    CameraView view = firstPersonCamera(s, game, 1.0f);
    // The wall face is 0.1 m ahead, and the eye is expected to stay at least 1 cm behind where it
    // would be without the wall.
    EXPECT_GT(view.eye.z, spot.z - 0.095f + 0.01f);

    // The update hands over in mode 2 on foot, but not to a ragdoll.
    placePlayer(game, openSea, 0.0f, false);
    // Mode 2 on foot gives the first-person view when the last argument is true. With false the
    // chase view is used even in mode 2.
    EXPECT_EQ(updateCamera(s, game, 1.0f, 0.0f, true).firstPerson, 1);
    EXPECT_EQ(updateCamera(s, game, 1.0f, 0.0f, false).firstPerson, 0);
}

TEST(AircraftCamera, FollowsResetsOnSwitchAndStaysBehindThroughALoop) {
    Game& game = island();
    placePlayer(game, openSea, 0.0f, false);
    for (Aircraft& a : game.aircraft) a = Aircraft{};
    game.aircraft[0].type = 0;
    game.aircraft[1].type = 2;
    game.aircraft[0].position = game.aircraft[0].previousPosition = {0.0f, 300.0f, 900.0f};
    game.aircraft[1].position = game.aircraft[1].previousPosition = {100.0f, 300.0f, 900.0f};
    game.pilotedAircraft = 0;
    CameraState s = freshState();
    // Piloting sets followedAircraft, and the boom length becomes 1.4 times a figure that depends
    // on the type, plus 6. For type 0 that is 1.4 × 8.2 + 6 = 17.48 m.
    updateCamera(s, game, 1.0f, 0.0f, true);
    EXPECT_EQ(s.followedAircraft, 0);
    EXPECT_FLOAT_EQ(s.distance, 1.4f * 8.2f + 6.0f);
    applyLookInput(s, 0.3f, 0.2f, true);
    updateCamera(s, game, 1.0f, 0.0f, true);
    EXPECT_FLOAT_EQ(s.lookYaw, 0.3f);

    // Switching to another aircraft, of type 2, gives a 59.2 m boom and clears the look yaw and
    // pitch from the old one.
    game.pilotedAircraft = 1;
    updateCamera(s, game, 1.0f, 0.0f, true);
    EXPECT_EQ(s.followedAircraft, 1);
    EXPECT_FLOAT_EQ(s.distance, 1.4f * 38.0f + 6.0f);
    EXPECT_EQ(s.lookYaw, 0.0f);
    EXPECT_EQ(s.lookPitch, 0.0f);

    // Nose past the vertical: the wanted yaw is the heading turned round.
    Aircraft& a = game.aircraft[0];
    // A pitch of 2.5 rad is past π/2, so the nose points back over the top and the wanted yaw is
    // the heading plus π.
    a.heading = a.previousHeading = 0.3f;
    a.pitch = a.previousPitch = 2.5f;
    game.pilotedAircraft = 0;
    updateCamera(s, game, 1.0f, 0.0f, true);
    EXPECT_NEAR(s.aircraftYaw, 0.3f + pi, 1e-5f);

    // Cockpit view rolls with the aircraft.
    a.pitch = a.previousPitch = 0.0f;
    a.roll = a.previousRoll = 0.5f;
    s.mode = cameraFirstPerson;
    CameraView cockpit = updateCamera(s, game, 1.0f, 0.0f, true);
    EXPECT_EQ(cockpit.firstPerson, 1);
    // The cockpit uses a 76° field of view, and its up vector leans with the 0.5 rad roll.
    EXPECT_FLOAT_EQ(cockpit.fovY, 76.0f * degrees);
    EXPECT_GT(std::fabs(cockpit.up.x) + std::fabs(cockpit.up.z), 0.3f);
    // Leaving the aircraft restarts the chase from the true focus.
    game.pilotedAircraft = -1;
    // With no aircraft piloted the follow is dropped and the chase takes its focus from the player
    // again.
    s.mode = cameraNear;
    updateCamera(s, game, 1.0f, 0.0f, true);
    EXPECT_EQ(s.followedAircraft, -1);
    EXPECT_EQ(s.focusValid, 1);
}

TEST(CameraShake, ImpactsShakeByDistanceAndDecay) {
    Game& game = island();
    placePlayer(game, openSea, 0.0f, false);
    CameraShake shake;
    game.lastImpact = ImpactEvent{};
    game.lastImpact.serial = 4;
    // Starting from the current serial means an impact that already happened never shakes a new
    // camera.
    initCameraShake(shake, game);
    EXPECT_EQ(shake.lastImpactSerial, 4);

    CameraView base;
    base.eye = {0.0f, 10.0f, 0.0f};
    base.target = {0.0f, 10.0f, -10.0f};
    base.fovY = 1.0f;
    auto frame = [&](float dt, bool enabled) {
        CameraView view = base;
        applyCameraShake(shake, view, game, 1.0f, dt, 1.234f, enabled);
        return view;
    };
    game.lastImpact.serial = 5;
    game.lastImpact.position = {5.0f, 10.0f, 0.0f};
    game.lastImpact.strength = 2.0f;
    CameraView shaken = frame(0.0f, true);
    // A strength-2 impact 5 m away saturates the intensity at its cap of 1.
    EXPECT_FLOAT_EQ(shake.intensity, 1.0f);
    EXPECT_GT(distance(shaken.eye, base.eye), 0.01f);
    // A weaker impact does not calm a stronger shake.
    game.lastImpact.serial = 6;
    // A weaker impact does not replace a stronger shake; the intensity stays at the higher value.
    game.lastImpact.strength = 0.1f;
    frame(0.0f, true);
    EXPECT_FLOAT_EQ(shake.intensity, 1.0f);
    // Disabled: no movement and no decay.
    CameraView still = frame(0.3f, false);
    // Disabled, the shake neither moves the eye nor decays over 0.3 s.
    EXPECT_EQ(still.eye, base.eye);
    EXPECT_FLOAT_EQ(shake.intensity, 1.0f);
    // Two enabled steps of 0.3125 s, 0.625 s in all, bring the intensity from 1 exactly to 0,
    // after which the eye is untouched.
    frame(0.3125f, true);
    frame(0.3125f, true);
    EXPECT_EQ(shake.intensity, 0.0f);
    EXPECT_EQ(frame(0.1f, true).eye, base.eye);
    // Beyond 45 m nothing; serial 0 never shakes.
    game.lastImpact.serial = 7;
    game.lastImpact.strength = 1.0f;
    // At 46 m the impact is beyond the 45 m reach and adds nothing.
    game.lastImpact.position = {0.0f, 10.0f, 46.0f};
    frame(0.0f, true);
    EXPECT_EQ(shake.intensity, 0.0f);
    // Serial 0 counts as no impact, even right at the eye.
    game.lastImpact.serial = 0;
    game.lastImpact.position = base.eye;
    frame(0.0f, true);
    EXPECT_EQ(shake.intensity, 0.0f);
    // The shake records the view's eye and forward direction, which here faces −z.
    EXPECT_EQ(shake.eye, base.eye);
    EXPECT_NEAR(shake.forward.z, -1.0f, 1e-6f);
}

TEST(CameraShake, AimingNarrowsFirstPersonAndTurnsChaseIntoShoulderView) {
    Game& game = island();
    placePlayer(game, openSea, 0.0f, false);
    game.aiming = true;
    CameraShake shake;
    initCameraShake(shake, game);
    CameraView first;
    first.eye = openSea + Vec3{0.0f, 1.63f, 0.0f};
    first.target = first.eye + Vec3{0.0f, 0.0f, -12.0f};
    first.fovY = 72.0f * degrees;
    first.firstPerson = 1;
    // Aiming in first person narrows the field of view from 72° to 65° and leaves the eye where it
    // was.
    applyCameraShake(shake, first, game, 1.0f, 0.0f, 0.0f, true);
    EXPECT_FLOAT_EQ(first.fovY, 65.0f * degrees);
    EXPECT_EQ(first.eye, openSea + Vec3(0.0f, 1.63f, 0.0f));

    CameraView chase;
    chase.eye = openSea + Vec3{0.0f, 3.0f, 5.0f};
    chase.target = openSea + Vec3{0.0f, 3.0f, 0.0f};
    chase.fovY = 62.0f * degrees;
    applyCameraShake(shake, chase, game, 1.0f, 0.0f, 0.0f, true);
    // The shoulder view puts the eye 1.7 m up, 2.4 m behind (+z for heading 0) and 0.75 m to the
    // side, looking 30 m ahead along −z.
    Vec3 expectedEye = openSea + Vec3{0.0f, 1.7f, 0.0f} + Vec3{0.0f, 0.0f, 2.4f} + Vec3{0.75f, 0.0f, 0.0f};
    EXPECT_NEAR(distance(chase.eye, expectedEye), 0.0f, 1e-4f);
    EXPECT_NEAR(distance(chase.target, expectedEye + Vec3{0.0f, 0.0f, -30.0f}), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(chase.fovY, 62.0f * degrees);

    // Flying, the chase view stays as it is.
    game.pilotedAircraft = 0;
    // While an aircraft is piloted, aiming leaves the chase view as it was.
    CameraView flying = chase;
    applyCameraShake(shake, flying, game, 1.0f, 0.0f, 0.0f, true);
    EXPECT_EQ(flying.eye, chase.eye);
    game.pilotedAircraft = -1;
    // Aiming and piloting are cleared because later tests share this game.
    game.aiming = false;
}

TEST(SequenceCamera, ShotsAndHardCuts) {
    Game& game = island();
    placePlayer(game, openSea, 0.0f, false);
    // These states give no sequence camera, so the normal camera is used.
    for (SequenceState none : {SequenceState::None, SequenceState::TicketDesk, SequenceState::WallClimb}) {
        game.sequence.state = none;
        EXPECT_EQ(sequenceCamera(game).valid, 0);
    }
    game.sequence.state = SequenceState::Cruise;
    auto eyeAt = [&](float g) {
        game.sequence.stateTime = g;
        CameraView view = sequenceCamera(game);
        EXPECT_EQ(view.valid, 1);
        return view.eye;
    };
    // Hard cuts at 2.8 and 5.6 s; smooth within a shot, where the eye keeps
    // pace with the airliner (about 2.6 m in 0.01 s on the second leg).
    EXPECT_GT(distance(eyeAt(2.79f), eyeAt(2.8f)), 10.0f);
    auto airlinerAt = [&](float g) {
        game.sequence.stateTime = g;
        return airlinerPathPoint(game.sequence).position;
    };
    // Inside a shot the eye moves at most 1 m more per step than the airliner itself does.
    EXPECT_LT(distance(eyeAt(2.8f), eyeAt(2.81f)), distance(airlinerAt(2.8f), airlinerAt(2.81f)) + 1.0f);
    EXPECT_GT(distance(eyeAt(5.59f), eyeAt(5.6f)), 10.0f);
    // Each of these states gives a valid third-person shot whose eye and target are more than 1 m
    // apart.
    for (SequenceState s : {SequenceState::Boarding, SequenceState::Takeoff, SequenceState::Landing,
                            SequenceState::WaitToLeave, SequenceState::Disembarking, SequenceState::PartyShuttle}) {
        game.sequence.state = s;
        game.sequence.stateTime = 1.0f;
        CameraView view = sequenceCamera(game);
        EXPECT_EQ(view.valid, 1);
        EXPECT_EQ(view.firstPerson, 0);
        EXPECT_GT(distance(view.eye, view.target), 1.0f);
    }
    // Resetting the sequence keeps the cruise state out of later camera tests.
    game.sequence = ScriptedSequence{};
}

TEST(CameraViews, AttractFixedAndSeatOffsets) {
    CameraView start = attractCamera(0.0f);
    EXPECT_NEAR(distance(start.eye, Vec3{1895.0f, 112.0f, -355.0f}), 0.0f, 1e-3f);
    EXPECT_EQ(start.target, Vec3(1540.0f, 42.0f, -420.0f));
    // The attract view's field of view is given in radians.
    EXPECT_FLOAT_EQ(start.fovY, 1.0122910f);
    EXPECT_EQ(start.firstPerson, 0);
    // The swing stays on its 355 m circle.
    CameraView later = attractCamera(20.0f);
    // The start eye lies 1895 − 1540 = 355 m east of the circle's centre (1540, −355), and 20 s
    // later it is still 355 m from that centre.
    EXPECT_NEAR(std::hypot(later.eye.x - 1540.0f, later.eye.z + 355.0f), 355.0f, 1e-2f);

    CameraView rig;
    rig.fovY = 0.9f;
    rig.firstPerson = 1;
    // The six numbers are the eye and then the target. The rig's field of view is kept and the
    // first-person flag cleared.
    CameraView fixed = fixedCameraView(rig, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(fixed.eye, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(fixed.target, Vec3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(fixed.fovY, 0.9f);
    EXPECT_EQ(fixed.firstPerson, 0);

    Vehicle v;
    struct Case {
        int type;
        Vec3 seat;
    };
    // Some types use fixed seats and others take their depth from the type's cabinPosition. Type 0
    // also scales its seat height from the roof height, 1.12 × roofHeight − 0.12.
    const Case cases[] = {
        {12, {0.0f, 1.58f, 0.36f}},
        {13, {-0.43f, 2.01f, vehicleType(13).cabinPosition}},
        {15, {0.27f, 2.48f, 0.16f}},
        {16, {-0.59f, 2.5f, -3.1f}},
        {20, {-0.45f, 1.92f, vehicleType(20).cabinPosition}},
        {18, {-0.45f, 2.3f, vehicleType(18).cabinPosition}},
        {0, {-0.32f, 1.12f * vehicleType(0).roofHeight - 0.12f, vehicleType(0).cabinPosition - 0.32f}},
    };
    for (const Case& c : cases) {
        v.type = c.type;
        EXPECT_EQ(driverSeatOffset(v), c.seat) << c.type;
    }
}
