/*
 * Tests the procedural vehicle mesh builder by emitting a vehicle's instances into a list and
 * inspecting them. Each instance's tint w channel carries a material number, and its model matrix
 * columns carry scale and translation. The helpers build a value-initialised Vehicle of a given
 * type and run emitProceduralVehicle with identity matrices, so every instance is in body
 * coordinates. Cases cover the dump-truck load, tyre counts for flat and detached wheels, door
 * swing, exhaust pipe placement, and drawVehiclePart on a detached part.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/math_expect.h"
#include "vehicles/body_pose.h"
#include "vehicles/vehicle_model.h"

using namespace dv;

namespace {

// Value-initialised, so every field other than type keeps its default initialiser or zero: no
// cargo, damage or detached parts unless a test sets them.
Vehicle ofType(int type) {
    Vehicle v{};
    v.type = type;
    return v;
}

// Identity for both matrices keeps instances in body space. doors holds the two door-open amounts
// (0 shut, 1 open in the door test), and the last flag is always false here.
InstanceList truck(const Vehicle& v, bool detail = true, std::array<float, 2> doors = {}) {
    InstanceList list;
    Mat4 m(1.0f);
    emitProceduralVehicle(list, v, m, m, doors, detail, false);
    return list;
}

int countIf(const InstanceList& list, const std::function<bool(const Instance&)>& rule) {
    return int(std::count_if(list.begin(), list.end(), rule));
}

// Column-major layout: elements 12..14 are the translation and column c's xyz sit at 4c..4c+2, so
// a column's length is the instance's scale along that axis.
Vec3 centre(const Instance& i) { return {i.model[12], i.model[13], i.model[14]}; }
Vec3 column(const Instance& i, int c) { return {i.model[4 * c], i.model[4 * c + 1], i.model[4 * c + 2]}; }
bool material(const Instance& i, int m) { return i.tint.w == float(m); }

}

TEST(TruckModel, TheDumpTrucksLoadShowsAbove30kgUpToItsFullHeight) {
    auto load = [](const InstanceList& list) {
        return std::find_if(list.begin(), list.end(), [](const Instance& i) { return material(i, 15); });
    };
    // 30 kg is not above the threshold in the test name, so no material-15 instance is expected.
    // Twice the capacity checks that the load stops at its full 0.76 along the instance's y axis,
    // on mesh slot 8.
    Vehicle dump = ofType(14);
    dump.cargoKg = 30.0f;
    InstanceList light = truck(dump);
    EXPECT_EQ(load(light), light.end());
    dump.cargoKg = vehicleType(14).cargoCapacity * 2.0f;
    InstanceList full = truck(dump);
    ASSERT_NE(load(full), full.end());
    EXPECT_NEAR(length(column(*load(full), 1)), 0.76f, 1e-5f);
    EXPECT_EQ(load(full)->meshSlot, 8);
    // A burnt-out truck shows no load, glass or lamps.
    dump.destroyed = 1;
    InstanceList burnt = truck(dump);
    // Streaming m into the failure message names which of materials 15, 5 and 6 still appeared.
    for (int m : {15, 5, 6}) EXPECT_EQ(countIf(burnt, [m](const Instance& i) { return material(i, m); }), 0) << m;
    // The box truck carries its cargo box, never a loose load.
    Vehicle box = ofType(13);
    box.cargoKg = 500.0f;
    EXPECT_EQ(countIf(truck(box), [](const Instance& i) { return material(i, 15); }), 0);
}

TEST(TruckModel, WheelsFlatOrDetached) {
    // Tyres are material-7 instances on mesh slot 4, copied in emission order; the flat-tyre
    // checks index into that order.
    auto tyres = [](const InstanceList& list) {
        InstanceList out;
        std::copy_if(list.begin(), list.end(), std::back_inserter(out),
                     [](const Instance& i) { return material(i, 7) && i.meshSlot == 4; });
        return out;
    };
    Vehicle v = ofType(13);
    float diameter = vehiclePartPose(v, WheelFrontLeft).size.y;
    // Without detail one tyre a wheel; with detail the rear axle has twins.
    EXPECT_EQ(tyres(truck(v, false)).size(), 4u);
    EXPECT_EQ(tyres(truck(v, true)).size(), 6u);
    v.flatTyres = 1;
    InstanceList flat = tyres(truck(v, false));
    // Bit 0 of flatTyres squashes the first tyre emitted to 0.77 of the diameter from the wheel's
    // part pose, while the second keeps the full diameter.
    EXPECT_NEAR(length(column(flat[0], 1)), 0.77f * diameter, 1e-5f);
    EXPECT_NEAR(length(column(flat[1], 1)), diameter, 1e-5f);
    v.detachedParts = WheelRearRight;
    InstanceList list = truck(v, false);
    EXPECT_EQ(tyres(list).size(), 3u);
    // With the rear-right wheel detached, exactly one slot-4, material-4 instance in this grey
    // must be present; only the x and y tint channels are compared.
    const Vec3 grey{0.14f, 0.17f, 0.19f};
    EXPECT_EQ(countIf(list,
                      [&](const Instance& i) {
                          return i.meshSlot == 4 && material(i, 4) && i.tint.x == grey.x && i.tint.y == grey.y;
                      }),
              1);
}

TEST(TruckModel, DoorsSwingOutwardAboutTheirFrontEdge) {
    Vehicle v = ofType(13);
    // Finds the door on the requested side by matching its x and z scales to the door part's size
    // and its centre's x sign. Returns that centre, or zero after recording a failure.
    auto panel = [&](std::array<float, 2> doors, float side) {
        PartPose door = vehiclePartPose(v, side < 0 ? DoorLeft : DoorRight);
        InstanceList list = truck(v, false, doors);
        auto it = std::find_if(list.begin(), list.end(), [&](const Instance& i) {
            return std::abs(length(column(i, 2)) - door.size.z) < 1e-5f &&
                   std::abs(length(column(i, 0)) - door.size.x) < 1e-5f && centre(i).x * side > 0.0f;
        });
        EXPECT_NE(it, list.end());
        return it == list.end() ? Vec3{} : centre(*it);
    };
    for (float s : {-1.0f, 1.0f}) {
        Vec3 shut = panel({0.0f, 0.0f}, s);
        Vec3 open = panel({1.0f, 1.0f}, s);
        // The panel's middle swings out to its side and forward toward the hinge.
        EXPECT_GT(s * (open.x - shut.x), 0.3f) << s;
        EXPECT_LT(open.z, shut.z) << s;
    }
    // A door torn off is not drawn at all.
    v.doorLost = 1;
    v.lostDoorSide = -1.0f;
    // Only the instance count is compared, against an undamaged box truck with detail off.
    EXPECT_LT(truck(v, false).size(), truck(ofType(13), false).size());
}

TEST(VehicleModel, ExhaustPipesPointBackOrUp) {
    for (bool vertical : {false, true}) {
        InstanceList list;
        Vec3 point{0.5f, 1.0f, 2.0f};
        // Radius 0.1 at (0.5, 1, 2). The first instance is the pipe and the second its opening.
        emitExhaustPipe(list, Mat4(1.0f), point, 0.1f, vertical);
        ASSERT_EQ(list.size(), 2u);
        Vec3 pipe = centre(list[0]) - point, opening = centre(list[1]) - point;
        // The pipe reaches 1.555 r forward (or down) of the point, the dark
        // opening just beyond it.
        if (vertical) {
            // For r = 0.1 the pipe centre lies 0.073 below the point and the opening 0.0085 above
            // it. Horizontally the same offsets lie along z instead.
            expectNear(pipe, {0.0f, -0.073f, 0.0f});
            expectNear(opening, {0.0f, 0.0085f, 0.0f});
        } else {
            expectNear(pipe, {0.0f, 0.0f, -0.073f});
            expectNear(opening, {0.0f, 0.0f, 0.0085f});
        }
        // The pipe's x scale is 1.65 r = 0.165 in both orientations.
        EXPECT_NEAR(length(column(list[0], 0)), 0.165f, 1e-6f);
    }
}

TEST(VehicleModel, DetachedPartsAreNotDrawnButStillHaveAPose) {
    Vehicle v = ofType(2);
    InstanceList list;
    // The last argument becomes the instance's mesh slot, as the check on meshSlot shows.
    drawVehiclePart(list, Mat4(1.0f), v, Bonnet, {1, 0, 0}, 3, 2);
    ASSERT_EQ(list.size(), 1u);
    PartPose bonnet = vehiclePartPose(v, Bonnet);
    expectNear(centre(list[0]), bonnet.position);
    EXPECT_EQ(list[0].meshSlot, 2);
    // With the bonnet bit set, the second call adds nothing, yet the pose query returns the same
    // position as before.
    v.detachedParts = Bonnet;
    drawVehiclePart(list, Mat4(1.0f), v, Bonnet, {1, 0, 0}, 3, 2);
    EXPECT_EQ(list.size(), 1u);
    expectNear(vehiclePartPose(v, Bonnet).position, bonnet.position);
}
