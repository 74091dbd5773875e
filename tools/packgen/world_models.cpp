// The 24 world models: boats and ships (keel at y = 0, bow toward -z, so the
// world's draft rule sinks them by a fraction of their length), buoys, rocks,
// cargo, a dock platform, a wreck, a pennant and a watch tower. Metres.
#include "packgen.h"

namespace dv::packgen {

namespace {

// Linear colours, as the vertex colour is stored linear.
constexpr Vec3 white{0.80f, 0.80f, 0.77f};
constexpr Vec3 offWhite{0.66f, 0.64f, 0.58f};
constexpr Vec3 teak{0.36f, 0.22f, 0.11f};
constexpr Vec3 darkWood{0.16f, 0.09f, 0.05f};
constexpr Vec3 steel{0.32f, 0.34f, 0.36f};
constexpr Vec3 darkSteel{0.06f, 0.065f, 0.07f};
constexpr Vec3 redPaint{0.55f, 0.045f, 0.035f};
constexpr Vec3 navy{0.025f, 0.06f, 0.17f};
constexpr Vec3 windowBlue{0.05f, 0.11f, 0.15f};
constexpr Vec3 rust{0.30f, 0.11f, 0.05f};
constexpr Vec3 sand{0.55f, 0.44f, 0.28f};
constexpr Vec3 rockGrey{0.26f, 0.25f, 0.23f};
constexpr Vec3 yellow{0.75f, 0.52f, 0.03f};
constexpr Vec3 green{0.03f, 0.30f, 0.08f};

// A displacement hull of length l, beam b and depth d, centred on z = 0.
void addBoatHull(Mesh& m, float l, float b, float d, Vec3 hull, Vec3 deck) {
    // Five sections run from the bow at -l/2 to the stern at +l/2; l = 10 puts them at z -5, -3.8,
    // -1.6, 1.6 and 5.
    float hb = b * 0.5f;
    // At the bow the keel half width is 0, the keel rises to 0.6 d and the deck to 1.1 d; midships
    // the keel is flat at y = 0 and the deck has the full beam.
    addHull(m,
            {{-0.5f * l, 0.0f, 0.05f * hb, 0.6f * d, 1.1f * d},
             {-0.38f * l, 0.15f * hb, 0.7f * hb, 0.2f * d, 1.05f * d},
             {-0.16f * l, 0.35f * hb, hb, 0.0f, d},
             {0.16f * l, 0.35f * hb, hb, 0.0f, d},
             {0.5f * l, 0.3f * hb, 0.85f * hb, 0.15f * d, d}},
            hull, deck);
}

// A thin sheet seen from both sides.
void addSheet(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 color) {
    // The second triangle swaps b and c, giving the opposite winding, so one of the two faces each
    // side.
    addTriangle(m, a, b, c, color);
    addTriangle(m, a, c, b, color);
}

void addRailing(Mesh& m, Vec3 centre, float halfX, float halfZ, float height, Vec3 color) {
    // Side rails run along z at plus and minus halfX, end rails along x at plus and minus halfZ,
    // all `height` above the centre.
    addBox(m, centre + Vec3{-halfX, height, 0.0f}, {0.05f, 0.05f, 2 * halfZ}, color);
    addBox(m, centre + Vec3{halfX, height, 0.0f}, {0.05f, 0.05f, 2 * halfZ}, color);
    addBox(m, centre + Vec3{0.0f, height, -halfZ}, {2 * halfX, 0.05f, 0.05f}, color);
    addBox(m, centre + Vec3{0.0f, height, halfZ}, {2 * halfX, 0.05f, 0.05f}, color);
}

Mesh sailboat(float l, float b, float d, float mast, Vec3 stripe) {
    Mesh m;
    addBoatHull(m, l, b, d, white, teak);
    addBox(m, {0.0f, d + 0.02f, 0.0f}, {b * 0.86f, 0.12f, l * 0.3f}, stripe);
    addTaperedBox(m, {0.0f, d + 0.35f, 0.6f}, {b * 0.55f, 0.7f, l * 0.3f}, 0.85f, 0.9f, offWhite);
    // The window sits on the cabin's forward face, z 0.6 - 0.15 l, as the cabin is 0.3 l long.
    addBox(m, {0.0f, d + 0.45f, 0.6f - l * 0.15f}, {b * 0.45f, 0.22f, 0.04f}, windowBlue);
    float mastZ = -0.12f * l;
    // The mast stands 0.12 l ahead of midships; the boom along z is 0.44 l long and centred 0.22 l
    // aft of it, so it reaches from the mast aft.
    addCylinder(m, {0.0f, d + 0.5f * mast, mastZ}, 1, 0.07f, mast, 8, steel);
    addCylinder(m, {0.0f, d + 1.3f, mastZ + 0.22f * l}, 2, 0.05f, 0.44f * l, 6, steel);
    // Mainsail: a vertical triangle on x = 0 just aft of the mast, its foot along the boom.
    addSheet(m, {0.0f, d + 1.4f, mastZ + 0.05f}, {0.0f, d + mast - 0.3f, mastZ + 0.05f},
             {0.0f, d + 1.4f, mastZ + 0.42f * l}, offWhite);
    // Jib: from just ahead of the mast forward to -0.47 l, near the bow at -0.5 l.
    addSheet(m, {0.0f, d + 1.1f, mastZ - 0.05f}, {0.0f, d + mast * 0.85f, mastZ - 0.05f},
             {0.0f, d + 1.1f, -0.47f * l}, offWhite);
    return m;
}

Mesh speedboat(float l, float b, float d, Vec3 stripe) {
    Mesh m;
    addBoatHull(m, l, b, d, white, offWhite);
    addBox(m, {0.0f, d * 0.72f, 0.0f}, {b * 1.0f, 0.16f, l * 0.62f}, stripe);
    // topScaleZ 0.4 narrows the windscreen's top in z.
    addTaperedBox(m, {0.0f, d + 0.25f, -0.02f * l}, {b * 0.7f, 0.5f, 0.12f}, 0.9f, 0.4f, windowBlue);
    addBox(m, {0.0f, d + 0.25f, 0.12f * l}, {b * 0.6f, 0.4f, 0.5f}, teak);
    addBox(m, {0.0f, d + 0.2f, 0.32f * l}, {b * 0.7f, 0.3f, 0.7f}, teak);
    // Outboard at the stern, reaching below deck.
    addBox(m, {0.0f, 0.55f * d, 0.5f * l - 0.2f}, {0.4f, 0.7f, 0.35f}, darkSteel);
    return m;
}

Mesh fishingBoat() {
    Mesh m;
    float l = 9.0f, b = 3.2f, d = 1.4f;
    addBoatHull(m, l, b, d, navy, teak);
    addBox(m, {0.0f, d + 0.9f, -0.8f}, {2.0f, 1.8f, 2.2f}, white);
    // At z -1.91 the window lies just forward of the wheelhouse front at -1.9.
    addBox(m, {0.0f, d + 1.4f, -1.91f}, {1.7f, 0.5f, 0.02f}, windowBlue);
    addBox(m, {0.0f, d + 1.86f, -0.8f}, {2.2f, 0.12f, 2.4f}, redPaint);
    addCylinder(m, {0.0f, d + 2.5f, 1.2f}, 1, 0.08f, 5.0f, 6, steel);
    addCylinder(m, {0.0f, d + 2.2f, 2.6f}, 2, 0.06f, 2.8f, 6, steel);
    addBox(m, {0.0f, d + 0.3f, 3.0f}, {1.4f, 0.6f, 1.2f}, yellow);
    return m;
}

Mesh houseboat() {
    Mesh m;
    // Three sections make a barge: sides of constant half width 2.3 aft of a short raked bow.
    addHull(m, {{-6.0f, 2.0f, 2.3f, 0.2f, 0.9f}, {-5.2f, 2.3f, 2.3f, 0.0f, 0.9f},
                {6.0f, 2.3f, 2.3f, 0.0f, 0.9f}},
            offWhite, teak);
    addBox(m, {0.0f, 2.1f, 0.4f}, {4.0f, 2.4f, 8.0f}, {0.55f, 0.36f, 0.22f});
    // Narrowing the roof's top to 0.3 in x gives a low pitched shape.
    addTaperedBox(m, {0.0f, 3.6f, 0.4f}, {4.6f, 0.6f, 8.6f}, 0.3f, 0.95f, redPaint);
    for (int i = 0; i < 3; ++i) {
        float z = -2.4f + 2.4f * float(i);
        // Windows at x plus and minus 2.01 lie just outside the cabin walls at 2.0.
        addBox(m, {-2.01f, 2.3f, z}, {0.02f, 0.9f, 1.2f}, windowBlue);
        addBox(m, {2.01f, 2.3f, z}, {0.02f, 0.9f, 1.2f}, windowBlue);
    }
    addRailing(m, {0.0f, 0.9f, -4.8f}, 2.2f, 1.0f, 0.9f, white);
    return m;
}

Mesh tugboat() {
    Mesh m;
    float l = 16.0f, b = 5.4f, d = 2.2f;
    addBoatHull(m, l, b, d, redPaint, darkSteel);
    addBox(m, {0.0f, d + 1.3f, -1.0f}, {3.8f, 2.6f, 5.0f}, white);
    addBox(m, {0.0f, d + 3.4f, -2.0f}, {3.2f, 1.6f, 2.6f}, white);
    // At z -3.31 the window lies just outside the upper cabin's front at -3.3.
    addBox(m, {0.0f, d + 3.6f, -3.31f}, {2.8f, 0.7f, 0.02f}, windowBlue);
    addTaperedBox(m, {0.0f, d + 4.0f, 1.2f}, {1.1f, 2.4f, 1.4f}, 0.85f, 0.85f, darkSteel);
    addBox(m, {0.0f, d + 4.6f, 1.2f}, {1.0f, 0.5f, 1.3f}, redPaint);
    for (int i = 0; i < 4; ++i) {
        float z = -4.5f + 3.0f * float(i);
        // Tyre fenders: short cylinders along x on each side at z -4.5, -1.5, 1.5 and 4.5.
        addCylinder(m, {-2.62f, d - 0.3f, z}, 0, 0.4f, 0.35f, 10, darkSteel);
        addCylinder(m, {2.62f, d - 0.3f, z}, 0, 0.4f, 0.35f, 10, darkSteel);
    }
    addBox(m, {0.0f, d + 0.4f, 5.5f}, {0.9f, 0.8f, 0.9f}, yellow);
    return m;
}

Mesh cruiseShip() {
    Mesh m;
    float l = 90.0f, b = 16.0f, d = 6.0f;
    addBoatHull(m, l, b, d, navy, offWhite);
    for (int deck = 0; deck < 4; ++deck) {
        // Each deck is 6 % of the beam narrower, 8 % of the length shorter, 2.8 higher and 2
        // further aft; deck 0 is 14.08 wide and 59.4 long.
        float w = b * (0.88f - 0.06f * float(deck));
        float len = l * (0.66f - 0.08f * float(deck));
        float y = d + 1.4f + 2.8f * float(deck);
        addBox(m, {0.0f, y, 4.0f + 2.0f * float(deck)}, {w, 2.8f, len}, white);
        // The window band is 0.04 wider than its deck, so it shows through the white box's sides.
        addBox(m, {0.0f, y + 0.3f, 4.0f + 2.0f * float(deck)}, {w + 0.04f, 0.8f, len - 2.0f}, windowBlue);
    }
    addTaperedBox(m, {0.0f, d + 14.0f, 18.0f}, {4.0f, 5.0f, 7.0f}, 0.8f, 0.8f, redPaint);
    addBox(m, {0.0f, d + 16.7f, 18.0f}, {3.3f, 0.6f, 5.7f}, darkSteel);
    return m;
}

// Hull 20 m across; the deck cranes' booms swing out to 44.562 m across.
Mesh cargoShip() {
    Mesh m;
    float l = 120.0f, b = 20.0f, d = 8.0f;
    addBoatHull(m, l, b, d, {0.12f, 0.16f, 0.10f}, redPaint);
    static constexpr Vec3 boxColors[4] = {
        {0.45f, 0.08f, 0.04f}, {0.05f, 0.18f, 0.40f}, {0.55f, 0.40f, 0.05f}, {0.12f, 0.30f, 0.12f}};
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Stacks cycle through 1 to 3 containers, and centring at d + 1.3 stack puts each base
            // on the deck; row 1, column 1 gives 3 containers, 7.8 tall.
            int stack = 1 + (row + col) % 3;
            float z = -36.0f + 12.5f * float(row);
            float x = -6.0f + 6.0f * float(col);
            addBox(m, {x, d + 1.3f * float(stack), z}, {5.6f, 2.6f * float(stack), 12.0f},
                   boxColors[(row * 3 + col) % 4]);
        }
    }
    addBox(m, {0.0f, d + 6.0f, 46.0f}, {16.0f, 12.0f, 10.0f}, white);
    // At z 40.96 the window band lies just forward of the superstructure's face at 41.
    addBox(m, {0.0f, d + 10.0f, 40.96f}, {14.0f, 1.2f, 0.1f}, windowBlue);
    addBox(m, {0.0f, d + 13.0f, 50.0f}, {3.0f, 4.0f, 3.0f}, darkSteel);
    const float halfSpan = 22.281f;
    for (int k = 0; k < 2; ++k) {
        float z = -20.0f + 34.0f * float(k);
        float side = k == 0 ? -1.0f : 1.0f;
        addBox(m, {0.0f, d + 6.0f, z}, {1.2f, 12.0f, 1.2f}, yellow);
        // Each boom starts at its post on x = 0 and runs halfSpan to one side, the first to -x and
        // the second to +x, so together they span 2 x 22.281 = 44.562.
        addBox(m, {side * 0.5f * halfSpan, d + 11.5f, z}, {halfSpan, 0.8f, 0.8f}, yellow);
    }
    return m;
}

