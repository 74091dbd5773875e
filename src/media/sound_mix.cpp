// The sound mix: once per frame, the game's state becomes the synthesiser's
// parameters and its new events become one-shot sounds.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/control_input.h"
#include "core/game.h"
#include "core/geography.h"
#include "core/ground.h"
#include "media/media.h"
#include "people/people.h"
#include "render/camera_view.h"

namespace dv {

namespace {

// Turns a source's radial speed v into the pitch factor 343 / (343 + v).
constexpr float speedOfSound = 343.0f;   // m/s
// Where the party music comes from.
constexpr Vec3 partyPosition{973.0f, 0.0f, 1745.0f};

// A circular lake; centre.y holds the z coordinate.
struct Lake {
    Vec2 centre; // x, z
    float radius; // m
};
constexpr std::array<Lake, 2> lakes{{{{216.0f, 216.0f}, 67.0f}, {{-288.0f, 288.0f}, 54.0f}}};

// One step sounds once the player has moved more than this since the last step.
constexpr float footstepSpacing = 0.76f;   // m walked between steps
constexpr float alarmInterval = 2.25f;      // s
// Path vehicles farther than this from the listener are left out of the traffic voice.
constexpr float trafficRange = 90.0f;       // m

// Where the listener stands and which way is right of it.
struct Listener {
    Vec3 eye;
    Vec3 right; // Zero when the view looks straight up or down

