#include "platform/png_file.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>

#include "platform/capture_error.h"
#include "platform/files.h"

namespace dv {

namespace {

// What the write callback needs, and what a failure leaves behind.
struct PngSink {
    int fd = -1;
    int writeErrno = 0;
};

void writeToFile(png_structp png, png_bytep data, png_size_t size) {
    PngSink* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    while (size > 0) {
        ssize_t n = ::write(sink->fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            sink->writeErrno = n < 0 ? errno : EIO;
            png_error(png, "write");
        }
        data += n;
        size -= size_t(n);
    }
}

void flushNothing(png_structp) {}

// The library's own messages are not for the player: the failing step is
// reported instead.
void failSilently(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void warnSilently(png_structp, png_const_charp) {}

// Every libpng call, under one setjmp. Only plain values live in this frame,
// since a failure leaves it by longjmp; `step` names the call that was running.
bool encode(png_structp png, png_infop info, int width, int height, const uint8_t* rgb,
            const char* volatile* step) {
    if (setjmp(png_jmpbuf(png))) return false;
    *step = "Definir tamanho PNG";
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    *step = "Inicializar PNG";
    png_write_info(png, info);
    *step = "Gravar PNG";
    const size_t stride = size_t(width) * 3;
    for (int y = 0; y < height; ++y) png_write_row(png, rgb + stride * size_t(y));
    *step = "Concluir imagem PNG";
    png_write_end(png, info);
    return true;
}

}

void writeRgbPngFile(const std::filesystem::path& path, int width, int height, const uint8_t* rgbTopDown) {
    PngSink sink;
    sink.fd = createFileForWriting(path);
    if (sink.fd < 0) throwErrnoCaptureError("Abrir arquivo PNG");

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failSilently, warnSilently);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const char* volatile step = "Criar encoder PNG";
    bool ok = png && info;
    if (ok) {
        png_set_write_fn(png, &sink, writeToFile, flushNothing);
        ok = encode(png, info, width, height, rgbTopDown, &step);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (ok) {
        step = "Concluir arquivo PNG";
        ok = ::fsync(sink.fd) == 0;
        if (!ok) sink.writeErrno = errno;
    }
    if (::close(sink.fd) != 0 && ok) {
        ok = false;
        sink.writeErrno = errno;
        step = "Concluir arquivo PNG";
    }
    if (!ok) checkHr(sink.writeErrno ? resultFromErrno(sink.writeErrno) : genericFailureCode, step);
}

}
