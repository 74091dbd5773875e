#include "support/shared_game.h"
#include <gtest/gtest.h>

#include <vector>

#include "core/ground.h"
#include "props/prop_contacts.h"
#include "props/prop_support.h"
#include "world/scene_project.h"

namespace dv {
namespace {

using dvtest::clearProps;
using dvtest::openStreet;
using dvtest::placeProp;

class PropContacts : public dvtest::SharedGameTest<PropContacts> {
protected:
    void SetUp() override { clearProps(*game); }
    static void TearDownTestSuite() {
        clearProps(*game);
        dvtest::SharedGameTest<PropContacts>::TearDownTestSuite();
    }

    static std::vector<PropContact> contactsOf(int e, std::span<const VehicleProxy> proxies = {},
                                               const ProxyBodies* bodies = nullptr) {
        static ProxyBodies still{};
        if (!bodies) {
            for (size_t k = 0; k < proxies.size(); ++k) still[k] = ProxyBody{proxies[k].velocity};
            bodies = &still;
        }
        std::vector<PropContact> out;
        generatePropContacts(*game, e, {proxies, bodies}, out);
        return out;
    }

    // A point beside the open street's spot, 10 cm up and 5 cm along z, so that
    // the corners of a crate placed there fall inside a crate on the spot.
    static Vec3 beside(float dx) {
        return {openStreet.x + dx, groundHeight(openStreet) + 0.52f, openStreet.z + 0.05f};
    }

