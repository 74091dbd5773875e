/*
 * These tests check platform paths and process facts. They cover the absolute path of the running
 * test executable, and the local application-data folder taken from XDG_DATA_HOME, with a fallback
 * under HOME/.local/share. They also cover the documents folder read from user-dirs.dirs under
 * XDG_CONFIG_HOME, plus the process id and memory figures. The tests change HOME and the XDG
 * variables in the process environment before each call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/paths.h"
#include "platform/process.h"
#include "support/process.h"

namespace fs = std::filesystem;

TEST(Paths, ProgramPathIsThisExecutable) {
    fs::path p = dv::programPath();
    EXPECT_TRUE(p.is_absolute());
    // The executable is the platform test binary itself.
    EXPECT_EQ(p.filename(), "test_platform");
}

TEST(Paths, LocalAppDataFollowsXdgDataHome) {
    fs::path home = dvtest::freshTestDir("paths-home");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    EXPECT_EQ(dv::localAppDataDir(), home / "data" / "Dorvik Games" / "Pelimar");
    // A relative value is not a valid base folder and falls back to the default.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(dv::localAppDataDir(), home / ".local/share" / "Dorvik Games" / "Pelimar");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(dv::localAppDataDir(), home / ".local/share" / "Dorvik Games" / "Pelimar");
}

TEST(Paths, DocumentsFromTheUserDirsFile) {
    fs::path home = dvtest::freshTestDir("paths-documents");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "cfg").c_str(), 1);
    // With no user-dirs.dirs file, the documents folder defaults to HOME/Documents.
    EXPECT_EQ(dv::documentsDir(), home / "Documents");

    fs::create_directories(home / "cfg");
    // $HOME in the value expands to HOME, and only the XDG_DOCUMENTS_DIR entry is used. An
    // absolute value is taken as it stands, as the next write shows.
    dvtest::writeFile(home / "cfg" / "user-dirs.dirs",
                      "# written by xdg-user-dirs-update\n"
                      "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                      "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n");
    EXPECT_EQ(dv::documentsDir(), home / "Documentos");
    EXPECT_EQ(dv::capturesDir(), home / "Documentos" / "Pelimar" / "Capturas");

    dvtest::writeFile(home / "cfg" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
    EXPECT_EQ(dv::documentsDir(), fs::path("/srv/docs"));
}

TEST(Process, IdAndMemory) {
    EXPECT_GT(dv::processId(), 0);
    dv::ProcessMemory m = dv::processMemory();
    EXPECT_TRUE(m.valid);
    EXPECT_GT(m.residentBytes, 0u);
    // The peak resident size can never be below the current one.
    EXPECT_GE(m.peakResidentBytes, m.residentBytes);
    EXPECT_GT(m.dataBytes, 0u);
}
