#pragma once
// Asks the maker's page once whether a newer version exists. The answer is a
// version code (X * 10000 + Y * 100 + Z), 0 on every failure; the title menu
// shows it when it is above this build's.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace dv {

// The page as it arrives: at most updatePageLimit bytes are kept, and after
// each piece the whole kept text is searched for the version marker, so a
// marker split across pieces is still found.
constexpr size_t updatePageLimit = 24576;
constexpr size_t updatePagePiece = 4096;

class UpdatePageReader {
public:
    // False once the answer is known or the limit is reached: read no more.
    bool add(std::string_view piece);
    // The version code found, 0 while none (or on a malformed version).
    int32_t version() const { return found; }
    bool done() const { return finished; }

private:
    std::string body;
    int32_t found = 0;
    bool finished = false;
};

// The version right after the marker: "X.Y" or "X.Y.Z" then a blank, each part
// below 100; 0 on any other text.
int32_t parseUpdateVersion(std::string_view text);

// The whole check against https://HOST/pelimar/ (an optional ":port" in host);
// 0 without a host, on any failure, or without a version on the page.
int32_t checkForUpdate(const std::string& host);

// The update host the build was configured with; empty turns the check off.
std::string_view configuredUpdateHost();

// The detached check thread and what it shares with the program.
struct UpdateCheck {
    std::shared_ptr<std::atomic<int32_t>> result = std::make_shared<std::atomic<int32_t>>(0);
    std::shared_ptr<std::atomic<bool>> running = std::make_shared<std::atomic<bool>>(false);
};
// Starts the check on its own detached thread; nothing starts without a host.
void startUpdateCheck(UpdateCheck& check, const std::string& host);
// At shutdown: waits at most the transfer's total limit for a running check,
// so that no TLS code runs while the process tears down.
void waitForUpdateCheck(const UpdateCheck& check);

}
