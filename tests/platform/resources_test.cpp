/*
 * Checks that an unknown builtin resource name yields an empty result.
 */
#include <gtest/gtest.h>

#include "platform/resources.h"

TEST(BuiltinResources, UnknownNameIsEmpty) {
    EXPECT_TRUE(dv::builtinResource("no such resource").empty());
}
