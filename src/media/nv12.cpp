// The colour conversion of video frames: BT.709 limited range in exact integer
// arithmetic, as the video's colour tags say.
#include <algorithm>

#include "media/media.h"

namespace dv {

void bgraToNv12(const VideoFrame& frame, uint8_t* out) {
    const int w = frame.width, h = frame.height;
    uint8_t* luma = out;
    uint8_t* chroma = out + size_t(w) * size_t(h);
    // Source rows run bottom-up: picture row r is source row h - 1 - r.
    auto pixel = [&](int row, int column) {
        return frame.pixels.data() + (size_t(h - 1 - row) * size_t(w) + size_t(column)) * 4;
    };
    for (int i = 0; i + 1 < h; i += 2) {
        for (int j = 0; j + 1 < w; j += 2) {
            int sumB = 0, sumG = 0, sumR = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const uint8_t* p = pixel(i + dy, j + dx);
                    int b = p[0], g = p[1], r = p[2];
                    luma[size_t(i + dy) * size_t(w) + size_t(j + dx)] =
                        uint8_t(((16 * b + 128 + 47 * r + 157 * g) >> 8) + 16);
                    sumB += b;
                    sumG += g;
                    sumR += r;
                }
            // Arithmetic shifts: negative sums round toward minus infinity.
            int cb = ((112 * sumB - 87 * sumG - 26 * sumR + 512) >> 10) + 128;
            int cr = ((112 * sumR - 102 * sumG - 10 * sumB + 512) >> 10) + 128;
            uint8_t* c = chroma + size_t(i / 2) * size_t(w) + size_t(j);
            c[0] = uint8_t(std::clamp(cb, 16, 240));
            c[1] = uint8_t(std::clamp(cr, 16, 240));
        }
    }
}

}
