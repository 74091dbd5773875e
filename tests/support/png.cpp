/*
 * Reads a PNG into a Ppm as 8-bit RGB through libpng's simplified API. A failure at either step
 * returns an empty picture whose width is 0.
 */
#include "support/png.h"

#include <png.h>

namespace dvtest {

Ppm readPngPicture(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    Ppm pic;
    pic.pixels.resize(PNG_IMAGE_SIZE(image));
    // A failed finish leaves the image to be freed here before returning empty.
    if (!png_image_finish_read(&image, nullptr, pic.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    pic.width = int(image.width);
    pic.height = int(image.height);
    return pic;
}

}
