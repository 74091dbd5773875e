#include "platform/capture_error.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace dv {

namespace {

// Error numbers fit in the low 16 bits of the code; anything larger did not
// come from errno.
constexpr int maxErrno = 0xffff;

}

int32_t resultFromErrno(int e) {
    if (e <= 0 || e > maxErrno) return genericFailureCode;
    return int32_t(0x80070000u | uint32_t(e));
}

int32_t resultFromStatus(int status) {
    if (status >= 0) return 0;
    // Compare as a positive value without negating INT_MIN.
    if (status >= -maxErrno) return resultFromErrno(-status);
    return genericFailureCode;
}

std::string captureErrorText(std::string_view step, int32_t code) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", uint32_t(code));
    std::string text(step);
    text += " (0x";
    text += hex;
    text += ')';
    return text;
}

void checkHr(int32_t code, std::string_view step) {
    if (code >= 0) return;
    throw std::runtime_error(captureErrorText(step, code));
}

void throwErrnoCaptureError(std::string_view step) {
    int e = errno;
    throw std::runtime_error(captureErrorText(step, resultFromErrno(e)));
}

}
