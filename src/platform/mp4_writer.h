#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

namespace dv {

// One H.264 video being written into an MP4 file: 30 frames a second, no
// sound, tagged BT.709 limited range, pixel aspect 1:1, 6.5 Mbit/s. It takes
// NV12 pictures as they are: no colour conversion or scaling happens here.
// Every failure throws the capture error of its step ("Criar arquivo MP4",
// "Gravar quadro MP4", "Finalizar arquivo MP4", ...).
class Mp4Writer {
public:
    // Creates the file anew at `path` (never following a link) and starts the
    // stream. Width and height are even.
    Mp4Writer(const std::filesystem::path& path, int width, int height);
    // Frees the encoder and closes the file; a file not finished is left as
    // far as it was written, for the caller to remove.
    ~Mp4Writer();
    Mp4Writer(const Mp4Writer&) = delete;
    Mp4Writer& operator=(const Mp4Writer&) = delete;

    // One picture: the Y plane (width x height bytes, rows from the top) and
    // then the Cb, Cr pairs of each 2 x 2 block (width x height / 2 bytes).
    // It shows from frameIndex / 30 s for 1/30 s; indices rise, gaps allowed.
    void write(const uint8_t* nv12, int64_t frameIndex);

    // Drains the encoder, writes the index of the file, flushes it to disk and
    // closes it.
    void finish();

private:
    struct State;
    std::unique_ptr<State> state;
};

}
