#pragma once
// RenderQuality: the render-pipeline settings the graphics options drive.
//
// The 3D scene renders into an offscreen target of renderScale x the window
// size (multisampled with `msaa` samples), then post-processing resolves it
// to the window. The frame-rate cap is Time::SetTargetFrameRate. The window
// mode and resolution are requests the app applies at the next frame
// (RequestDisplay bumps displayRequest).

#include <cstdint>

namespace engine {

enum class DisplayMode : uint8_t { ExclusiveFullscreen = 0, BorderlessFullscreen = 1, Windowed = 2 };

struct RenderQuality {
    float renderScale = 1.0f;  // clamped to 0.25 .. 2
    int msaa = 1;              // 1, 2, 4 or 8 (others round down; the device may cap it)
    bool vsync = true;

    // Shadows: 0 distance switches them off.
    float shadowDistance = 60.0f;
    int shadowMapSize = 2048;

    // Meshes with a far look draw it while their bounding sphere spans
    // fewer than this many pixels of the window's height (0: never).
    float farLookPixels = 96.0f;
    // Opaque meshes wholly behind meshes' occluder boxes (Mesh::occluder)
    // are left out of the frame.
    bool occlusionCulling = true;

    // Post-processing (per camera it can be off too: Camera::postProcessing).
    bool postProcessing = true;
    bool ambientOcclusion = false;
    bool depthOfField = false;
    float dofFocusDistance = 18.0f;  // world units from the camera
    float dofRange = 14.0f;          // sharp band half-width
    // Weight 0..1 of the underwater colour grade.
    float underwaterWeight = 0.0f;

    // Display requests.
    DisplayMode displayMode = DisplayMode::Windowed;
    int displayWidth = 1280;
    int displayHeight = 720;
    uint32_t displayRequest = 0;
    void RequestDisplay(DisplayMode mode, int width, int height) {
        displayMode = mode;
        displayWidth = width;
        displayHeight = height;
        ++displayRequest;
    }

    static RenderQuality& I();
    static void Reset() { I() = RenderQuality{}; }
};

}  // namespace engine
