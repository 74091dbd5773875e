#include "app/career_io.h"

#include <exception>
#include <system_error>

#include "gameplay/career.h"
#include "platform/files.h"

namespace dv {

std::filesystem::path careerPath(const std::filesystem::path& settingsFile) {
    if (settingsFile.empty()) return {};
    return settingsFile.parent_path() / "career.txt";
}

bool loadCareerFile(Career& career, const std::filesystem::path& path) {
    if (path.empty()) return false;
    std::optional<std::string> text = readSmallFile(path, maxCareerBytes);
    if (!text) return false;
    parseCareer(career, *text);
    return true;
}

bool saveCareerFile(Career& career, const std::filesystem::path& path) {
    if (path.empty() || !career.enabled) return false;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    if (!replaceFileAtomically(path, serializeCareer(career))) return false;
    career.dirty = 0;
    return true;
}

void runSavingOnError(const std::function<void()>& play, const std::function<void()>& finalSave) {
    try {
        play();
    } catch (...) {
        try {
            finalSave();
        } catch (...) {
        }
        throw;
    }
}

}
