/*
 * Tests resolveAssetsDir. An --assets path, relative to the current folder and with or without a
 * trailing slash, is accepted only when it holds shaders/scene.vert as a file. With no path, the
 * search tries beside the program, then the program folder's parent, then the current folder, and
 * falls back to beside the program.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/assets_dir.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

void makeAssets(const fs::path& dir) {
    fs::create_directories(dir / "shaders");
    dvtest::writeFile(dir / "shaders" / "scene.vert", "#version 450\n");
}

// Runs the body in another current folder and comes back.
struct InFolder {
    // Initialised before the constructor body runs, so the old folder is saved before the change;
    // the destructor restores it on every exit from the scope.
    fs::path previous = fs::current_path();
    explicit InFolder(const fs::path& dir) { fs::current_path(dir); }
    ~InFolder() { fs::current_path(previous); }
};

}

TEST(AssetsDir, GivenFolder) {
    fs::path root = dvtest::freshTestDir("assets-given");
    makeAssets(root / "mine");
    {
        InFolder in(root / "mine");
        EXPECT_EQ(dv::resolveAssetsDir("/nowhere/DorvikEngine", "."), root / "mine");
    }
    {
        InFolder in(root);
        EXPECT_EQ(dv::resolveAssetsDir("/nowhere/DorvikEngine", "mine/"), root / "mine");
    }

    // The marker must be a file, not a folder.
    fs::create_directories(root / "odd" / "shaders" / "scene.vert");
    try {
        dv::resolveAssetsDir("/nowhere/DorvikEngine", root / "odd");
        // Reached only when no exception was thrown.
        FAIL() << "accepted a folder without the marker file";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "assets/shaders/scene.vert missing in --assets directory: " + (root / "odd").string());
    }
}

TEST(AssetsDir, SearchOrder) {
    fs::path root = dvtest::freshTestDir("assets-search");
    fs::create_directories(root / "project" / "build");
    fs::create_directories(root / "elsewhere");
    fs::path program = root / "project" / "build" / "DorvikEngine";
    InFolder in(root / "elsewhere");

    // None anywhere: the folder beside the program, for the built-in copies.
    EXPECT_EQ(dv::resolveAssetsDir(program, ""), root / "project" / "build" / "assets");

    // Each makeAssets adds a candidate that ranks above those before it, so every expectation
    // checks one step of the order.
    makeAssets(root / "elsewhere" / "assets");
    EXPECT_EQ(dv::resolveAssetsDir(program, ""), root / "elsewhere" / "assets");

    // A build folder below the project finds the project's assets.
    makeAssets(root / "project" / "assets");
    EXPECT_EQ(dv::resolveAssetsDir(program, ""), root / "project" / "assets");

    makeAssets(root / "project" / "build" / "assets");
    EXPECT_EQ(dv::resolveAssetsDir(program, ""), root / "project" / "build" / "assets");
}