Mesh buoy(bool flag) {
    Mesh m;
    // flag picks a green buoy with a pole and pennant; otherwise a red one without.
    Vec3 body = flag ? green : redPaint;
    addCylinder(m, {0.0f, 0.35f, 0.0f}, 1, 0.6f, 0.7f, 12, body);
    addCylinder(m, {0.0f, 0.8f, 0.0f}, 1, 0.5f, 0.2f, 12, white);
    addCone(m, {0.0f, 0.9f, 0.0f}, 0.45f, 1.1f, 12, body);
    if (flag) {
        addCylinder(m, {0.0f, 2.3f, 0.0f}, 1, 0.03f, 1.6f, 6, steel);
        addSheet(m, {0.0f, 3.05f, 0.0f}, {0.0f, 2.55f, 0.0f}, {0.0f, 2.8f, 0.55f}, yellow);
    }
    return m;
}

Mesh rowBoat() {
    Mesh m;
    addBoatHull(m, 3.6f, 1.3f, 0.5f, teak, darkWood);
    // Two thwarts across the hull and two gunwale rails along it.
    addBox(m, {0.0f, 0.48f, -0.3f}, {1.15f, 0.06f, 0.3f}, teak);
    addBox(m, {0.0f, 0.48f, 0.8f}, {1.0f, 0.06f, 0.3f}, teak);
    addBox(m, {-0.45f, 0.6f, 0.0f}, {0.05f, 0.05f, 2.2f}, darkWood);
    addBox(m, {0.45f, 0.6f, 0.0f}, {0.05f, 0.05f, 2.2f}, darkWood);
    return m;
}

