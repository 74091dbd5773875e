#pragma once
// One HTTPS GET through libcurl: the peer's certificate and host name are
// checked, only https is spoken and redirects are not followed.
#include <functional>
#include <string>
#include <string_view>

namespace dv {

// Sets up the TLS library; call once on the main thread before any thread
// makes a request (its set-up is not thread-safe).
void initHttps();

struct HttpsLimits {
    long connectMs = 1400; // name resolution and connection
    long stallMs = 1400;   // longest wait for the next bytes once connected
    long totalMs = 4200;   // the whole transfer
};

// Fetches url; onData gets the body piece by piece and returns false to stop
// reading. The result is the HTTP status, or -1 when the transfer failed
// before an answer (no network, time-out, TLS error, refused certificate).
// Never throws for network failures.
long httpsGet(const std::string& url, const char* userAgent, const HttpsLimits& limits,
              const std::function<bool(std::string_view)>& onData);

}
