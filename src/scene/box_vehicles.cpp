// The speedboat, the military bus and the tank, built from boxes.
#include <algorithm>

#include "scene/scene_drawing.h"
#include "scene/vehicle_models.h"
#include "vehicles/body_pose.h"
#include "vehicles/vehicle.h"

namespace dv {

namespace {

// One box on the body matrix.
void box(const BoxModelInput& in, Vec3 position, Vec3 size, Vec3 colour, int material, uint8_t mesh = 0) {
    // mesh defaults to 0 when a caller leaves it out.
    emitPart(in.list, in.body, position, size, colour, material, mesh);
}

// Draws cleats, navigation lights, seats, a rail and rail posts on each side. Police boats also
// get side lamps and a mast with a cross bar.
void boatSides(const BoxModelInput& in, Vec3 stripe) {
    for (float s : {-1.0f, 1.0f}) {
        for (float z : {-1.12f, 1.62f}) box(in, {0.85f * s, 0.68f, z}, {0.12f, 0.2f, 0.17f}, {0.49f, 0.53f, 0.51f}, 4);
        // Port light red, starboard green.
        Vec3 navigation = s < 0.0f ? Vec3{2.3f, 0.14f, 0.1f} : Vec3{0.19f, 2.1f, 0.42f};
        box(in, {0.71f * s, 0.69f, -1.82f}, {0.12f, 0.075f, 0.14f}, navigation, 6);
        box(in, {0.46f * s, 0.76f, 1.28f}, {0.72f, 0.28f, 0.63f}, {0.12f, 0.22f, 0.27f}, 8);
        box(in, {0.79f * s, 0.97f, 0.36f}, {0.065f, 0.07f, 1.29f}, {0.67f, 0.72f, 0.72f}, 4);
        // Rail posts use the body matrix translated with no offset, which gives the same placement
        // a box offset would.
        for (float z : {-0.2f, 0.92f})
            emitPart(in.list, translate(in.body, {0.79f * s, 0.842f, z}), {}, {0.061f, 0.25f, 0.055f},
                     {0.48f, 0.56f, 0.58f}, 4);
    }
    // Everything below is drawn only for police boats.
    if (!in.v.isPolice) return;
    for (float s : {-1.0f, 1.0f}) {
        box(in, {0.65f * s, 1.26f, 0.94f}, {0.09f, 1.16f, 0.1f}, stripe, 4);
        Vec3 lamp = s < 0.0f ? Vec3{1.8f, 0.12f, 0.06f} : Vec3{0.11f, 1.5f, 0.35f};
        box(in, {0.82f * s, 0.74f, -0.77f}, {0.13f, 0.068f, 0.15f}, lamp, 6);
    }
    Vec3 metal{0.07f, 0.08f, 0.085f};
    box(in, {0.0f, 1.83f, 0.94f}, {1.41f, 0.1f, 0.12f}, stripe, 4);
    box(in, {0.56f, 2.07f, 0.94f}, {0.055f, 0.46f, 0.055f}, metal, 4);
    box(in, {0.0f, 1.93f, 0.94f}, {0.41f, 0.14f, 0.21f}, {0.47f, 0.71f, 0.76f}, 3);
}

}

void emitBoatModel(const BoxModelInput& in, bool withDriver) {
    const Vehicle& v = in.v;
    // Front dents darken the hull. For example, dents[0] = 0.4 scales the paint by 0.9.
    Vec3 hull = v.paint * (1.0f - 0.25f * v.dents[0]);
    Vec3 stripe = v.isPolice ? Vec3{0.095f, 0.14f, 0.11f} : Vec3{0.05f, 0.22f, 0.42f};
    Vec3 metal{0.07f, 0.08f, 0.085f};
    // Three hull blocks narrow toward -z to form the bow, with a darker keel under it.
    box(in, {0.0f, 0.3f, 0.25f}, {1.86f, 0.6f, 3.6f}, hull, 3);
    box(in, {0.0f, 0.34f, -1.85f}, {1.36f, 0.52f, 0.62f}, hull, 3);
    box(in, {0.0f, 0.38f, -2.22f}, {0.76f, 0.44f, 0.3f}, hull, 3);
    box(in, {0.0f, 0.16f, -1.55f}, {1.78f, 0.47f, 1.84f}, hull * 0.86f, 3, 2);
    box(in, {0.0f, 0.125f, 0.27f}, {1.92f, 0.085f, 3.5f}, stripe, 3);
    box(in, {0.0f, 0.615f, 0.3f}, {1.64f, 0.03f, 3.3f}, {0.33f, 0.21f, 0.11f}, 3);
    for (float x : {-0.88f, 0.88f}) box(in, {x, 0.72f, 0.25f}, {0.1f, 0.24f, 3.6f}, stripe, 3);
    box(in, {0.0f, 0.72f, 2.02f}, {1.86f, 0.24f, 0.1f}, stripe, 3);
    box(in, {0.0f, 0.72f, -1.5f}, {1.66f, 0.24f, 0.1f}, stripe, 3);
    box(in, {0.0f, 0.9f, -0.35f}, {0.92f, 0.56f, 0.42f}, hull, 3);
    box(in, {0.0f, 1.19f, -0.43f}, {0.92f, 0.09f, 0.32f}, metal, 4);
    box(in, {-0.24f, 1.24f, -0.3f}, {0.22f, 0.061f, 0.14f}, {0.38f, 1.07f, 1.23f}, 6);
    // A broken windscreen is simply left out.
    if (!v.windscreenBroken) box(in, {0.0f, 1.3f, -0.52f}, {0.96f, 0.3f, 0.04f}, {0.071f, 0.16f, 0.19f}, 5);
    box(in, {0.0f, 0.8f, 0.46f}, {0.92f, 0.36f, 0.42f}, {0.061f, 0.069f, 0.065f}, 8);
    box(in, {0.0f, 0.8f, 2.24f}, {0.34f, 0.54f, 0.38f}, metal, 4);
    box(in, {0.0f, 0.22f, 2.3f}, {0.12f, 0.66f, 0.14f}, metal, 4);
    boatSides(in, stripe);
    // A seated driver, body and head, drawn only when withDriver is set.
    if (!withDriver) return;
    box(in, {0.0f, 1.17f, 0.36f}, {0.43f, 0.52f, 0.27f}, {0.1f, 0.29f, 0.25f}, 8);
    box(in, {0.0f, 1.56f, 0.36f}, {0.22f, 0.26f, 0.23f}, {0.5f, 0.28f, 0.16f}, 9);
}

void emitBusModel(const BoxModelInput& in) {
    const Vehicle& v = in.v;
    // A destroyed bus takes a fixed dark colour in place of its paint.
    Vec3 paint = v.destroyed ? Vec3{0.055f, 0.055f, 0.043f} : v.paint;
    const Vec3 band{0.08f, 0.105f, 0.1f};
    const Vec3 window{0.075f, 0.16f, 0.19f};
    // The lower body, window band and roof are stacked, each about 9 long.
    box(in, {0.0f, 1.24f, 0.0f}, {2.43f, 1.43f, 9.06f}, paint, 3, 1);
    box(in, {0.0f, 2.37f, 0.0f}, {2.38f, 0.94f, 8.94f}, band, 4, 1);
    box(in, {0.0f, 2.99f, 0.0f}, {2.42f, 0.18f, 9.12f}, paint * 0.87f, 3, 1);
    box(in, {0.0f, 3.12f, 0.55f}, {1.4f, 0.18f, 2.86f}, band, 4);
    for (float s : {-1.0f, 1.0f}) {
        box(in, {1.22f * s, 1.65f, 0.0f}, {0.048f, 0.21f, 8.94f}, {0.6f, 0.67f, 0.49f}, 3);
        // Six windows per side.
        for (float z : {-3.83f, -2.27f, -0.72f, 0.83f, 2.38f, 3.88f})
            box(in, {1.2f * s, 2.37f, z}, {0.067f, 0.65f, 1.32f}, window, 5);
        box(in, {1.225f * s, 1.53f, -3.19f}, {0.055f, 1.94f, 1.07f}, band, 4);
        box(in, {1.256f * s, 2.11f, -3.19f}, {0.038f, 0.72f, 0.88f}, window, 5);
        // Headlamps at -z and red tail lamps at +z, so the front faces -z.
        box(in, {0.91f * s, 0.96f, -4.53f}, {0.34f, 0.26f, 0.09f}, {2.2f, 2.14f, 1.64f}, 6);
        box(in, {0.91f * s, 1.05f, 4.54f}, {0.22f, 0.34f, 0.08f}, {1.8f, 0.19f, 0.12f}, 6);
    }
    if (!v.windscreenBroken) box(in, {0.0f, 2.35f, -4.5f}, {2.12f, 0.87f, 0.1f}, {0.09f, 0.192f, 0.228f}, 5);
    box(in, {0.0f, 2.39f, 4.5f}, {1.84f, 0.65f, 0.095f}, window, 5);
    box(in, {0.0f, 1.71f, -4.57f}, {0.92f, 0.19f, 0.08f}, {0.85f, 1.48f, 0.86f}, 6);
    for (float z : {-4.57f, 4.57f}) box(in, {0.0f, 0.65f, z}, {2.46f, 0.28f, 0.21f}, band, 4);
    // The bus ignores flat tyres and draws nothing where a wheel came off.
    for (int i = 0; i < 4; ++i) {
        if (isPartDetached(v, wheelPartBit(i))) continue;
        PartPose p = vehiclePartPose(v, wheelPartBit(i));
        Mat4 mw = partPoseMatrix(in.tilted, p);
        // Every wheel gets a fixed width of 0.37; hubs are drawn only in detail mode.
        emitPart(in.list, mw, {}, {0.37f, p.size.y, p.size.z}, {0.077f, 0.077f, 0.072f}, 7, 4);
        float sigma = p.position.x < 0.0f ? -1.0f : 1.0f;
        if (in.detail)
            emitPart(in.list, mw, {sigma * 0.19f, 0.0f, 0.0f}, {0.045f, 0.47f, 0.47f}, {0.32f, 0.36f, 0.34f}, 4, 4);
    }
}

void emitTankModel(const BoxModelInput& in) {
    const Vehicle& v = in.v;
    // A destroyed tank takes a fixed dark grey.
    Vec3 c = v.destroyed ? Vec3{0.06f, 0.06f, 0.06f} : v.paint;
    const Vec3 track{0.07f, 0.073f, 0.067f};
    box(in, {0.0f, 0.79f, 0.0f}, {2.62f, 0.82f, 5.55f}, c, 3, 1);
    box(in, {0.0f, 1.28f, -1.86f}, {2.37f, 0.27f, 1.1f}, c * 0.78f, 4, 1);
    for (float s : {-1.0f, 1.0f}) {
        // Tracks and road wheels use the tilted matrix, while the hull uses the body matrix.
        emitPart(in.list, in.tilted, {1.17f * s, 0.46f, 0.0f}, {0.45f, 0.84f, 5.33f}, track, 7, 1);
        box(in, {1.31f * s, 1.02f, 0.0f}, {0.22f, 0.24f, 5.47f}, c * 0.8f, 4, 1);
        // Low detail skips the six road wheels per side, spaced 0.79 apart from -1.98.
        if (!in.detail) continue;
        for (int k = 0; k < 6; ++k)
            emitPart(in.list, in.tilted, {1.4f * s, 0.43f, 0.79f * float(k) - 1.98f}, {0.07f, 0.62f, 0.62f}, c * 0.68f,
                     4, 4);
    }
    // Turret, gun barrel toward -z, muzzle block and hatch.
    box(in, {0.0f, 1.68f, 0.28f}, {1.97f, 0.86f, 2.37f}, c * 0.89f, 3, 1);
    box(in, {0.0f, 1.8f, -1.38f}, {0.25f, 0.21f, 2.91f}, c * 0.74f, 4, 1);
    box(in, {0.0f, 1.81f, -2.82f}, {0.36f, 0.29f, 0.34f}, track, 4, 1);
    box(in, {0.42f, 2.16f, 0.63f}, {0.49f, 0.16f, 0.56f}, c * 0.72f, 4, 1);
}

}