Mesh rocks(int kind) {
    Mesh m;
    // Kinds 0 and 1 are sand-coloured groups and any other value the larger grey pair; each rock
    // has its own seed, so no two share a shape.
    if (kind == 0) {
        addRock(m, {0.0f, 0.6f, 0.0f}, {2.0f, 1.2f, 1.7f}, 11, sand);
        addRock(m, {1.6f, 0.3f, 0.9f}, {0.8f, 0.6f, 0.7f}, 12, sand * 0.9f);
    } else if (kind == 1) {
        addRock(m, {-0.8f, 0.7f, 0.0f}, {1.7f, 1.3f, 1.5f}, 21, sand * 0.95f);
        addRock(m, {1.2f, 0.5f, -0.6f}, {1.3f, 1.0f, 1.2f}, 22, sand);
        addRock(m, {0.4f, 0.3f, 1.3f}, {0.7f, 0.5f, 0.6f}, 23, sand * 0.85f);
    } else {
        addRock(m, {0.0f, 1.2f, 0.0f}, {3.0f, 2.2f, 2.5f}, 31, rockGrey);
        addRock(m, {2.4f, 0.5f, 1.4f}, {1.2f, 0.9f, 1.0f}, 32, rockGrey * 0.9f);
    }
    return m;
}

Mesh barrel() {
    Mesh m;
    addCylinder(m, {0.0f, 0.45f, 0.0f}, 1, 0.3f, 0.9f, 12, {0.08f, 0.17f, 0.30f});
    for (float y : {0.15f, 0.75f})
        addCylinder(m, {0.0f, y, 0.0f}, 1, 0.31f, 0.05f, 12, steel);
    return m;
}