    static int countWith(const std::vector<PropContact>& list, int otherProp, int proxy) {
        int n = 0;
        for (const PropContact& c : list) n += (c.otherProp == otherProp && c.proxy == proxy) ? 1 : 0;
        return n;
    }
};

TEST_F(PropContacts, ACubeOneCentimetreIntoFlatGroundTouchesAtItsFourLowCorners) {
    const float ground = groundHeight(openStreet);
    Prop& crate = placeProp(*game, PropCrate, {openStreet.x, ground + 0.42f - 0.01f, openStreet.z});
    crate.position.y = ground + 0.42f - 0.01f;
    std::vector<PropContact> list = contactsOf(0);
    ASSERT_EQ(list.size(), 4u);
    for (const PropContact& c : list) {
        EXPECT_EQ(c.prop, 0);
        EXPECT_EQ(c.otherProp, -1);
        EXPECT_EQ(c.proxy, -1);
        EXPECT_EQ(c.normal, (Vec3{0, 1, 0}));
        EXPECT_NEAR(c.depth, 0.01f, 1e-5f);
        EXPECT_EQ(c.normalImpulse, 0.0f);
    }
}

TEST_F(PropContacts, TwoPropsMeetOnceFromTheAwakeSide) {
    struct Case {
        const char* name;
        bool firstAsleep, secondAsleep;
        int fromFirst, fromSecond; // props that meet the other from that side: 1 yes, 0 no
    };
    const Case cases[] = {
        {"both awake: from the lower index only", false, false, 1, 0},
        {"lower asleep: from the awake one", true, false, 0, 1},
        {"higher asleep: from the awake one", false, true, 1, 0},
    };
    for (const Case& c : cases) {
        clearProps(*game);
        // Two crates overlapping by 10 cm side by side.
        placeProp(*game, PropCrate, openStreet, 0, c.firstAsleep);
        placeProp(*game, PropCrate, beside(0.74f), 0, c.secondAsleep);
        int a = c.firstAsleep ? 0 : countWith(contactsOf(0), 1, -1);
        int b = c.secondAsleep ? 0 : countWith(contactsOf(1), 0, -1);
        EXPECT_EQ(a > 0, c.fromFirst == 1) << c.name;
        EXPECT_EQ(b > 0, c.fromSecond == 1) << c.name;
    }
}

TEST_F(PropContacts, AMovingPropWakesTheSleeperItTouches) {
    struct Case {
        float speed;
        bool wakes;
    };
    for (Case c : {Case{0.4f, false}, Case{0.6f, true}}) {
        clearProps(*game);
        Prop& mover = placeProp(*game, PropCrate, openStreet);
        Prop& sleeper = placeProp(*game, PropCrate, beside(0.8f), 0, true);
        mover.velocity = {c.speed, 0, 0};
        std::vector<PropContact> list = contactsOf(0);
        EXPECT_GT(countWith(list, 1, -1), 0) << c.speed;
        EXPECT_EQ(sleeper.asleep == 0, c.wakes) << c.speed;
    }
}

TEST_F(PropContacts, AWorldBoxCountsOnlyWithinThePropsHeightBand) {
    Prop& drum = placeProp(*game, PropDrum, openStreet);
    const Vec3 x = drum.position;
    const float r = length(propKind(PropDrum).halfExtents);
    struct Case {
        const char* name;
        ColliderBox box;
        bool touches;
    };
    const Case cases[] = {
        {"above", {{x.x - 1, x.y + r + 0.01f, x.z - 1}, {x.x + 1, x.y + r + 2, x.z + 1}}, false},
        {"below", {{x.x - 1, x.y - r - 2, x.z - 1}, {x.x + 1, x.y - r - 0.01f, x.z + 1}}, false},
        {"a post through the drum's side", {{x.x + 0.2f, -1, x.z - 0.1f}, {x.x + 0.4f, 3, x.z + 0.1f}}, true},
    };
    for (const Case& c : cases) {
        std::vector<PropContact> list;
        addPropBoxContacts(*game, 0, c.box, list);
        EXPECT_EQ(!list.empty(), c.touches) << c.name;
        // The post's edges lie inside the drum: it is pushed away from them, toward -x.
        for (const PropContact& contact : list) EXPECT_LT(contact.normal.x, 0) << c.name;
    }
}

TEST_F(PropContacts, AProjectObjectOverFourCellsIsMetOnce) {
    // A crate at a street crossing on the grid corner (0, 0), reaching into a
    // 2 m box centred on the corner, so the box is listed in four cells.
    Prop& crate = placeProp(*game, PropCrate, {0.8f, 0, 0.8f});
    const size_t without = contactsOf(0).size();
    SceneProject project;
    SceneObject o;
    o.name = "corner";
    o.y = 0.5f;
    o.sx = o.sz = 2;
    o.sy = 1;
    o.solid = 1;
    project.objects.push_back(o);
    installSceneProject(game->world, project);
    ASSERT_EQ(game->world.projectObjects.size(), 1u);
    std::vector<PropContact> once;
    addPropBoxContacts(*game, 0, game->world.projectObjects[0].box, once);
    ASSERT_FALSE(once.empty());
    const size_t with = contactsOf(0).size();
    game->world.projectObjects.clear();
    game->world.projectObjectCells.clear();
    EXPECT_EQ(with, without + once.size());
    EXPECT_EQ(crate.active, 1);
}

TEST_F(PropContacts, AVehicleNeverPushesAPropCornerDown) {
    // A cone under the front of a car that comes down on it fast.
    Prop& cone = placeProp(*game, PropCone, openStreet);
    VehicleProxy car = dvtest::carProxy(openStreet + Vec3{0, 0.05f, 1.8f}, 0, 0);
    car.velocity = {0, -6, 0};
    std::vector<VehicleProxy> proxies{car};
    std::vector<PropContact> list = contactsOf(0, proxies);
    ASSERT_GT(countWith(list, -1, 0), 0);
    for (const PropContact& c : list)
        if (c.proxy == 0) {
            EXPECT_GE(c.normal.y, 0.0f);
            EXPECT_GE(c.depth, 0.0f);
        }
    // A car too far away or too high above is not tested at all.
    proxies[0].position = openStreet + Vec3{0, 0, length(propKind(PropCone).halfExtents) + 2.61f};
    EXPECT_EQ(countWith(contactsOf(0, proxies), -1, 0), 0);
    EXPECT_EQ(cone.active, 1);
}

}
}
