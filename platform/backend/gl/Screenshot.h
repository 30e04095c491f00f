#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// RGBA pixels, top row first, as image files store them.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // Channel values at (x, y) from the top-left corner; out of range reads as zero.
    uint32_t At(int x, int y) const;
};

// Reads the bound framebuffer's pixels.
Pixels ReadFramebuffer(int width, int height);
// Writes a PNG; false with `error` naming the file when it cannot.
bool WritePng(const std::string& file, const Pixels& pixels, std::string& error);

}  // namespace platform