Mesh crate(bool bottles) {
    Mesh m;
    if (!bottles) {
        addBox(m, {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, {0.42f, 0.29f, 0.14f});
        for (float y : {0.1f, 0.9f}) {
            addBox(m, {0.0f, y, 0.0f}, {1.02f, 0.1f, 1.02f}, {0.25f, 0.16f, 0.07f});
        }
        return m;
    }
    // An open crate of floor and four thin walls holding a 4 x 3 grid of bottles, each a body and
    // a narrower neck.
    addBox(m, {0.0f, 0.06f, 0.0f}, {0.8f, 0.12f, 0.6f}, {0.42f, 0.29f, 0.14f});
    addBox(m, {-0.39f, 0.22f, 0.0f}, {0.02f, 0.44f, 0.6f}, {0.42f, 0.29f, 0.14f});
    addBox(m, {0.39f, 0.22f, 0.0f}, {0.02f, 0.44f, 0.6f}, {0.42f, 0.29f, 0.14f});
    addBox(m, {0.0f, 0.22f, -0.29f}, {0.8f, 0.44f, 0.02f}, {0.42f, 0.29f, 0.14f});
    addBox(m, {0.0f, 0.22f, 0.29f}, {0.8f, 0.44f, 0.02f}, {0.42f, 0.29f, 0.14f});
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) {
            Vec3 p{-0.27f + 0.18f * float(i), 0.27f, -0.17f + 0.17f * float(j)};
            addCylinder(m, p, 1, 0.05f, 0.3f, 6, {0.05f, 0.20f, 0.06f});
            addCylinder(m, p + Vec3{0.0f, 0.2f, 0.0f}, 1, 0.02f, 0.1f, 5, {0.05f, 0.20f, 0.06f});
        }
    }
    return m;
}

