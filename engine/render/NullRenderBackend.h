#pragma once
// NullRenderBackend: runs the same collection as the GL backend (layers,
// visibility, culling, batching, per-renderer values) and keeps the result
// for inspection, but touches no GPU. Textures get ids and their sizes are
// remembered; 2D lists are counted.

#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
public:
    bool IsNull() const override { return true; }
    void RenderScene(const Scene& scene, int width, int height) override;
    void FinishFrame() override;
    bool CaptureFrame(ImageRGBA& out, int superSize = 1, std::string* error = nullptr) override;

    TextureId CreateTexture(int width, int height, PixelFormat format, const void* pixels) override;
    TextureId CreatePartialTexture(int width, int height, int rows, PixelFormat format) override;
    bool ResizePartialTexture(TextureId id, int rows) override;
    void UpdateTexture(TextureId id, int x, int y, int width, int height, const void* pixels) override;
    void DestroyTexture(TextureId id) override;
    void SubmitDrawList(const DrawList2D& list) override;

    // Inspection.
    int LiveTextures() const;
    bool TextureSize(TextureId id, int& w, int& h) const;
    // Rows a texture stores (its height unless made partial); 0 if unknown.
    int TextureRows(TextureId id) const;
    int FramesFinished() const { return framesFinished_; }
    // 2D lists submitted since the last RenderScene.
    int PendingLists() const { return lists_; }
    int PendingCommands() const { return commands_; }

private:
    struct Tex {
        int w = 0, h = 0, rows = 0;
        bool live = false;
    };
    std::vector<Tex> textures_;  // index = id - 1
    int framesFinished_ = 0;
    int lists_ = 0;
    int commands_ = 0;
};

}  // namespace engine
