/*
 * Tests the vehicle record and its per-type tables. Covered are initVehicle's defaults and table
 * lookups that clamp or fall back for out-of-range types. Derived sizes such as half height,
 * rolled extents, cabin offset and roof box are checked, along with paint selection. State queries
 * for overturning, engine power, mass, detached parts, flat tyres, velocity and the body-frame
 * conversion are tested too. The local ofType runs initVehicle before setting the type, so results
 * rest on the initialised record.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/math_expect.h"
#include "vehicles/vehicle.h"

using namespace dv;

namespace {

Vehicle ofType(int type) {
    Vehicle v;
    initVehicle(v);
    v.type = type;
    return v;
}

}

TEST(VehicleRecord, InitSetsTheDefaultsAndClearsEverythingElse) {
    Vehicle v;
    v.speed = 12;
    v.gear = 4;
    v.damage = 0.5f;
    v.dents[2] = 1;
    v.detachedParts = Bonnet;
    v.engineOff = 1;
    // Every field set beforehand must come back cleared, so initVehicle overwrites the whole
    // record, not just the defaults it sets.
    initVehicle(v);
    EXPECT_EQ(v.fuel, 1);
    EXPECT_EQ(v.gripAverage, 1);
    EXPECT_EQ(v.rpm, 900);
    EXPECT_EQ(v.gear, 1);
    EXPECT_EQ(v.type, 0);
    expectNear(v.paint, {0.88f, 0.16f, 0.45f});
    EXPECT_EQ(v.wheelContact, 1);
    EXPECT_EQ(v.health, 100);
    EXPECT_EQ(v.speedFactor, 1);
    EXPECT_EQ(v.speed, 0);
    EXPECT_EQ(v.damage, 0);
    EXPECT_EQ(v.dents[2], 0);
    EXPECT_EQ(v.detachedParts, 0u);
    EXPECT_EQ(v.engineOff, 0);
}

TEST(VehicleTypes, LookupsClampOrFallToTheirDefault) {
    // Types -3 and 40 lie outside the table yet still return named entries, which is the
    // clamp-or-default behaviour this test pins.
    EXPECT_STREQ(vehicleType(-3).name, "ESPORTIVO");
    EXPECT_STREQ(vehicleType(40).name, "VOLT X");
    EXPECT_STREQ(vehicleType(12).englishName, "SPEEDBOAT");
    EXPECT_EQ(vehicleType(12).hullBuoyancy, 3.1f);
    EXPECT_EQ(vehicleType(8).cabinPosition, -0.12f);
    EXPECT_EQ(halfLength(40), 2.15f);
    EXPECT_EQ(halfLength(16), 4.55f);
    EXPECT_EQ(halfWidth(-1), 0.96f);
    EXPECT_EQ(halfWidth(15), 1.41f);
    EXPECT_EQ(halfTrack(22), 0.82f);
    EXPECT_EQ(wheelRadius(18), 0.5f);
    EXPECT_EQ(wheelRadius(40), 0.34f);
    // The boat and the tank borrow the roadster's body.
    EXPECT_EQ(std::memcmp(&bodyShape(12), &bodyShape(11), sizeof(BodyShape)), 0);
    EXPECT_EQ(std::memcmp(&bodyShape(15), &bodyShape(11), sizeof(BodyShape)), 0);
    EXPECT_EQ(std::memcmp(&bodyShape(99), &bodyShape(11), sizeof(BodyShape)), 0);
    // A negative type still yields a shape; only its belt height is pinned.
    EXPECT_EQ(bodyShape(-5).beltHeight, 0.76f);
    EXPECT_TRUE(bodyShape(14).openBed);
    EXPECT_EQ(bodyShape(16).roofWidth, 2.35f);
}

TEST(VehicleTypes, HeightsAndCabinOffsets) {
    EXPECT_FLOAT_EQ(halfHeight(ofType(0)), 0.66f);
    // Type 16's half height is derived rather than tabled, so a tolerance is used.
    EXPECT_NEAR(halfHeight(ofType(16)), 1.5445f, 1e-5f);
    struct Case {
        int type;
        float offset;
    };
    // Each offset comes from the type record together with the type number. It is positive for
    // type 0 and negative for types 2, 13 and 8.
    for (Case c : {Case{0, 0.45f}, Case{2, -0.28f}, Case{21, 0.03f}, Case{13, -1.64f}, Case{8, -0.37f}}) {
        EXPECT_NEAR(cabinOffset(vehicleType(c.type), c.type), c.offset, 1e-5f) << "type " << c.type;
    }
}

TEST(VehicleTypes, RolledExtentsSwapAtAQuarterTurn) {
    Vehicle bus = ofType(16);
    // At a quarter roll, half height and half width trade places. At 0 and at pi they equal the
    // upright values.
    EXPECT_NEAR(rolledHalfHeight(bus, pi / 2), halfWidth(16), 1e-5f);
    EXPECT_NEAR(rolledHalfWidth(bus, pi / 2), halfHeight(bus), 1e-5f);
    EXPECT_NEAR(rolledHalfHeight(bus, 0), halfHeight(bus), 1e-6f);
    EXPECT_NEAR(rolledHalfWidth(bus, pi), halfWidth(16), 1e-5f);
}

TEST(VehicleTypes, RoofBoxesByBody) {
    // The bus roof runs symmetrically from -4.51 to 4.51, while the box truck's lies only between
    // -2.31 and -1.03, toward the front.
    RoofBox bus = roofBox(ofType(16));
    EXPECT_EQ(bus.front, -4.51f);
    EXPECT_EQ(bus.back, 4.51f);
    EXPECT_EQ(bus.height, 3.06f);
    EXPECT_EQ(bus.halfWidth, 1.21f);
    RoofBox box = roofBox(ofType(13));
    EXPECT_NEAR(box.front, -2.31f, 1e-5f);
    EXPECT_NEAR(box.back, -1.03f, 1e-5f);
    EXPECT_EQ(box.height, 2.34f);
    EXPECT_NEAR(box.halfWidth, 1.02f, 1e-5f);
    EXPECT_EQ(roofBox(ofType(14)).height, 2.42f);
    // Type 0's expected bounds are written as their component sums, and front must stay below
    // back.
    RoofBox sports = roofBox(ofType(0));
    EXPECT_NEAR(sports.height, 1.1815f, 1e-5f);
    EXPECT_NEAR(sports.front, 0.77f - 0.68f - 0.1f + 0.09f, 1e-5f);
    EXPECT_NEAR(sports.back, 0.77f + 0.68f - 0.58f * 0.63f, 1e-5f);
    EXPECT_NEAR(sports.halfWidth, 0.74f, 1e-5f);
    EXPECT_LT(sports.front, sports.back);
}

TEST(VehicleTypes, PaintsFromThePaletteOrTheRow) {
    // Type 7 gets one colour whatever the seed, while type 0 changes colour with the seed.
    for (unsigned seed : {0u, 1u, 2u, 5u, 1000u}) expectNear(pickPaint(7, seed), {0.86f, 0.63f, 0.05f});
    expectNear(pickPaint(0, 4), {0.05f, 0.55f, 0.55f});
    expectNear(pickPaint(0, 6), {0.88f, 0.16f, 0.45f});
    // Row (1 + 5) % 12 = 6 for the sedan with seed 4.
    expectNear(pickPaint(1, 4), {0.92f, 0.8f, 0.25f});
    // Types 12 and 15 take their table paint instead of a palette row.
    expectNear(pickPaint(12, 4), vehicleType(12).paint);
    expectNear(pickPaint(15, 4), vehicleType(15).paint);
    // Unsigned arithmetic: a huge seed wraps, never goes negative.
    Vec3 c = pickPaint(22, 0xFFFFFFFFu);
    EXPECT_GE(c.x, 0.0f);
}

TEST(VehicleState, OverturnTest) {
    struct Case {
        float roll;
        bool overturned;
    };
    // 0.41 stays upright while 0.43 tips, so the threshold lies between them. 2pi+0.1 and 6.0 are
    // near a full turn and expected upright, so roll is judged modulo a full turn.
    for (Case c : {Case{0.43f, true}, Case{-0.43f, true}, Case{2 * pi + 0.1f, false}, Case{6.0f, false},
                   Case{0.41f, false}, Case{pi, true}, Case{pi / 2, true}}) {
        Vehicle v;
        v.roll = c.roll;
        EXPECT_EQ(isOverturned(v), c.overturned) << "roll " << c.roll;
    }
    Vehicle rolling;
    // A running roll timer or the righting flag counts as overturned whatever the roll.
    rolling.rollTimer = 0.1f;
    EXPECT_TRUE(isOverturned(rolling));
    Vehicle righting;
    righting.righting = 1;
    EXPECT_TRUE(isOverturned(righting));
}

TEST(VehicleState, EnginePowerFallsWithWater) {
    Vehicle v;
    // Damage up to 0.05 leaves full power. 0.525 gives 0.5 and 1 gives 0, which fits a straight
    // ramp from 0.05 to 1: (1 - 0.525) / 0.95 = 0.5. A dead engine gives 0 regardless.
    EXPECT_EQ(enginePowerFactor(v), 1.0f);
    v.engineDamage = 0.05f;
    EXPECT_EQ(enginePowerFactor(v), 1.0f);
    v.engineDamage = 0.525f;
    EXPECT_NEAR(enginePowerFactor(v), 0.5f, 1e-5f);
    v.engineDamage = 1;
    EXPECT_NEAR(enginePowerFactor(v), 0.0f, 1e-6f);
    v.engineDamage = 0;
    v.engineDead = 1;
    EXPECT_EQ(enginePowerFactor(v), 0.0f);
}

TEST(VehicleState, PartsTyresAndMass) {
    Vehicle v = ofType(2);
    v.cargoKg = 900;
    EXPECT_EQ(vehicleMass(v), 3420.0f);
    // Wheel bits start at 16 for wheel 0 and reach 128 for wheel 3. Index 4 is past the wheels and
    // gives 0.
    EXPECT_EQ(wheelPartBit(0), 16u);
    EXPECT_EQ(wheelPartBit(3), 128u);
    EXPECT_EQ(wheelPartBit(4), 0u);
    v.detachedParts = WheelRearLeft | Bonnet;
    EXPECT_TRUE(isPartDetached(v, wheelPartBit(1)));
    EXPECT_FALSE(isPartDetached(v, wheelPartBit(0)));
    // flatTyres is a mask by wheel index: 0b0101 flattens wheels 0 and 2, and index 7 has no bit
    // set.
    v.flatTyres = 0b0101;
    EXPECT_TRUE(isTyreFlat(v, 0));
    EXPECT_FALSE(isTyreFlat(v, 1));
    EXPECT_TRUE(isTyreFlat(v, 2));
    EXPECT_FALSE(isTyreFlat(v, 7));
}

TEST(VehicleState, VelocityVectorAndBodyFrame) {
    Vehicle v;
    v.speed = 10;
    v.lateralSpeed = 2;
    // At heading 0, forward speed maps to -z and lateral speed to -x. A quarter heading turns that
    // into (10, 0, -2).
    expectNear(vehicleVelocityVector(Transform{}, v), {-2, 0, -10});
    Transform turned;
    turned.heading = pi / 2;
    expectNear(vehicleVelocityVector(turned, v), {10, 0, -2}, 1e-4f);

    // A part at (1, 0, 0) turned a quarter about y: a world point one metre
    // along the part's own x lies at body (1, 0, -1).
    PartPose part;
    part.position = {1, 0, 0};
    part.orientation = {0, std::sin(pi / 4), 0, std::cos(pi / 4)};
    expectNear(toBodyFrame(part, Mat4(1), {1, 0, -1}), {1, 0, 0}, 1e-5f);
    // A zeroed orientation gives zero, not NaN.
    PartPose empty;
    empty.orientation = {0, 0, 0, 0};
    Vec3 r = toBodyFrame(empty, Mat4(1), {3, 4, 5});
    EXPECT_FALSE(std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.z));
}
