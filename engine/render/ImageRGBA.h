#pragma once
// ImageRGBA: an RGBA8 picture in memory, rows top to bottom, and its encoders.
//
// Writing goes through a ".tmp" file and a rename, so a failed write never
// leaves half a picture under the final name.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ImageRGBA {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4

    bool Empty() const { return width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4; }
    // Pixel (x, y) with y from the top; zeros outside.
    void Pixel(int x, int y, uint8_t out[4]) const;

    // Encoders. False with a message in *error (and nothing written) on failure.
    bool WritePng(const std::string& path, std::string* error = nullptr) const;
    // quality 1..100 (the automation runner uses 93).
    bool WriteJpeg(const std::string& path, int quality, std::string* error = nullptr) const;
};

}  // namespace engine
