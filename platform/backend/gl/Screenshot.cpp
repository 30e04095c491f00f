/*
 * Reads the bound framebuffer into opaque RGBA rows, turned so the top row comes first, and writes
 * such pixels out as a PNG through stb_image_write.
 */
#include "platform/backend/gl/Screenshot.h"

#include <algorithm>

#include "platform/backend/gl/Gl.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace platform {

// Red lands in the top byte and alpha in the lowest: 255, 128, 0, 255 reads as 0xFF8000FF.
uint32_t Pixels::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

Pixels ReadFramebuffer(int width, int height) {
    Pixels out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // GL reads bottom row first.
    size_t row = static_cast<size_t>(width) * 4;
    // Only half the rows are walked, since each swap settles two: with height 5, rows 0 and 4 then
    // 1 and 3 trade places and row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(out.rgba.begin() + static_cast<long>(y * row),
                         out.rgba.begin() + static_cast<long>((y + 1) * row),
                         out.rgba.begin() + static_cast<long>((height - 1 - y) * row));
    // The window's alpha is meaningless; a PNG viewer should see an opaque picture.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return out;
}

bool WritePng(const std::string& file, const Pixels& pixels, std::string& error) {
    // The last argument is the row stride in bytes, so `rgba` must hold its rows without padding.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        !stbi_write_png(file.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4)) {
        error = "cannot write the screenshot " + file;
        return false;
    }
    return true;
}

}  // namespace platform
