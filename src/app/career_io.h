#pragma once
// career.txt beside settings.txt: read once at start, written back on
// autosave and at the end through an atomic replace. A player's file that the
// game could not read whole is never lost to a save: one it could not read at
// all stays as it is, one it read in part keeps a copy beside it.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/files.h"

namespace dv {

struct Career;

// A career file is a handful of short lines; anything larger is not ours.
constexpr size_t maxCareerBytes = 64 * 1024;

// What the run knows of the player's career file.
struct CareerFile {
    std::filesystem::path path;
    // The file exists but could not be read whole: no save replaces it until
    // the player starts a new career, and then it is first moved to the copy.
    bool keepAsIs = false;
    bool newCareerChosen = false;
    // The file was read only in part: its text goes to the copy before the
    // first save replaces it.
    bool copyBeforeSave = false;
    std::string text;
    std::string problem; // What was wrong with the file, for messages
    bool lastSaveMissed = false; // Said once, until a save succeeds again
};

enum class CareerLoad { none, read, readInPart, unreadable };

enum class CareerSave { saved, off, keptAsIs, failed };

struct CareerSaveResult {
    CareerSave outcome = CareerSave::off;
    std::string reason;
};

// The settings file's folder + "career.txt"; empty for an empty settings path.
std::filesystem::path careerPath(const std::filesystem::path& settingsFile);

// The one copy kept beside the career file: "career.txt.bak"; empty for an
// empty path.
std::filesystem::path careerCopyPath(const std::filesystem::path& careerFile);

// Reads the file (readFileText, at most maxCareerBytes) and takes it.
CareerLoad loadCareerFile(Career& career, CareerFile& file);

// Takes what reading the file gave: a missing file is no career (the career
// is left as it is); a failure marks the file to be kept as it is; a text is
// parsed into the career, and one that did not read whole marks the copy.
CareerLoad takeCareerFile(Career& career, CareerFile& file, const FileText& read);

// Writes the career when the path is not empty and career mode is on,
// creating the folder and keeping the copy or moving the unreadable file
// aside first where the file asks for it; clears the changed flag on success.
// A failure keeps the flag, so the next autosave tries again.
CareerSaveResult saveCareerFile(Career& career, CareerFile& file);

// True for a save that failed or was held back when the one before it did
// not miss: that one is said, the next ones not, until a save succeeds again
// (the autosave retries every 1.5 s).
bool firstMissedSave(CareerFile& file, const CareerSaveResult& result);

// Runs the play; when it throws, calls finalSave once on the way out before
// the error goes on. A failing final save never hides the original error.
void runSavingOnError(const std::function<void()>& play, const std::function<void()>& finalSave);

}
