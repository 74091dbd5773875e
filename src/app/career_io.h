#pragma once
// career.txt beside settings.txt: read once at start, written back on
// autosave and at the end through an atomic replace.
#include <filesystem>
#include <functional>

namespace dv {

struct Career;

// A career file is a handful of short lines; anything larger is not ours.
constexpr size_t maxCareerBytes = 64 * 1024;

// The settings file's folder + "career.txt"; empty for an empty settings path.
std::filesystem::path careerPath(const std::filesystem::path& settingsFile);

// Parses the file into the career when it is a regular file of at most
// maxCareerBytes; anything else counts as no career file and leaves the
// career as it is. False when nothing was read.
bool loadCareerFile(Career& career, const std::filesystem::path& path);

// Writes the career when the path is not empty and career mode is on,
// creating the folder; clears the changed flag on success. A failure keeps the
// flag, so the next autosave tries again. True when the file was replaced.
bool saveCareerFile(Career& career, const std::filesystem::path& path);

// Runs the play; when it throws, calls finalSave once on the way out before
// the error goes on. A failing final save never hides the original error.
void runSavingOnError(const std::function<void()>& play, const std::function<void()>& finalSave);

}