Mesh chest() {
    Mesh m;
    addBox(m, {0.0f, 0.22f, 0.0f}, {1.0f, 0.44f, 0.6f}, {0.30f, 0.17f, 0.07f});
    // The lid's top is narrowed to 0.6 in z, rounding it front to back.
    addTaperedBox(m, {0.0f, 0.52f, 0.0f}, {1.0f, 0.16f, 0.6f}, 1.0f, 0.6f, {0.26f, 0.14f, 0.06f});
    for (float x : {-0.35f, 0.35f})
        addBox(m, {x, 0.3f, 0.0f}, {0.06f, 0.5f, 0.62f}, yellow);
    // The lock sits on the front face, just outside the box's half depth of 0.3.
    addBox(m, {0.0f, 0.4f, -0.31f}, {0.1f, 0.12f, 0.03f}, yellow);
    return m;
}

Mesh dockPlatform() {
    Mesh m;
    addBox(m, {0.0f, 0.8f, 0.0f}, {10.0f, 0.3f, 6.0f}, teak);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 2; ++j) {
            // Eight piles, x from -4.6 to about 4.6 in steps of 3.067; each spans y -2.1 to 0.9,
            // ending inside the deck.
            Vec3 p{-4.6f + 3.067f * float(i), -0.6f, -2.6f + 5.2f * float(j)};
            addCylinder(m, p, 1, 0.16f, 3.0f, 8, darkWood);
        }
    }
    addBox(m, {0.0f, 1.0f, -2.9f}, {10.0f, 0.1f, 0.2f}, darkWood);
    return m;
}

