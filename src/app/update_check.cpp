// The update check; see update_check.h.
#include "app/update_check.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

#include "platform/https_get.h"

#ifndef DV_UPDATE_HOST
// With no host configured the default is empty, and an empty host makes checkForUpdate and
// startUpdateCheck do nothing.
#define DV_UPDATE_HOST ""
#endif

namespace dv {

namespace {

constexpr std::string_view marker = "data-en=\"UPDATE ";
// The version is only parsed once 16 characters follow the marker. Otherwise "2.1" at the end of
// one piece could be read before the ".0 " that arrives in the next.
constexpr size_t markerTail = 16; // characters that must follow the marker
// Its third field, totalMs, also bounds how long waitForUpdateCheck waits.
constexpr HttpsLimits updateLimits{1400, 1400, 4200};

// A decimal part below 100; leading zeros are allowed, overlong runs are not
// read into an int.
bool readPart(std::string_view text, size_t& at, int32_t& value) {
    size_t start = at;
    value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        at += 1;
        // Stops as soon as a part reaches 100, so "123" fails after its third digit and a long run
        // of digits cannot overflow value.
        if (value >= 100) return false;
    }
    return at > start;
}

}

int32_t parseUpdateVersion(std::string_view text) {
    size_t at = 0;
    int32_t x = 0, y = 0, z = 0;
    // Example: "2.1.0 " gives 20100, and so does "2.1 "; "2.1" with no blank after it, or "2.x",
    // gives 0.
    if (!readPart(text, at, x) || at >= text.size() || text[at] != '.') return 0;
    at += 1;
    if (!readPart(text, at, y)) return 0;
    if (at < text.size() && text[at] == '.') {
        at += 1;
        if (!readPart(text, at, z)) return 0;
    }
    if (at >= text.size() || text[at] != ' ') return 0;
    return x * 10000 + y * 100 + z;
}

bool UpdatePageReader::add(std::string_view piece) {
    if (finished) return false;
    // The count passed to substr keeps body at most updatePageLimit bytes; once it is full,
    // further pieces add nothing.
    body.append(piece.substr(0, updatePageLimit - body.size()));
    size_t at = body.find(marker);
    // Searching the whole kept body, not just the new piece, finds a marker split across two
    // pieces.
    if (at != std::string::npos && body.size() - (at + marker.size()) >= markerTail) {
        found = parseUpdateVersion(std::string_view(body).substr(at + marker.size()));
        finished = true;
    } else if (body.size() >= updatePageLimit) {
        finished = true;
    }
    return !finished;
}

int32_t checkForUpdate(const std::string& host) {
    if (host.empty()) return 0;
    UpdatePageReader reader;
    // libcurl hands over pieces of its own size: cut them to the reader's.
    long status = httpsGet("https://" + host + "/pelimar/", "Pelimar update check", updateLimits,
                           [&](std::string_view data) {
                               while (!data.empty()) {
                                   // Once the reader is finished, the callback returns false to
                                   // httpsGet instead of feeding it more.
                                   if (!reader.add(data.substr(0, updatePagePiece))) return false;
                                   data.remove_prefix(std::min(data.size(), updatePagePiece));
                               }
                               return true;
                           });
    // Any status other than 200 gives 0, even when a version was found in the body.
    return status == 200 ? reader.version() : 0;
}

std::string_view configuredUpdateHost() { return DV_UPDATE_HOST; }

void startUpdateCheck(UpdateCheck& check, const std::string& host) {
    if (host.empty()) return;
    // Set before the thread starts, so a waitForUpdateCheck called right after already sees a
    // check in progress.
    check.running->store(true);
    // The thread holds its own shared_ptr copies, so the atomics stay alive after the UpdateCheck
    // is gone, since the thread is detached.
    std::thread([result = check.result, running = check.running, host] {
        try {
            result->store(checkForUpdate(host));
        } catch (const std::exception&) {
            // A failed check is silent: no newer version is known.
        }
        running->store(false);
    }).detach();
}

void waitForUpdateCheck(const UpdateCheck& check) {
    // Waits the transfer's total limit plus 200 ms, polling every 10 ms.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(updateLimits.totalMs + 200);
    while (check.running->load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}
