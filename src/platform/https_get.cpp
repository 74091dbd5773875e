// HTTPS GET through libcurl; see https_get.h.
#include "platform/https_get.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>

namespace dv {

namespace {

using Clock = std::chrono::steady_clock;

struct Transfer {
    const std::function<bool(std::string_view)>* onData = nullptr;
    Clock::time_point lastBytes = Clock::now();
    long stallMs = 0;
    bool stopped = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    t->lastBytes = Clock::now();
    if (!(*t->onData)(std::string_view(data, n))) {
        t->stopped = true;
        return 0; // ends the transfer
    }
    return n;
}

// A server that connects but then sends nothing must not hold the check
// until the total limit.
int onProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    static_cast<void>(downloaded);
    if (Clock::now() < t->lastBytes) return 0;
    auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t->lastBytes).count();
    return quiet > t->stallMs ? 1 : 0;
}

struct CurlFree {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}

void initHttps() { curl_global_init(CURL_GLOBAL_DEFAULT); }

long httpsGet(const std::string& url, const char* userAgent, const HttpsLimits& limits,
              const std::function<bool(std::string_view)>& onData) {
    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl) return -1;
    Transfer t;
    t.onData = &onData;
    t.stallMs = limits.stallMs;
    // The quiet time is counted from the end of the connection limit, so a
    // slow connect is judged by that limit alone.
    t.lastBytes = Clock::now() + std::chrono::milliseconds(limits.connectMs);
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, userAgent);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits.totalMs);
    // Signals cannot time out name resolution on a thread of a program
    // that does not expect them.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    CURLcode result = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (result != CURLE_OK && !t.stopped) return -1;
    return status > 0 ? status : -1;
}

}
