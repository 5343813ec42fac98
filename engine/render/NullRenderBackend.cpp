/*
 * Stands in for a GPU backend by collecting the scene into list_ and keeping books on textures and
 * 2D lists. RenderScene zeroes the 2D counters, SubmitDrawList adds to them and FinishFrame copies
 * them into the list's stats, so lists submitted before RenderScene are not counted. Two members
 * of the base class are defined here too.
 */
#include "engine/render/NullRenderBackend.h"

#include <cctype>

#include "engine/render/RenderCollector.h"

namespace engine {

// A backend that is no longer current leaves the pointer to its successor alone.
RenderBackend::~RenderBackend() {
    if (current_ == this) current_ = nullptr;
}

bool RenderBackend::IsWeakDevice(const std::string& deviceName) {
    std::string n = deviceName;
    // std::tolower is undefined for negative values, hence the cast to unsigned char first.
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* weak : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software rasterizer", "basic render driver",
                             "gdi generic"})
        if (n.find(weak) != std::string::npos) return true;
    return false;
}

void NullRenderBackend::RenderScene(const Scene& scene, int width, int height) {
    RenderCollector::Collect(scene, width, height, list_);
    lists_ = 0;
    commands_ = 0;
}

void NullRenderBackend::FinishFrame() {
    list_.stats.drawLists2D = lists_;
    list_.stats.drawCommands2D = commands_;
    // The counters keep their values until the next RenderScene.
    ++framesFinished_;
}

bool NullRenderBackend::CaptureFrame(ImageRGBA& out, int, std::string* error) {
    out = ImageRGBA{};
    if (error) *error = "the null renderer draws no pixels to capture";
    return false;
}

TextureId NullRenderBackend::CreateTexture(int width, int height, PixelFormat, const void*) {
    if (width <= 0 || height <= 0) return 0;
    textures_.push_back({width, height, height, true});
    // The id is the size after the push: the first texture gets 1, and 0 is left to mean failure.
    return static_cast<TextureId>(textures_.size());
}

TextureId NullRenderBackend::CreatePartialTexture(int width, int height, int rows, PixelFormat) {
    if (width <= 0 || height <= 0 || rows <= 0 || rows > height) return 0;
    textures_.push_back({width, height, rows, true});
    return static_cast<TextureId>(textures_.size());
}

bool NullRenderBackend::ResizePartialTexture(TextureId id, int rows) {
    // Rows may shrink or grow within 1..h: a texture 64 high takes 64 but refuses 65.
    if (id < 1 || id > textures_.size() || !textures_[id - 1].live || rows <= 0 || rows > textures_[id - 1].h) return false;
    textures_[id - 1].rows = rows;
    return true;
}

int NullRenderBackend::TextureRows(TextureId id) const {
    return id >= 1 && id <= textures_.size() && textures_[id - 1].live ? textures_[id - 1].rows : 0;
}

void NullRenderBackend::UpdateTexture(TextureId, int, int, int, int, const void*) {}

void NullRenderBackend::DestroyTexture(TextureId id) {
    // The slot is kept, so other ids stay valid and this one is never handed out again.
    if (id >= 1 && id <= textures_.size()) textures_[id - 1].live = false;
}

void NullRenderBackend::SubmitDrawList(const DrawList2D& list) {
    ++lists_;
    commands_ += static_cast<int>(list.commands.size());
}

int NullRenderBackend::LiveTextures() const {
    int n = 0;
    for (const auto& t : textures_) n += t.live ? 1 : 0;
    return n;
}

bool NullRenderBackend::TextureSize(TextureId id, int& w, int& h) const {
    if (id < 1 || id > textures_.size() || !textures_[id - 1].live) return false;
    w = textures_[id - 1].w;
    h = textures_[id - 1].h;
    return true;
}

}  // namespace engine
