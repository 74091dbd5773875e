// A lying person drawn from its ragdoll: one box per part at the pose blended
// between the last two steps, and, while the person stands up, blended from
// there through a seated or kneeling key pose into the standing rest pose.
#include <cmath>

#include "core/ground.h"
#include "people/people.h"
#include "people/ragdoll_pose.h"
#include "scene/figures.h"

namespace dv {

namespace {

// Fixed colours for the skin parts (head and hands) and the shoes; shirt and trouser colours come
// in with each call.
constexpr Vec3 skinColour{0.5f, 0.28f, 0.16f};
constexpr Vec3 shoeColour{0.029f, 0.034f, 0.033f};

// Smoothstep on x clamped to 0..1, with zero slope at both ends so blends ease in and out.
float smoothUnit(float x) {
    float c = clamp(x, 0.0f, 1.0f);
    return (3.0f - 2.0f * c) * c * c;
}

// The lowest point of an instance's box along world y.
float lowestPoint(const Instance& instance) {
    // Column-major: m[13] is the centre's y, and m[1], m[5], m[9] are the y components of the
    // three axis columns, so half their absolute sum is how far a unit box under model reaches
    // below its centre.
    const Mat4& m = instance.model;
    return m[13] - 0.5f * (std::abs(m[1]) + std::abs(m[5]) + std::abs(m[9]));
}

void raise(Instance& instance, float dy) { instance.model[13] += dy; }

}

// Parents must come before their children in the part table. A child turns its parent's
// orientation by its angle about local x and is placed so both keep the joint anchor at one point;
// with all angles zero each child keeps its parent's orientation, offset by the rotated
// rest-centre difference.
void poseFromKeyPose(const GetUpKeyPose& pose, Quat heading, Vec3 base, std::array<Vec3, ragdollPartCount>& positions,
                     std::array<Quat, ragdollPartCount>& orientations) {
    // The root offset is measured from the pelvis of the rest pose, which
    // stands on the base point; without it a standing figure would stand with
    // its pelvis on the ground.
    orientations[0] = heading * pose.rootRotation;
    positions[0] = base + heading * (ragdollPartLayout[0].restCentre + pose.rootOffset);
    for (int i = 1; i < ragdollPartCount; ++i) {
        const RagdollPartLayout& dims = ragdollPartLayout[size_t(i)];
        const int parent = dims.parent;
        const Quat op = orientations[size_t(parent)];
        orientations[size_t(i)] = op * axisRotation({1.0f, 0.0f, 0.0f}, pose.angles[size_t(i)]);
        positions[size_t(i)] = positions[size_t(parent)] +
                               op * (dims.jointAnchor - ragdollPartLayout[size_t(parent)].restCentre) +
                               orientations[size_t(i)] * (dims.restCentre - dims.jointAnchor);
    }
}

// alpha blends the last two physics steps; getUpBlend, clamped to 0..1, carries the figure through
// the key pose to standing.
void emitRagdollInstances(const Ragdoll& ragdoll, InstanceList& list, float alpha, Vec3 shirt, Vec3 trousers,
                          float getUpBlend, Vec3 basePosition, float heading, const Game* game, bool player) {
    const Quat h = axisRotation({0.0f, 1.0f, 0.0f}, -heading);
    const float e = clamp(getUpBlend, 0.0f, 1.0f);
    std::array<Vec3, ragdollPartCount> keyPositions{}, standPositions{};
    std::array<Quat, ragdollPartCount> keyOrientations{}, standOrientations{};
    float k = 0, m = 0;
    if (e > 0.0f) {
        // Decided each frame from how the upper chest lies now.
        Vec3 front = ragdoll.parts[UpperChest].orientation * Vec3{0.0f, 0.0f, -1.0f};
        poseFromKeyPose(front.y < 0.0f ? faceDownGetUpPose : faceUpGetUpPose, h, basePosition, keyPositions,
                        keyOrientations);
        poseFromKeyPose(standingPose, h, basePosition, standPositions, standOrientations);
        // m blends the physics pose into the key pose over e from 0 to 0.55, and k blends key into
        // standing over 0.45 to 1; at e = 0.5, m ≈ 0.977 and k ≈ 0.023.
        k = smoothUnit((e - 0.45f) / 0.55f);
        m = smoothUnit(e / 0.55f);
        // At exactly 1 the physics pose drops out entirely.
        if (m > 0.999f) m = 1.0f;
    }
    const bool clampToGround = e > 0.0f && game != nullptr;
    for (int i = 0; i < ragdollPartCount; ++i) {
        const RagdollPart& part = ragdoll.parts[size_t(i)];
        const Vec3 size = ragdollPartLayout[size_t(i)].size;
        Vec3 position = part.previousPosition * (1.0f - alpha) + part.position * alpha;
        Quat orientation = slerp(part.previousOrientation, part.orientation, alpha);
        if (e > 0.0f) {
            Vec3 target = mix(keyPositions[size_t(i)], standPositions[size_t(i)], k);
            Quat targetOrientation = slerp(keyOrientations[size_t(i)], standOrientations[size_t(i)], k);
            position = position * (1.0f - m) + target * m;
            orientation = slerp(orientation, targetOrientation, m);
            if (game) {
                Mat3 r = toMat3(orientation);
                // Half the box's extent along world y: row 1 of the rotation.
                float half = 0.5f * (std::abs(r[1]) * size.x + std::abs(r[4]) * size.y + std::abs(r[7]) * size.z);
                // Keeps the part its half-height plus 5 mm above the ground under its centre.
                position.y = std::max(position.y, groundHeight(position) + half + 0.005f);
            }
        }
        Mat4 model = toMat4(orientation);
        model.setColumn(3, Vec4(position, 1.0f));

        // Start of this part's instances, so the lift below moves only them.
        const size_t first = list.size();
        if (i == Head && player) {
            emitHead(list, model);
        } else {
            Vec3 colour = shirt;
            // Head and hands take skin, feet take shoes; pelvis and legs take the trouser colour
            // but keep the shirt material.
            int material = 8;
            if (i == Head || i == LeftHand || i == RightHand) {
                colour = skinColour;
                material = 9;
            } else if (i == LeftFoot || i == RightFoot) {
                colour = shoeColour;
                material = 7;
            } else if (i == Pelvis || i == LeftThigh || i == LeftShin || i == RightThigh || i == RightShin) {
                colour = trousers;
            }
            list.push_back(makeInstance({}, size, colour, material, model));
        }
        // Extra boxes share the part's model, so they follow it.
        if (i == UpperChest)
            list.push_back(makeInstance({0.0f, -0.064f, 0.143f}, {0.28f, 0.263f, 0.073f}, shirt * 0.63f, 8, model));
        if (i == Head && !player)
            list.push_back(makeInstance({0.0f, 0.127f, 0.012f}, {0.233f, 0.078f, 0.226f}, {0.061f, 0.041f, 0.027f}, 8,
                                        model));
        if (i == LeftFoot || i == RightFoot)
            list.push_back(makeInstance({0.0f, -0.055f, 0.0f}, {size.x + 0.01f, 0.025f, size.z + 0.01f},
                                        {0.8f, 0.8f, 0.76f}, 7, model));
        // Raises all of this part's instances together by the deepest one's shortfall below 4 mm
        // over the ground, so attachments stay on; a box reaching 1 cm under rises 1.4 cm.
        if (clampToGround) {
            float lift = 0.0f;
            for (size_t n = first; n < list.size(); ++n) {
                const Mat4& im = list[n].model;
                lift = std::max(lift, groundHeight({im[12], im[13], im[14]}) + 0.004f - lowestPoint(list[n]));
            }
            if (lift > 0.0f)
                for (size_t n = first; n < list.size(); ++n) raise(list[n], lift);
        }
    }
}

}