Mesh shipwreck() {
    Mesh m;
    addBoatHull(m, 30.0f, 7.0f, 4.0f, rust, darkWood);
    addBox(m, {0.0f, 5.0f, 4.0f}, {4.0f, 2.0f, 6.0f}, rust * 0.8f);
    addCylinder(m, {0.4f, 7.0f, -4.0f}, 1, 0.25f, 6.0f, 8, darkWood);
    // The wreck lies pitched with its stern sunk.
    rotateX(m, 0, {0.0f, 0.0f, 0.0f}, -0.12f);
    return m;
}

Mesh flagPennant() {
    Mesh m;
    addCylinder(m, {0.0f, 3.0f, 0.0f}, 1, 0.05f, 6.0f, 8, offWhite);
    // A double-sided triangle on x = 0 near the top of the pole.
    addSheet(m, {0.0f, 5.9f, 0.0f}, {0.0f, 5.1f, 0.0f}, {0.0f, 5.5f, 1.8f}, redPaint);
    addBox(m, {0.0f, 0.1f, 0.0f}, {0.4f, 0.2f, 0.4f}, steel);
    return m;
}

Mesh watchTower() {
    Mesh m;
    for (int i = 0; i < 4; ++i) {
        // Bits 0 and 1 of i pick the x and z signs, putting a leg at each corner.
        float x = (i & 1) ? 1.3f : -1.3f, z = (i & 2) ? 1.3f : -1.3f;
        addBox(m, {x, 3.5f, z}, {0.2f, 7.0f, 0.2f}, darkWood);
    }
    for (float y : {2.2f, 4.6f}) {
        addBox(m, {0.0f, y, -1.3f}, {2.6f, 0.12f, 0.12f}, darkWood);
        addBox(m, {0.0f, y, 1.3f}, {2.6f, 0.12f, 0.12f}, darkWood);
        addBox(m, {-1.3f, y, 0.0f}, {0.12f, 0.12f, 2.6f}, darkWood);
        addBox(m, {1.3f, y, 0.0f}, {0.12f, 0.12f, 2.6f}, darkWood);
    }
    addBox(m, {0.0f, 7.1f, 0.0f}, {3.2f, 0.2f, 3.2f}, teak);
    // The railing runs 0.9 above the platform, just inside its edge.
    addRailing(m, {0.0f, 7.2f, 0.0f}, 1.55f, 1.55f, 0.9f, darkWood);
    for (int i = 0; i < 4; ++i) {
        float x = (i & 1) ? 1.5f : -1.5f, z = (i & 2) ? 1.5f : -1.5f;
        addBox(m, {x, 8.3f, z}, {0.1f, 2.2f, 0.1f}, darkWood);
    }
    // topScale 0.2 pinches the roof nearly to a point.
    addTaperedBox(m, {0.0f, 9.7f, 0.0f}, {3.6f, 0.6f, 3.6f}, 0.2f, 0.2f, redPaint);
    return m;
}

}

std::vector<Mesh> buildWorldModels() {
    // This order is the pack order and must match worldModelNames, which main applies by index.
    std::vector<Mesh> models;
    models.push_back(sailboat(11.0f, 3.4f, 1.2f, 13.0f, navy));
    models.push_back(sailboat(9.0f, 3.0f, 1.0f, 10.0f, {0.05f, 0.25f, 0.45f}));
    models.push_back(speedboat(7.0f, 2.4f, 0.9f, redPaint));
    models.push_back(speedboat(8.5f, 2.6f, 1.0f, navy));
    models.push_back(speedboat(9.5f, 2.8f, 1.0f, yellow));
    models.push_back(fishingBoat());
    models.push_back(houseboat());
    models.push_back(tugboat());
    models.push_back(cruiseShip());
    models.push_back(cargoShip());
    models.push_back(buoy(false));
    models.push_back(buoy(true));
    models.push_back(rowBoat());
    models.push_back(rocks(0));
    models.push_back(rocks(1));
    models.push_back(rocks(2));
    models.push_back(barrel());
    models.push_back(crate(false));
    models.push_back(crate(true));
    models.push_back(chest());
    models.push_back(dockPlatform());
    models.push_back(shipwreck());
    models.push_back(flagPennant());
    models.push_back(watchTower());
    return models;
}

}