    float distance(Vec3 p) const { return length(p - eye); }
    // -1 left .. 1 right; 0 for a view without a horizontal direction.
    float pan(Vec3 p) const { return dot(p - eye, right) / std::max(distance(p), 0.1f); }
};

Listener listenerOf(const CameraView& view) {
    Vec3 f = view.target - view.eye;
    // The view direction turned a quarter turn in the horizontal plane, so a view along +x gives
    // right along +z. It is normalised, or zero when its horizontal length is under 1e-6.
    Vec3 r{-f.z, 0.0f, f.x};
    float len = length(r);
    return {view.eye, len > 1e-6f ? r * (1.0f / len) : Vec3{}};
}

// Engine speed and level, in the order the cases take precedence.
void engineSound(const Game& game, const ControlInput& input, const Vehicle* car, bool piloting, float distance,
                 float& rpm, float& volume) {
    // When piloting, engine failure both scales the throttle down and adds a 24 rad/s wobble. With
    // no failure x equals the throttle; with full failure it is 0. rpm then spans 1100 to 5000 and
    // volume 0.1 to 0.41.
    if (piloting) {
        const Aircraft& a = game.aircraft[size_t(game.pilotedAircraft)];
        float falter = a.engineFailure;
        float x = (1.0f - (0.24f + 0.24f * std::sin(24.0f * game.clock)) * falter) * (1.0f - falter) * a.throttle;
        rpm = 1100.0f + 3900.0f * x;
        volume = 0.1f + 0.31f * x;
        return;
    }
    const float time = game.sequence.stateTime;
    // Ramps from 0 at 1 s into the state to 1 at 4.5 s.
    const float s = smoothstep(0.0f, 1.0f, (time - 1.0f) / 3.5f);
    switch (game.sequence.state) {
    case SequenceState::Takeoff:
        rpm = 2100.0f + 2450.0f * s;
        volume = 0.25f + 0.17f * s;
        return;
    case SequenceState::Landing:
        rpm = 3800.0f - 1900.0f * s;
        volume = 0.32f - 0.14f * s;
        return;
    case SequenceState::Cruise:
        rpm = 4250.0f + 120.0f * std::sin(0.9f * time);
        // Cruise dips to 0.16 between 2.8 s and 5.6 s into the state.
        volume = time >= 2.8f && time < 5.6f ? 0.16f : 0.27f;
        return;
    case SequenceState::PartyShuttle:
        rpm = 2290.0f + 160.0f * std::sin(3.0f * time);
        volume = 0.22f;
        return;
    default:
        break;
    }
    // Outside the scripted states, having no player vehicle means silence.
    if (!car) {
        rpm = 0.0f;
        volume = 0.0f;
        return;
    }
    float power = car->type == speedboatType ? 1.0f : enginePowerFactor(*car);
    // Inside the vehicle, loudness grows with throttle. Outside, it falls with distance: at 4 m it
    // is 0.21 × power.
    volume = game.isPlayerInVehicle() ? (0.32f + 0.18f * std::fabs(input.throttle)) * power
                                      : 0.42f * power / (1.0f + 0.25f * distance);
    rpm = car->rpm;
}

// Radial speed of the engine source from its distance now and last frame, m/s.
float dopplerSpeed(SoundMixState& state, bool piloting, float distance, float frameTime) {
    // Piloting returns 0 and forgets the last distance, so the first frame afterwards does not
    // report a jump in speed.
    if (piloting) {
        state.previousDistance = -1.0f;
        return 0.0f;
    }
    float v = 0.0f;
    // A negative previousDistance means there is no earlier sample. Positive speeds mean the
    // source is receding. frameTime is floored at 1 ms and the result is clamped to ±60 m/s.
    if (state.previousDistance >= 0.0f)
        v = std::clamp((distance - state.previousDistance) / std::max(frameTime, 0.001f), -60.0f, 60.0f);
    state.previousDistance = distance;
    return v;
}

void sirenSound(AudioDevice& device, const Game& game, const Listener& ear) {
    // The siren follows the nearest police unit only with at least one wanted star. Without a
    // valid unit its level is set to 0.
    int unit = game.wanted.stars >= 1 ? nearestPoliceUnit(game, ear.eye) : -1;
    if (unit < 0 || unit >= int(game.policeUnits.size())) {
        setSirenSound(device, 0.0f, ear.pan(ear.eye + Vec3{0.0f, 0.0f, 1.0f}));
        return;
    }
    Vec3 p = game.policeUnits[size_t(unit)].transform.position;
    // At 100 m the level is 0.65 / 7.5 ≈ 0.087.
    setSirenSound(device, 0.65f / (1.0f + 0.065f * ear.distance(p)), ear.pan(p));
}

// The path vehicles near the listener, as one engine voice weighted by loudness.
void trafficSound(AudioDevice& device, const Game& game, const Listener& ear) {
    float sum = 0.0f, panSum = 0.0f, rpmSum = 0.0f;
    for (const PathVehicle& pv : game.pathVehicles) {
        if (!pv.active) continue;
        Vec3 toCar = pv.transform.position - ear.eye;
        float l = length(toCar);
        if (l > trafficRange) continue;
        float w = pv.vehicle.speed;
        // Each vehicle's loudness grows with its speed and falls with distance: at 10 m and 10 m/s
        // it is 0.27 / 2.24 ≈ 0.12.
        float a = (0.12f + 0.015f * w) / (1.0f + 0.11f * l + 0.0014f * l * l);
        // Speed along the line from the listener, positive when the vehicle drives away, which
        // lowers its pitch.
        float radial = w * dot(yawDirection(pv.transform.heading), toCar) / std::max(l, 0.1f);
        float n = (900.0f + 126.0f * w) * speedOfSound / (speedOfSound + radial);
        sum += a;
        panSum += a * ear.pan(pv.transform.position);
        rpmSum += a * n;
    }
    // Pan and rpm are loudness-weighted averages. The 0.0001 floor leaves them at 0 instead of
    // dividing by zero when no vehicle is in range.
    setTrafficSound(device, sum, panSum / std::max(sum, 0.0001f), rpmSum / std::max(sum, 0.0001f));
}

// Surf toward the nearest coast, or a lake when it is louder.
void waterSound(AudioDevice& device, const Listener& ear) {
    const Vec3 e = ear.eye;
    // inland is how far coastDistance falls below 7, floored at 0. Surf plays only while inland is
    // under 95, at level 0.6 when it is 0.
    float inland = std::max(7.0f - coastDistance(e), 0.0f);
    float level = 0.0f;
    Vec3 direction;
    if (inland < 95.0f) {
        level = 0.6f / (1.0f + 0.105f * inland);
        // Central differences over ±3 m give the direction in which coastDistance grows. The pan
        // point lies that way, at least 0.5 m out.
        Vec3 g{coastDistance(e.x + 3.0f, e.z) - coastDistance(e.x - 3.0f, e.z), 0.0f,
               coastDistance(e.x, e.z + 3.0f) - coastDistance(e.x, e.z - 3.0f)};
        float len = length(g);
        direction = (len > 0.0001f ? g * (1.0f / len) : Vec3{0.0f, 0.0f, 1.0f}) * std::max(inland, 0.5f);
    }
    for (const Lake& lake : lakes) {
        Vec3 toCentre{lake.centre.x - e.x, 0.0f, lake.centre.y - e.z};
        // Distance past 90% of the radius; a lake is heard within 48 m of that. At 80.3 m from the
        // first lake's centre, b = 20 and the level is 0.23 / 3.2 ≈ 0.072. A louder lake replaces
        // the surf and turns the pan toward its centre.
        float b = std::max(length(toCentre) - 0.9f * lake.radius, 0.0f);
        float j = b < 48.0f ? 0.23f / (1.0f + 0.11f * b) : 0.0f;
        if (j > level) {
            level = j;
            direction = toCentre;
        }
    }
    setWaterSound(device, level, ear.pan(e + direction));
}

float tyreNoise(const Game& game, const ControlInput& input, const Vehicle* car) {
    // Zero while piloting, with no car, or in a speedboat.
    if (game.pilotedAircraft >= 0 || !car || car->type == speedboatType) return 0.0f;
    float sp = std::fabs(car->speed);
    float surface = 0.22f * (1.0f - car->gripAverage) + (car->flatTyres ? 0.18f : 0.0f);
    // Sideslip, handbrake and wheel spin add directly. The grip and flat-tyre term fades in
    // between 1.5 and 18 m/s. The sum is clamped to 0..1.
    float road = 0.2f * std::fabs(car->lateralSpeed) * std::min(sp / 12.0f, 1.0f) +
                 (input.handbrake ? 0.23f * sp / 12.0f : 0.0f) + 0.7f * car->wheelSpin +
                 smoothstep(0.0f, 1.0f, (sp - 1.5f) / 16.5f) * surface;
    return std::clamp(road, 0.0f, 1.0f);
}

// Each event record sounds once when its serial differs from the one seen.
bool changed(int32_t& seen, int32_t serial) {
    // Any difference counts, so a serial that goes backwards also sounds.
    if (seen == serial) return false;
    seen = serial;
    return true;
}

// Only an increase sounds; a drop just resynchronises the count.
bool rose(int32_t& seen, int32_t count) {
    bool up = count > seen;
    seen = count;
    return up;
}

void oneShotSounds(SoundMixState& state, AudioDevice& device, const Game& game, const Listener& ear) {
    // Crashes use kind 1, melee hits kind 0, and impacts their own kind clamped to 0..3.
    if (changed(state.lastCrashSerial, game.crashSound.serial))
        pushAudioEvent(device, 0.6f * game.crashSound.strength, ear.pan(game.crashSound.position), 1);
    if (changed(state.lastImpactSerial, game.lastImpact.serial))
        pushAudioEvent(device, game.lastImpact.strength, ear.pan(game.lastImpact.position),
                       std::clamp(game.lastImpact.kind, 0, 3));
    if (changed(state.lastMeleeSerial, game.lastMeleeHit.serial))
        pushAudioEvent(device, game.lastMeleeHit.strength, ear.pan(game.lastMeleeHit.position), 0);
    if (changed(state.lastGlassSerial, game.glassSound.glass.serial))
        pushGlassSound(device, ear.pan(game.glassSound.glass.position));
    if (changed(state.lastShotSerial, game.lastShot.serial)) {
        const LastShot& shot = game.lastShot;
        // Suppressed shots start quieter, and both kinds fall with distance from the muzzle.
        float volume = (shot.suppressed ? 0.65f : 0.95f) / (1.0f + 0.03f * ear.distance(shot.muzzle));
        pushGunshotSound(device, volume, ear.pan(shot.muzzle), shot.suppressed != 0);
    }
    if (changed(state.lastHornSerial, game.glassSound.horn.serial)) {
        Vec3 p = game.glassSound.horn.position;
        pushHornSound(device, 0.72f / (1.0f + 0.056f * ear.distance(p)), ear.pan(p));
    }
}

void footsteps(SoundMixState& state, AudioDevice& device, const Game& game, const ControlInput& input,
               const Listener& ear) {
    const Character* player = game.entities.character(game.entities.playerCharacterId);
    const Transform* pose = game.playerTransform();
    // No steps while piloting, in a vehicle or ragdolled, or without a player or pose.
    if (game.pilotedAircraft >= 0 || !player || player->inVehicle || game.playerRagdoll || !pose) return;
    if (game.distanceMoved - state.stepMark <= footstepSpacing) return;
    Vec3 p = pose->position;
    pushFootstepSound(device, input.sprint ? 0.6f : 0.34f, ear.pan(p), groundHeight(p) > 0.1f);
    // The mark jumps to the current distance rather than by one spacing, so any distance left over
    // past 0.76 m is dropped.
    state.stepMark = game.distanceMoved;
}

}

// Seeds each last-seen serial from the game, so events already recorded do not sound on the first
// frame.
void initSoundMixState(SoundMixState& state, const Game& game) {
    state = SoundMixState{};
    state.lastShotSerial = game.lastShot.serial;
    state.lastImpactSerial = game.lastImpact.serial;
    state.lastGlassSerial = game.glassSound.glass.serial;
    state.lastHornSerial = game.glassSound.horn.serial;
    state.lastCrashSerial = game.crashSound.serial;
    state.lastMeleeSerial = game.lastMeleeHit.serial;
}

void updateSoundMix(SoundMixState& state, AudioDevice& device, const Game& game, const CameraView& view,
                    const ControlInput& input, float frameTime, float rain, bool menuOpen, bool menuOpenAtFrameStart,
                    bool soundOn) {
    const Listener ear = listenerOf(view);
    // Party music is zeroed whenever the menu is open or sound is off.
    if (menuOpen || !soundOn) setPartyMusic(device, 0.0f);
    if (menuOpen) {
        // Only the frame that opens the menu silences the voices; one-shot
        // sounds already playing finish.
        if (!menuOpenAtFrameStart) {
            setEngineSound(device, 0.0f, 0.0f);
            setRoadAndRain(device, 0.0f, 0.0f);
            setSirenSound(device, 0.0f, 0.0f);
            setTrafficSound(device, 0.0f, 0.0f, 0.0f);
            setWaterSound(device, 0.0f, 0.0f);
        }
        // Clearing the Doppler history and the cooldowns lets play resume without a speed jump,
        // and lets the alarm and beep sound at once.
        state.previousDistance = -1.0f;
        state.beepCooldown = state.alarmCooldown = 0.0f;
        return;
    }
    // With sound off, nothing below is updated.
    if (!soundOn) return;
    // Full within 10 m of the party, silent beyond 77 m.
    setPartyMusic(device, 0.62f * (1.0f - smoothstep(0.0f, 1.0f, (ear.distance(partyPosition) - 10.0f) / 67.0f)));

    const Transform* carPose = game.entities.transform(game.entities.playerVehicleId);
    const Vehicle* car = game.entities.vehicle(game.entities.playerVehicleId);
    // The piloted aircraft index is range-checked before it is used.
    const bool piloting = game.pilotedAircraft >= 0 && game.pilotedAircraft < int(game.aircraft.size());
    // The engine source is the aircraft, else the player vehicle, else the listener's own eye,
    // which puts it at distance 0.
    Vec3 source = piloting ? game.aircraft[size_t(game.pilotedAircraft)].position
                           : carPose ? carPose->position : ear.eye;
    const SentinelBase& base = game.sentinelBase;
    // An inbound missile counts as full lock.
    const float lock = base.missileInbound ? 1.0f : base.enemyLock;

    state.beepCooldown = std::max(state.beepCooldown - frameTime, 0.0f);
    state.alarmCooldown = std::max(state.alarmCooldown - frameTime, 0.0f);
    // The alarm repeats every alarmInterval while the base alarm runs and the listener is in its
    // region. It is quieter when piloting.
    if (base.inRegion && base.alarmTimer > 0.0f && state.alarmCooldown <= 0.0f) {
        pushAlarmSound(device, piloting ? 0.22f : 0.47f);
        state.alarmCooldown = alarmInterval;
    }
    if (piloting && lock > 0.05f && state.beepCooldown <= 0.0f) {
        pushWarningBeep(device, 0.22f + 0.49f * lock);
        // 0.15 s apart with a missile inbound, up to 0.69 s at a faint lock.
        state.beepCooldown = 0.69f * (1.0f - lock) + 0.15f * lock;
    }

    const float distance = ear.distance(source);
    const float radial = dopplerSpeed(state, piloting, distance, frameTime);
    float rpm = 0.0f, volume = 0.0f;
    engineSound(game, input, car, piloting, distance, rpm, volume);
    setEngineSound(device, rpm, volume);
    // The Doppler factor: receding at 20 m/s gives 343 / 363 ≈ 0.945.
    setEnginePanPitch(device, ear.pan(source), speedOfSound / (speedOfSound + radial));

    sirenSound(device, game, ear);
    trafficSound(device, game, ear);
    waterSound(device, ear);

    // Splash and unflip sounds play when their game counters rise, and only if the player vehicle
    // has a position.
    if (rose(state.waterEntrySeen, game.counters[Counter::waterEntries]) && carPose)
        pushSplashSound(device, 0.88f, ear.pan(carPose->position));
    setRoadAndRain(device, tyreNoise(game, input, car), 0.48f * rain);
    oneShotSounds(state, device, game, ear);
    if (rose(state.unflipSeen, game.counters[Counter::unflips]) && carPose)
        pushAudioEvent(device, 0.48f, ear.pan(carPose->position), 1);
    footsteps(state, device, game, input, ear);
}

}
