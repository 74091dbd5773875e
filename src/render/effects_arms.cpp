// The player's own forearms, hands and weapon in a first-person view on foot,
// placed in camera space so they move with the view.
#include <cmath>

#include "core/game.h"
#include "render/effects.h"
#include "render/render_passes.h"

namespace dv {

namespace {

// Adds the player's first-person forearms, hands and weapon as instances in camera space.
// armsShown rules out vehicles, aircraft, airborne, busy and swimming states. cameraMatrix carries
// camera-space offsets into the world. addFirstPersonArms places a sleeve and a hand for each
// side, mirrored by K, and adds a weapon body and barrel only while aiming with a weapon slot.
constexpr Vec3 uniformSleeve{0.29f, 0.33f, 0.16f};
constexpr Vec3 ownSleeve{0.155f, 0.089f, 0.255f};
constexpr Vec3 skin{0.5f, 0.28f, 0.16f};
constexpr Vec3 weaponBody{0.05f, 0.065f, 0.071f};
constexpr Vec3 weaponBarrel{0.076f, 0.085f, 0.09f};
constexpr int sleeveMaterial = 8;
constexpr int handMaterial = 9;
constexpr int weaponMaterial = 4;

bool armsShown(const Game& game, const CameraView& camera) {
    if (!camera.firstPerson || game.isPlayerInVehicle() || game.pilotedAircraft != -1 ||
        game.airborneMode != AirborneMode::Grounded || game.isPlayerBusy())
        return false;
    const Character* c = game.entities.character(game.entities.playerCharacterId);
    return c && !c->swimming;
}

// Columns right, up, back and the eye: camera space to the world.
Mat4 cameraMatrix(const CameraView& camera) {
    // Up is rebuilt from right and forward so the axes stay orthogonal even if camera.up is not;
    // with -forward as the third column, camera-space -z points along the view.
    Vec3 forward = normalize(camera.target - camera.eye);
    Vec3 right = normalize(cross(forward, camera.up));
    Vec3 up = cross(right, forward);
    Mat4 m(1.0f);
    m.setColumn(0, Vec4(right, 0.0f));
    m.setColumn(1, Vec4(up, 0.0f));
    m.setColumn(2, Vec4(-forward, 0.0f));
    m.setColumn(3, Vec4(camera.eye, 1.0f));
    return m;
}

}

void addFirstPersonArms(InstanceList& list, const Game& game, const CameraView& camera) {
    if (!armsShown(game, camera)) return;
    const Character& c = *game.entities.character(game.entities.playerCharacterId);
    Mat4 m = cameraMatrix(camera);
    // Slot 0 counts as unarmed: aiming bare-handed keeps the relaxed arm pose and shows no weapon.
    bool aiming = game.weapons.slot > 0 && game.aiming;
    // Because bob is multiplied by K, one arm rises as the other falls.
    float bob = std::sin(c.walkPhase) * c.walkAmount * 0.018f;
    Vec3 sleeve = game.sequence.uniformOn ? uniformSleeve : ownSleeve;
    for (float K : {-1.0f, 1.0f}) {
        // Only the right arm (K = 1) punches; at punchPhase 0.5 it reaches 0.28 m further forward.
        float swing = (K > 0.0f && c.punchPhase > 0.0f) ? 0.28f * std::sin(pi * c.punchPhase) : 0.0f;
        float y = bob * K - (aiming ? 0.163f : 0.291f);
        // Aiming brings the hands in to 7.5 cm either side of the centre, against 23.2 cm when
        // relaxed.
        float x = K * (aiming ? 0.075f : 0.232f);
        float z = -(aiming ? 0.64f : 0.44f) - swing;
        // The sleeve sits 28 % further out than the hand, 6.5 cm lower and 17.5 cm nearer the eye.
        list.push_back(makeInstance({1.28f * x, y - 0.065f, z + 0.085f}, {0.12f, 0.14f, 0.29f}, sleeve,
                                    sleeveMaterial, m));
        list.push_back(makeInstance({x, y, z - 0.09f}, {0.092f, 0.09f, 0.12f}, skin, handMaterial, m));
    }
    if (!aiming) return;
    // The barrel length depends on the slot (1, 2, or any higher). It is centred half its length
    // beyond -0.79 m, so longer barrels reach further forward from the same depth.
    float barrel = game.weapons.slot == 1 ? 0.27f : (game.weapons.slot == 2 ? 0.46f : 0.63f);
    list.push_back(makeInstance({0.0f, -0.113f, -0.76f}, {0.074f, 0.088f, 0.22f}, weaponBody, weaponMaterial, m));
    list.push_back(makeInstance({0.0f, -0.108f, -0.79f - barrel / 2.0f}, {0.052f, 0.05f, barrel}, weaponBarrel,
                                weaponMaterial, m));
}

}
