#pragma once
// How a failing step of a capture (screenshot, video) becomes the error the
// player and the terminal see: the step's Portuguese text followed by a result
// code in the 0x8007xxxx form, for example "Criar arquivo MP4 (0x80070002)".
#include <cstdint>
#include <string>
#include <string_view>

namespace dv {

// The code of a failure that carries no system error number.
constexpr int32_t genericFailureCode = int32_t(0x80004005u);

// The result code of a failing errno e: 0x80070000 | e.
int32_t resultFromErrno(int e);

// The result code of a negative library status. A status that carries an
// errno (-e) maps as that errno; any other failure is the generic code.
int32_t resultFromStatus(int status);

// "step (0x%x)" with the code as an unsigned 32-bit number in lower-case hex.
std::string captureErrorText(std::string_view step, int32_t code);

// Returns when the code is not negative; otherwise throws std::runtime_error
// with captureErrorText.
void checkHr(int32_t code, std::string_view step);

// Throws the capture error of the step with the current errno.
[[noreturn]] void throwErrnoCaptureError(std::string_view step);

}
