/*
 * Reads single pixels from an RGBA8 picture and encodes it as PNG or JPEG. Both writers follow one
 * path: reject an empty picture, let stb encode into a string in memory, then pass the finished
 * bytes to Files::WriteAtomic. The disk is therefore touched only after encoding has succeeded.
 */
#include "engine/render/ImageRGBA.h"

#include <stb/stb_image_write.h>

#include "engine/core/Files.h"

namespace engine {
namespace {
void Append(void* ctx, void* data, int size) {
    // stb may deliver one picture in several calls, so each piece is added to the end of the
    // string passed as ctx.
    auto* s = static_cast<std::string*>(ctx);
    s->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
bool Fail(std::string* error, const std::string& msg) {
    if (error) *error = msg;
    return false;
}
}  // namespace

void ImageRGBA::Pixel(int x, int y, uint8_t out[4]) const {
    if (Empty() || x < 0 || y < 0 || x >= width || y >= height) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    // Widening to size_t before multiplying keeps the offset of a large picture from overflowing
    // int.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    for (int i = 0; i < 4; ++i) out[i] = p[i];
}

bool ImageRGBA::WritePng(const std::string& path, std::string* error) const {
    if (Empty()) return Fail(error, "no image to write to " + path);
    std::string bytes;
    if (!stbi_write_png_to_func(Append, &bytes, width, height, 4, rgba.data(), width * 4))
        return Fail(error, "PNG encoding failed for " + path);
    return Files::WriteAtomic(path, bytes, error);
}

bool ImageRGBA::WriteJpeg(const std::string& path, int quality, std::string* error) const {
    if (Empty()) return Fail(error, "no image to write to " + path);
    // Out-of-range qualities are pulled to the nearest limit instead of failing: 0 becomes 1, 250
    // becomes 100.
    int q = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    std::string bytes;
    if (!stbi_write_jpg_to_func(Append, &bytes, width, height, 4, rgba.data(), q))
        return Fail(error, "JPEG encoding failed for " + path);
    return Files::WriteAtomic(path, bytes, error);
}

}  // namespace engine
