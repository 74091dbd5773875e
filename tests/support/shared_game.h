#pragma once
#include <gtest/gtest.h>

#include "core/game.h"

namespace dvtest {

// Building the island is the slow part of a Game: one game serves a whole
// suite, and each suite puts back what its tests change.
template <typename Suite>
class SharedGameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { game = new dv::Game(); }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
    }
    static inline dv::Game* game = nullptr;
};

}
