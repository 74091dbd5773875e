// Fixed camera moves of the scripted airport travel and the compound entry.
#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/ground.h"
#include "gameplay/sequence_paths.h"
#include "render/camera.h"

namespace dv {

namespace {

// Picks a scripted camera for each sequence state. sequenceCamera sends the party shuttle to a
// chase shot behind the entry path point and the travel states to travelShot; for any other state
// it returns a view with valid cleared. travelShot places the eye relative to the airliner's pose,
// its runway line and its gate, using the time spent in the current state. Every shot goes through
// shot, which sets a level up vector and marks the view valid. Takeoff and landing ease between
// framings, cruise cuts between three timed shots, and boarding and the gate get slow orbits.
constexpr float islandRunwayZ = 1668.0f;
constexpr float mainRunwayZ = -1765.0f;

float ease(float t) { return smoothstep(0.0f, 1.0f, clamp(t, 0.0f, 1.0f)); }

CameraView shot(Vec3 eye, Vec3 target, float fovDegrees) {
    CameraView view;
    view.eye = eye;
    view.target = target;
    view.fovY = fovDegrees * degrees;
    view.up = {0.0f, 1.0f, 0.0f};
    view.firstPerson = 0;
    view.valid = 1;
    return view;
}

CameraView compoundEntryShot(const ScriptedSequence& s) {
    PathPoint path = entryCameraPath(s);
    // The path point's own height is replaced by the ground height under it, so the shot rides on
    // the terrain.
    Vec3 ground{path.point.x, groundHeight({path.point.x, path.point.y, path.point.z}), path.point.z};
    Vec3 f = yawDirection(path.heading);
    // The eye sits 9 m behind and 5.2 m up, looking at a point 4 m ahead and 1.3 m up along the
    // heading.
    return shot(ground - f * 9.0f + Vec3{0.0f, 5.2f, 0.0f}, ground + f * 4.0f + Vec3{0.0f, 1.3f, 0.0f}, 63.0f);
}

// A slow orbit around the boarding or the gate.
CameraView orbitShot(Vec3 C, float o) {
    // The argument o is time in seconds, capped at 6 by the callers; at o = 6 the angle is 0.87
    // rad, the radius 28 m and the eye 8.1 m above C.
    float u = 0.42f + 0.075f * o;
    float radius = 31.0f - 0.5f * o;
    Vec3 eye{C.x + radius * std::cos(u), C.y + 6.2f + 0.32f * o, C.z + radius * std::sin(u)};
    return shot(eye, C + Vec3{-3.0f, 0.4f, 0.0f}, 56.0f);
}

CameraView travelShot(const ScriptedSequence& s) {
    int state = int(s.state);
    float g = s.stateTime;
    AirlinerPose pose = airlinerPathPoint(s);
    Vec3 P = pose.position;
    Vec3 f = yawDirection(pose.heading);
    Vec3 r{-f.z, 0.0f, f.x}; // The airliner's right-hand side
    // The island side is used for states numbered 3 or below on a return flight, and for states
    // above 3 on an outbound one. R and G then pick that side's runway line and gate.
    bool island = (state <= 3) == (s.returnFlight != 0);
    float R = island ? islandRunwayZ : mainRunwayZ;
    Vec3 G = airportGatePoint(!island);
    switch (SequenceState(state)) {
    case SequenceState::Takeoff: {
        // For the first 3.3 s a low fixed camera, 70 m along x from the gate and 25 m off the
        // runway line, watches the aircraft roll.
        if (g < 3.3f) return shot({G.x + 70.0f, 1.7f, R + 25.0f}, P + Vec3{0.0f, 1.6f, 0.0f}, 50.0f);
        // Over the next 2.1 s the chase eases from 34 m behind, 20 m right and 5 m up to 44 m
        // behind, 14 m right and 14 m up.
        float w = ease((g - 3.3f) / 2.1f);
        float A = 34.0f + 10.0f * w, B = 20.0f - 6.0f * w;
        return shot(P - f * A + r * B + Vec3{0.0f, 5.0f + 9.0f * w, 0.0f}, P + f * 14.0f, 54.0f);
    }
    case SequenceState::Cruise: {
        // Three shots with hard cuts at 2.8 and 5.6 s.
        if (g < 2.8f) {
            float w = g / 2.8f;
            float A = 66.0f - 8.0f * w, B = 18.0f - 14.0f * w;
            return shot(P - r * A - f * B + Vec3{0.0f, 3.0f * w - 7.0f, 0.0f}, P + f * 6.0f, 50.0f);
        }
        if (g < 5.6f) {
            float t = (g - 2.8f) / 2.8f;
            float A = 78.0f - 18.0f * t;
            return shot(P - f * A + r * 46.0f + Vec3{0.0f, 34.0f - 6.0f * t, 0.0f}, P + f * 55.0f - Vec3{0, 30, 0},
                        58.0f);
        }
        float t = (g - 5.6f) / 2.8f;
        float A = 58.0f + 8.0f * t, B = 10.0f + 6.0f * t;
        return shot(P - f * A + r * B + Vec3{0.0f, 16.0f + 4.0f * t, 0.0f}, P + f * 220.0f - Vec3{0, 70, 0}, 55.0f);
    }
    case SequenceState::Landing: {
        // The camera holds still until 2.8 s, then slides 6 m in x over 1.3 s; its z offset from
        // the runway line is 35 m at the island and 42 m at the main runway.
        float t = ease((g - 2.8f) / 1.3f);
        Vec3 eye{G.x + 72.0f - 6.0f * t, 3.2f + 0.6f * t, R + 12.0f + (island ? 23.0f : 30.0f)};
        return shot(eye, P + Vec3{0.0f, 1.2f, 0.0f}, 56.0f);
    }
    // The orbit is centred off the aircraft, and its time is capped at 6 s so the orbit comes to
    // rest.
    case SequenceState::Boarding: return orbitShot(P + Vec3{5.0f, -2.0f, -15.0f}, std::min(g, 6.0f));
    case SequenceState::WaitToLeave:
        // With o fixed at 0, the wait at the gate shows a still view at the orbit's starting
        // angle.
        return orbitShot(airportGatePoint(s.returnFlight != 0) + Vec3{-7.0f, 2.6f, 0.0f}, 0.0f);
    default: return orbitShot(airportGatePoint(s.returnFlight != 0) + Vec3{-7.0f, 2.6f, 0.0f}, std::min(g, 6.0f));
    }
}

}

CameraView sequenceCamera(const Game& game) {
    const ScriptedSequence& s = game.sequence;
    switch (s.state) {
    case SequenceState::PartyShuttle: return compoundEntryShot(s);
    case SequenceState::Boarding:
    case SequenceState::Takeoff:
    case SequenceState::Cruise:
    case SequenceState::Landing:
    case SequenceState::WaitToLeave:
    case SequenceState::Disembarking: return travelShot(s);
    default: break;
    }
    // No shot: only the valid byte is meaningful.
    CameraView none;
    none.valid = 0;
    return none;
}

}
