/*
 * Locates, reads and writes the career file and decides what becomes of a file that was read
 * badly. Loading records on the CareerFile whether the file must stay untouched or be copied
 * before saving; saving honours those flags in order and clears each only after its step succeeds,
 * so a failed save repeats it next time. firstMissedSave and runSavingOnError wrap saving for
 * reporting and for fatal errors.
 */
#include "app/career_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <system_error>

#include "gameplay/career.h"

namespace dv {

namespace {

std::string gapsText(const CareerTextGaps& gaps) {
    std::string text;
    // Parts are joined with commas: 2 unread lines and a cut-off last line give "2 line(s) not
    // read, last line cut off".
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    if (gaps.unreadLines > 0) add(std::to_string(gaps.unreadLines) + " line(s) not read");
    if (gaps.missingKeys > 0) add(std::to_string(gaps.missingKeys) + " key(s) missing");
    if (gaps.cutOff) add("last line cut off");
    return text;
}

CareerSaveResult saveFailed(const std::string& reason) { return {CareerSave::failed, reason}; }

// A file the game cannot read is moved, not copied: a rename keeps whatever
// stands there (a pipe, a link, a folder, a file too large) exactly as it was.
// One that has gone since the start leaves nothing to keep.
bool moveAside(const CareerFile& file, std::string& reason) {
    std::filesystem::path copy = careerCopyPath(file.path);
    // errno is only looked at when the rename failed, so a file that is already gone counts as
    // moved.
    if (std::rename(file.path.c_str(), copy.c_str()) == 0 || errno == ENOENT) return true;
    reason = "could not move it to " + copy.string() + ": " + std::strerror(errno);
    return false;
}

}

std::filesystem::path careerPath(const std::filesystem::path& settingsFile) {
    if (settingsFile.empty()) return {};
    return settingsFile.parent_path() / "career.txt";
}

std::filesystem::path careerCopyPath(const std::filesystem::path& careerFile) {
    if (careerFile.empty()) return {};
    std::filesystem::path copy = careerFile;
    copy += ".bak";
    return copy;
}

CareerLoad loadCareerFile(Career& career, CareerFile& file) {
    if (file.path.empty()) return CareerLoad::none;
    return takeCareerFile(career, file, readFileText(file.path, maxCareerBytes));
}

CareerLoad takeCareerFile(Career& career, CareerFile& file, const FileText& read) {
    // A missing file means there is no career yet; any other read failure marks the file to be
    // left as it is.
    if (read.failure == ReadFailure::missing) return CareerLoad::none;
    if (!read.ok()) {
        file.keepAsIs = true;
        file.problem = read.reason;
        return CareerLoad::unreadable;
    }
    CareerTextGaps gaps;
    parseCareer(career, read.text, &gaps);
    if (!gaps.any()) return CareerLoad::read;
    // The text as read is kept, so the first save can store it in the copy before the file is
    // overwritten.
    file.copyBeforeSave = true;
    file.text = read.text;
    file.problem = gapsText(gaps);
    return CareerLoad::readInPart;
}

CareerSaveResult saveCareerFile(Career& career, CareerFile& file) {
    if (file.path.empty() || !career.enabled) return {};
    // An unreadable file blocks saving until a new career is chosen; then it is moved aside before
    // the new one is written.
    if (file.keepAsIs && !file.newCareerChosen) return {CareerSave::keptAsIs, file.problem};
    std::error_code ignored;
    std::filesystem::create_directories(file.path.parent_path(), ignored);
    std::string reason;
    if (file.keepAsIs) {
        if (!moveAside(file, reason)) return saveFailed(reason);
        file.keepAsIs = false;
    }
    if (file.copyBeforeSave) {
        std::filesystem::path copy = careerCopyPath(file.path);
        if (!replaceFileAtomically(copy, file.text))
            return saveFailed("could not keep a copy in " + copy.string() + ": " + std::strerror(errno));
        file.copyBeforeSave = false;
    }
    if (!replaceFileAtomically(file.path, serializeCareer(career))) return saveFailed(std::strerror(errno));
    // The career counts as clean only after the main file was replaced; a failure in any step
    // above leaves it dirty.
    career.dirty = 0;
    return {CareerSave::saved, {}};
}

bool firstMissedSave(CareerFile& file, const CareerSaveResult& result) {
    if (result.outcome == CareerSave::saved) file.lastSaveMissed = false;
    if (result.outcome != CareerSave::failed && result.outcome != CareerSave::keptAsIs) return false;
    // Only the first miss of a run of misses returns true; a successful save starts a new run.
    bool first = !file.lastSaveMissed;
    file.lastSaveMissed = true;
    return first;
}

void runSavingOnError(const std::function<void()>& play, const std::function<void()>& finalSave) {
    try {
        play();
    } catch (...) {
        // Errors from the final save are swallowed, so the exception from play is the one that
        // propagates.
        try {
            finalSave();
        } catch (...) {
        }
        throw;
    }
}

}
