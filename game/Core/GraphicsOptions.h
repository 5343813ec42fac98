#pragma once
// GraphicsOptions: the player's graphics settings (a static class).
//
// A preset or a custom mix of render scale, multisampling, shadow quality,
// post-processing, ambient occlusion, frame-rate cap and vertical sync,
// plus on desktop players the window mode and resolution. The settings are
// read from the key-value store (engine::Prefs, keys beginning "gfx_"),
// applied to the render pipeline (engine::RenderQuality), every camera and
// the frame timing (engine::Time), and saved when the settings panel
// changes them.
//
// The quality settings are indices into the fixed tables below; an index
// out of range is clamped where it is used and kept as it is otherwise, so
// a stored value the game does not know is never lost by reading it. Only
// the window mode and resolution are left out of presets and of the store.
//
// Boot() runs once per process, from the GraphicsBoot component, after the
// hub has capped the frame rate and before any first-frame work. Main
// thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/RenderQuality.h"

namespace game {

class GraphicsOptions {
public:
    enum class Preset : int32_t { Smooth = 0, Balanced = 1, HD = 2, Ultra = 3, Custom = 4 };
    enum class Shadows : int32_t { Off = 0, Low = 1, Medium = 2, High = 3 };

    // --- Fixed tables ------------------------------------------------------
    static constexpr float RenderScales[] = {0.5f, 0.67f, 0.75f, 0.85f, 1.0f, 1.25f};
    static constexpr int MsaaLevels[] = {1, 2, 4, 8};
    static constexpr int FpsCaps[] = {30, 60, 120, -1};  // -1: no cap
    static constexpr engine::DisplayMode Modes[] = {engine::DisplayMode::ExclusiveFullscreen,
                                                    engine::DisplayMode::BorderlessFullscreen,
                                                    engine::DisplayMode::Windowed};
    // The key prefix and the keys.
    static constexpr const char* K = "gfx_";
    static constexpr const char* kPresetKey = "gfx_preset";
    static constexpr const char* kScaleKey = "gfx_scale";
    static constexpr const char* kMsaaKey = "gfx_msaa";
    static constexpr const char* kShadowsKey = "gfx_shadows";
    static constexpr const char* kPostKey = "gfx_post";
    static constexpr const char* kSsaoKey = "gfx_ssao";
    static constexpr const char* kFpsKey = "gfx_fps";
    static constexpr const char* kVsyncKey = "gfx_vsync";

    // --- Settings ------------------------------------------------------------
    static inline Preset preset = Preset::HD;
    static inline int renderScale = 4;  // index into RenderScales
    static inline int msaa = 2;         // index into MsaaLevels
    static inline int fps = 1;          // index into FpsCaps
    static inline int mode = 2;         // index into Modes
    static inline int resolution = 0;   // index into Resolutions()
    static inline Shadows shadows = Shadows::High;
    static inline bool postFx = true;
    static inline bool ssao = true;
    static inline bool vsync = true;

    // --- Loading, saving, applying ---------------------------------------------
    // Load() then ApplyQuality(), once per process (later calls do nothing
    // and answer false).
    static bool Boot();
    // Reads the stored settings (or picks the platform's first-launch
    // preset), the window mode and the resolution nearest the screen.
    static void Load();
    // Writes the eight keys and flushes the store; false when the write
    // failed (the store logs why).
    static bool Save();
    // Sets preset and, for Smooth to Ultra, the six quality settings.
    static void ApplyPreset(Preset p);
    // preset = the first preset whose six settings equal the current ones,
    // else Custom.
    static void DetectPreset();
    // Render scale, multisampling, shadows, ambient occlusion,
    // post-processing on every camera, vertical sync and the frame cap.
    static void ApplyQuality();
    // Desktop players only: asks for Resolutions()[resolution] in
    // Modes[mode] (both clamped).
    static void ApplyDisplay();

    // --- Derived values (indices clamped) ---------------------------------------
    static float RenderScaleValue();
    static int MsaaValue();
    static int FpsCapValue();
    // Off 0, Low 35, Medium 60, High 90 world units.
    static float ShadowDistance();
    // Low 1024, Medium 2048, otherwise 4096.
    static int ShadowMapSize();

    // --- Display -------------------------------------------------------------------
    // The window sizes on offer (built once): the screen's supported sizes
    // of width >= 960 plus each of 1280x720, 1600x900, 1920x1080 and
    // 2560x1440 that fits the desktop; the screen size when there are none.
    // Largest width first, equal widths by height, largest first.
    static const std::vector<glm::ivec2>& Resolutions();
    // The entry nearest the current screen size (first on ties).
    static int CurrentResolutionIndex();

    // --- Platform --------------------------------------------------------------------
    // A phone or tablet (or a web player): first launch picks Balanced.
    static bool IsLowEnd();
    // The frame is drawn by a software rasteriser or a similarly weak device
    // (engine::RenderBackend::IsWeakDevice of the current backend): every
    // pixel's shading runs on the CPU, so first launch picks Smooth.
    static bool WeakRenderDevice();
    // The preset a first launch (nothing stored) starts with: Smooth on a
    // weak render device, Balanced on low-end platforms, else HD.
    static Preset FirstLaunchPreset();
    // A desktop player: window mode and resolution can be chosen.
    static bool DesktopDisplay();

    // --- Player-facing names -------------------------------------------------------------
    static std::string PresetName(int p);
    static std::string ShadowName(int s);
    static std::string ModeName(int i);
    static std::string ResolutionName(int i);

    // --- Seams (tests, other players) ------------------------------------------------
    // What the display reports; the default asks engine::Display and the
    // current screen size (engine::Input).
    struct DisplayFacts {
        std::vector<glm::ivec2> supported;
        glm::ivec2 desktop{0, 0};
        glm::ivec2 screen{0, 0};
        engine::DisplayMode current = engine::DisplayMode::Windowed;
    };
    static inline std::function<DisplayFacts()> displayProbe;
    // Overrides of the platform answers; unset (-1): this build's platform.
    static inline int lowEndOverride = -1;
    static inline int weakDeviceOverride = -1;
    static inline int desktopOverride = -1;
    // Settings, the resolution list, the boot flag and the seams back to
    // their start values (tests).
    static void Reset();

private:
    static DisplayFacts Facts();
    static inline bool booted_ = false;
    static inline std::vector<glm::ivec2> resolutions_;
    static inline bool resolutionsBuilt_ = false;
};

}  // namespace game
