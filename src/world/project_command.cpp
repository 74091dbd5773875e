/*
 * Puts the player character at a requested point, and validates a scene project by loading it into
 * a new game and placing the player at its spawn. placePlayer refuses while the player is in a
 * vehicle or ragdolled, for values out of range, where the standing capsule would hit a collider,
 * or next to the starting car. Only on success does it reset the ground, climbing and roof-riding
 * state and move the player.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "core/collision.h"
#include "core/game.h"
#include "core/ground.h"
#include "world/scene_project.h"

namespace dv {

namespace {

constexpr float degreesToRadians = 0.017453292f;
constexpr float playerRadius = 0.29f;   // Metres
constexpr float playerHeight = 1.7f;    // Metres
constexpr Vec3 defaultProjectSpawn{2.0f, 0.0f, -11.0f};

bool inRange(float v, float lo, float hi) { return v >= lo && v <= hi; }

}

bool placePlayer(Game& game, float x, float y, float z, float yawDegrees) {
    if (game.isPlayerInVehicle() || game.playerRagdoll) return false;
    if (!inRange(x, -worldEdge, worldEdge) || !inRange(z, -worldEdge, worldEdge) ||
        !inRange(y, -40, 320) || !inRange(yawDegrees, -360, 360))
        return false;
    // The feet never go below the ground height there, so a y under the terrain is lifted onto it.
    float feetY = std::max(groundHeight({x, y, z}), y);
    if (game.world.overlapsCapsule({x, feetY, z}, playerRadius, playerHeight, true)) return false;
    if (const Transform* car = game.entities.transform(game.entities.playerVehicleId)) {
        float dx = car->position.x - x, dz = car->position.z - z;
        // A point within 2 m of the car's height and 2.6 m of it horizontally is refused, so the
        // player never starts on the car.
        if (std::fabs(car->position.y - feetY) < 2 && dx * dx + dz * dz < 2.6f * 2.6f) return false;
    }
    Transform* player = game.entities.transform(game.entities.playerCharacterId);
    if (!player) return false;
    game.ground = GroundSupport{};
    game.climb.climbing = 0;
    game.roofRide.ridingRoof = 0;
    float heading = yawDegrees * degreesToRadians;
    *player = Transform{{x, feetY, z}, {x, feetY, z}, heading, heading};
    return true;
}

int validateProjectCommand(const std::filesystem::path& path, std::ostream& out) {
    SceneProject project = loadSceneProject(path);
    auto game = std::make_unique<Game>();
    installSceneProject(game->world, project);
    // Without a spawn record, the default point at yaw 0 is used.
    Vec3 spawn = project.hasSpawn ? Vec3{project.spawnX, project.spawnY, project.spawnZ} : defaultProjectSpawn;
    float yaw = project.hasSpawn ? project.spawnYaw : 0.0f;
    if (!placePlayer(*game, spawn.x, spawn.y, spawn.z, yaw))
        throw std::runtime_error("project spawn overlaps a collider or the starting car");
    out << "Valid project: " << project.objects.size() << " objects\n";
    return 0;
}

}
