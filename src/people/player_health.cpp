#include "core/game.h"
#include "people/people.h"

namespace dv {

namespace {

constexpr float normalMaxHealth = 150.0f;
constexpr float superdimensionMaxHealth = 450.0f;

}

float playerMaxHealth(const Game& game) {
    return game.powerUps.superdimension > 0 ? superdimensionMaxHealth : normalMaxHealth;
}

}
