#pragma once
// Scene projects: small hand-written text files (.dkscene) that add coloured
// boxes to the world and set the run's starting time of day, rain and player
// start. Every failure to load or validate one throws std::runtime_error with
// the message the player sees.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "core/world_grid.h"

namespace dv {

constexpr size_t sceneProjectMaxBytes = 524288; // 512 KiB
constexpr size_t sceneProjectMaxObjects = 1024;
// A project's start point and objects must lie on the map; placing the player
// there later asks more (inside the world edge).
constexpr float projectCoordinateLimit = 2231.0f; // Metres on x and z

struct SceneObject {
    std::string name;
    float x = 0, y = 0, z = 0;    // Box centre, metres
    float sx = 0, sy = 0, sz = 0; // Full size, metres
    float r = 0, g = 0, b = 0;
    float yaw = 0; // Degrees
    int32_t material = 0;
    uint8_t solid = 0;
    uint8_t visible = 0;
};

struct SceneProject {
    float light = 0; // Time of day as a fraction of a day
    float rain = 0;
    float spawnX = 0, spawnY = 0, spawnZ = 0;
    float spawnYaw = 0; // Degrees
    uint8_t hasSpawn = 0;
    std::vector<SceneObject> objects;
};

// Parses and validates a project file (also used for the text of one).
SceneProject loadSceneProject(const std::filesystem::path& path);
SceneProject parseSceneProject(const std::string& text);
void validateSceneProject(const SceneProject& project);
// Validates, then replaces the world's project objects and their cell lists.
void installSceneProject(StaticWorld& world, const SceneProject& project);

struct Game;

// Puts the player on foot at (x, y, z) facing yaw degrees, lifted onto the
// ground there. False, with the player left where it was, while the player
// sits in a vehicle or is a ragdoll, outside the map, inside a collider or
// next to the player's car.
bool placePlayer(Game& game, float x, float y, float z, float yawDegrees);

// The stand-alone check of a project file: load it, build a separate game,
// install the project and place the player at its start point. Prints
// "Valid project: N objects" on success and returns 0; failures throw.
int validateProjectCommand(const std::filesystem::path& path, std::ostream& out);

}
