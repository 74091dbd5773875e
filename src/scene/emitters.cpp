// The small emitters every drawing of moving things uses.
#include <cmath>

#include "core/game.h"
#include "people/people.h"
#include "scene/scene_drawing.h"
#include "vehicles/body_pose.h"

namespace dv {

namespace {

// The second colour of every ragdoll the scene draws.
constexpr Vec3 defaultTrousers{0.07f, 0.127f, 0.16f};

}

// Builds a frame whose column 1 (local y) is d, so a part sized along y stretches from the centre
// along d. Column 0 is cross(d, reference), normalised, and column 2 completes the set, so d must
// be unit and not parallel to reference. The callers keep it that way by switching reference for
// steep directions.
Mat4 alongDirection(Vec3 d, Vec3 reference, Vec3 centre) {
    Vec3 x = normalize(cross(d, reference));
    Vec3 z = cross(x, d);
    Mat4 m(1.0f);
    m.setColumn(0, Vec4(x, 0.0f));
    m.setColumn(1, Vec4(d, 0.0f));
    m.setColumn(2, Vec4(z, 0.0f));
    m.setColumn(3, Vec4(centre, 1.0f));
    return m;
}

void emitPart(InstanceList& list, const Mat4& parent, Vec3 local, Vec3 size, Vec3 colour, int material,
              uint8_t mesh) {
    // The mesh slot is written after makeInstance, so the caller's mesh choice replaces whatever
    // makeInstance put there.
    Instance instance = makeInstance(local, size, colour, material, parent);
    instance.meshSlot = mesh;
    list.push_back(instance);
}

void emitBeam(InstanceList& list, Vec3 start, Vec3 end, float thickness, Vec3 colour, int material) {
    float length = distance(start, end);
    // The negated test also drops a length that is not a number, not only gaps under a millimetre.
    if (!(length >= 0.001f)) return;
    Vec3 d = (end - start) / length;
    // Near-vertical beams (|d.y| above 0.9) take z as reference, so the cross product in
    // alongDirection stays well clear of zero.
    Vec3 reference = std::abs(d.y) > 0.9f ? Vec3{0.0f, 0.0f, 1.0f} : Vec3{0.0f, 1.0f, 0.0f};
    // A little longer than the gap, so joined beams leave no crack.
    emitPart(list, alongDirection(d, reference, (start + end) * 0.5f), {}, {thickness, length + 0.035f, thickness},
             colour, material);
}

void emitCable(InstanceList& list, Vec3 start, Vec3 end) {
    float length = distance(start, end);
    // Cables of 8 cm or less are skipped, and so is a length that is not a number.
    if (!(length > 0.08f)) return;
    Vec3 d = (end - start) / length;
    Vec3 reference = std::abs(d.y) > 0.92f ? Vec3{1.0f, 0.0f, 0.0f} : Vec3{0.0f, 1.0f, 0.0f};
    emitPart(list, alongDirection(d, reference, (start + end) * 0.5f), {}, {0.034f, length, 0.034f},
             {0.73f, 0.57f, 0.29f}, 8);
}

Mat4 followedVehicleMatrix(const Game& game, uint32_t entity, float alpha) {
    const Transform* pose = game.entities.transform(entity);
    // An entity with no transform gets the identity matrix, which puts the vehicle at the world
    // origin.
    return pose ? vehicleBaseMatrix(*pose, alpha) : Mat4(1.0f);
}

GetUpBlend ragdollGetUpBlend(const RagdollBody& body) {
    GetUpBlend out;
    // A negative timer means no get-up is under way, so blend keeps the value GetUpBlend starts
    // with.
    if (body.getUpTimer >= 0.0f) {
        // A body lying face down needs a moment longer before it rises.
        float start = body.faceDown ? 0.12f : 0.05f;
        // Smoothstep of the timer over start..0.99. For a body lying face up, a timer of 0.52
        // gives x = 0.47 / 0.94 = 0.5 and a blend of 0.5. At 0.05 or below the blend is 0, and
        // from 0.99 on it is 1.
        float x = clamp((body.getUpTimer - start) / (0.99f - start), 0.0f, 1.0f);
        out.blend = x * x * (3.0f - 2.0f * x);
    }
    // Bodies lying face up have their heading turned by half a turn; face-down bodies keep theirs.
    out.heading = body.heading + (body.faceDown ? 0.0f : pi);
    return out;
}

void emitRagdollBody(const Game& game, InstanceList& list, float alpha, const RagdollBody& body, Vec3 shirt,
                     bool player) {
    GetUpBlend g = ragdollGetUpBlend(body);
    emitRagdollInstances(body.ragdoll, list, alpha, shirt, defaultTrousers, g.blend, body.getUpPosition, g.heading,
                         &game, player);
}

}
