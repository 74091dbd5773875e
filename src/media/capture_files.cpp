// Where captures go and what they are called, and how pictures fit a size limit.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <sstream>

#include "media/media.h"
#include "platform/paths.h"

namespace dv {

namespace fs = std::filesystem;

namespace {

// The counter is atomic, so two threads naming captures at once still get different numbers.
std::atomic<int64_t> captureNameCounter{0};

}

fs::path captureFolder(const std::string& productFolder) {
    fs::path documents = documentsDir();
    if (!documents.empty()) return documents / productFolder / "Capturas";
    // With the error_code overload, a failed current_path yields an empty path, which leaves the
    // relative "Capturas".
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    return here / "Capturas";
}

fs::path captureFileName(const fs::path& folder, const std::string& extension) {
    fs::create_directories(folder);
    // One clock reading gives both the date and the milliseconds.
    const auto now = std::chrono::system_clock::now();
    const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d_%H-%M-%S", &local);
    std::ostringstream name;
    // This keeps the milliseconds within 0..999 even before the epoch: ms = -1 gives -1 % 1000 =
    // -1, then 999 % 1000 = 999.
    name << "Dorvik-" << date << '-' << ((ms % 1000 + 1000) % 1000) << '-' << captureNameCounter.fetch_add(1)
         << extension;
    return folder / name.str();
}

PictureSize fitInside(int width, int height, int boxWidth, int boxHeight) {
    double s = std::min({1.0, double(boxWidth) / double(width), double(boxHeight) / double(height)});
    // Each side is scaled, truncated, rounded down to even and raised to at least 2. With s = 1,
    // 1001 becomes 1000, and 1 becomes 0 and then 2, even when the box is smaller.
    auto side = [s](int v) { return std::max(int(s * double(v)) / 2 * 2, 2); };
    return {side(width), side(height)};
}

}
