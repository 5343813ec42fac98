/*
 * Keeps the player's graphics choices in static fields, mostly as table indices, and turns them
 * into engine settings. Boot fills the fields through Load, from the store or from a first-launch
 * preset, and then ApplyQuality pushes them to the render pipeline, the cameras and the frame
 * timer. Changing a field has no effect on the picture until ApplyQuality or ApplyDisplay runs,
 * and does not outlast the process until Save runs. Window mode and resolution take a separate
 * path: they are read back from the display and sent to it only by ApplyDisplay.
 */
#include "Core/GraphicsOptions.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Format.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"

namespace game {

namespace {

// The three int columns are indices into the header's tables, not values: 4, 2 and 1 in the HD row
// mean scale 1.0, 4 samples and a cap of 60. Rows must stay in the order of the Preset values,
// because ApplyPreset and DetectPreset cast between the two.
struct PresetRow {
    int renderScale;
    int msaa;
    GraphicsOptions::Shadows shadows;
    bool postFx;
    bool ssao;
    int fps;
};

// Smooth, Balanced, HD, Ultra.
constexpr PresetRow kPresets[] = {
    {1, 0, GraphicsOptions::Shadows::Off, false, false, 1},
    {3, 1, GraphicsOptions::Shadows::Low, true, false, 1},
    {4, 2, GraphicsOptions::Shadows::High, true, true, 1},
    {5, 3, GraphicsOptions::Shadows::High, true, true, 3},
};

// Window sizes offered when they fit the desktop.
constexpr glm::ivec2 kCommonSizes[] = {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};
// Applies only to sizes the display reports; the common sizes are tested against the desktop
// instead.
constexpr int kMinListedWidth = 960;

// N is deduced from the array, so a table can grow without changes here. For a table of four, -3
// gives 0 and 9 gives 3.
template <class T, size_t N>
int ClampIndex(int i, const T (&)[N]) {
    return std::clamp(i, 0, static_cast<int>(N) - 1);
}

// Compares the raw indices, not the clamped values. An msaa of 7 yields 8 samples just as Ultra's
// 3 does, yet it does not match Ultra.
bool Matches(const PresetRow& r) {
    return GraphicsOptions::renderScale == r.renderScale && GraphicsOptions::msaa == r.msaa &&
           GraphicsOptions::shadows == r.shadows && GraphicsOptions::postFx == r.postFx &&
           GraphicsOptions::ssao == r.ssao && GraphicsOptions::fps == r.fps;
}

// Only 1 reads as true; any other stored number, such as 2 or -1, is false.
bool Flag(const char* key, int fallback) { return engine::Prefs::GetInt(key, fallback) == 1; }

}  // namespace

// --- Loading, saving, applying -------------------------------------------------

bool GraphicsOptions::Boot() {
    if (booted_) return false;
    // Set before the work, so a nested call to Boot would return at once.
    booted_ = true;
    Load();
    ApplyQuality();
    return true;
}

void GraphicsOptions::Load() {
    using engine::Prefs;
    // 1. Stored settings, or the platform's first-launch preset.
    if (Prefs::HasKey(kPresetKey)) {
        const int p = Prefs::GetInt(kPresetKey, 0);
        // A preset number the game does not know is a custom mix.
        preset = p >= 0 && p <= static_cast<int>(Preset::Custom) ? static_cast<Preset>(p) : Preset::Custom;
        // The settings are read one by one rather than taken from the preset's row, so editing
        // kPresets does not alter what a player has already stored.
        renderScale = Prefs::GetInt(kScaleKey, 4);
        msaa = Prefs::GetInt(kMsaaKey, 2);
        // The cast is not range-checked. ShadowDistance clamps an unknown number and ShadowMapSize
        // sends it to its default case.
        shadows = static_cast<Shadows>(Prefs::GetInt(kShadowsKey, 2));
        postFx = Flag(kPostKey, 1);
        ssao = Flag(kSsaoKey, 1);
        fps = Prefs::GetInt(kFpsKey, 1);
    } else {
        // Nothing is written here, so the platform's choice is made again at each launch until
        // Save runs.
        ApplyPreset(FirstLaunchPreset());
    }
    // 2.
    vsync = Flag(kVsyncKey, 1);
    // 3. Every mode the window can be in is one of Modes.
    const DisplayFacts f = Facts();
    const auto* at = std::find(std::begin(Modes), std::end(Modes), f.current);
    // The pointer's distance from the start of the table is the index; 2 (Windowed) stands in for
    // a mode that is not found.
    mode = at != std::end(Modes) ? static_cast<int>(at - std::begin(Modes)) : 2;
    // 4.
    resolution = CurrentResolutionIndex();
}

bool GraphicsOptions::Save() {
    using engine::Prefs;
    // Load looks for this key to tell stored settings from a first launch, so it has to be written
    // along with the others.
    Prefs::SetInt(kPresetKey, static_cast<int>(preset));
    Prefs::SetInt(kScaleKey, renderScale);
    Prefs::SetInt(kMsaaKey, msaa);
    Prefs::SetInt(kShadowsKey, static_cast<int>(shadows));
    Prefs::SetInt(kPostKey, postFx ? 1 : 0);
    Prefs::SetInt(kSsaoKey, ssao ? 1 : 0);
    Prefs::SetInt(kFpsKey, fps);
    Prefs::SetInt(kVsyncKey, vsync ? 1 : 0);
    return Prefs::Save();
}

void GraphicsOptions::ApplyPreset(Preset p) {
    preset = p;
    const int i = static_cast<int>(p);
    // Custom is 4 and the table has rows 0 to 3, so choosing Custom changes the label and leaves
    // the six settings as they are.
    if (i < 0 || i >= static_cast<int>(std::size(kPresets))) return;
    const PresetRow& r = kPresets[i];
    renderScale = r.renderScale;
    msaa = r.msaa;
    shadows = r.shadows;
    postFx = r.postFx;
    ssao = r.ssao;
    fps = r.fps;
}

// Relabels the settings after one of them has changed: HD with ssao turned off matches no row and
// becomes Custom, and turning it on again brings back HD.
void GraphicsOptions::DetectPreset() {
    for (size_t i = 0; i < std::size(kPresets); ++i) {
        if (Matches(kPresets[i])) {
            preset = static_cast<Preset>(i);
            return;
        }
    }
    preset = Preset::Custom;
}

void GraphicsOptions::ApplyQuality() {
    engine::RenderQuality& q = engine::RenderQuality::I();
    q.renderScale = RenderScaleValue();
    q.msaa = MsaaValue();
    q.shadowDistance = ShadowDistance();
    q.shadowMapSize = ShadowMapSize();
    q.ambientOcclusion = ssao;
    // The pipeline switch covers cameras made later (a scene reload).
    q.postProcessing = postFx;
    // Existing cameras hold their own switch, so the pipeline's value alone would not reach them.
    for (engine::Camera* c : engine::Camera::All()) c->postProcessing = postFx;
    q.vsync = vsync;
    engine::Time::SetTargetFrameRate(FpsCapValue());
}

void GraphicsOptions::ApplyDisplay() {
    if (!DesktopDisplay()) return;
    const auto& list = Resolutions();
    // Must come before the clamp below, whose upper bound would be -1 for an empty list.
    if (list.empty()) return;
    const glm::ivec2 size = list[static_cast<size_t>(std::clamp(resolution, 0, static_cast<int>(list.size()) - 1))];
    engine::RenderQuality::I().RequestDisplay(Modes[ClampIndex(mode, Modes)], size.x, size.y);
}

// --- Derived values ----------------------------------------------------------------

float GraphicsOptions::RenderScaleValue() { return RenderScales[ClampIndex(renderScale, RenderScales)]; }
int GraphicsOptions::MsaaValue() { return MsaaLevels[ClampIndex(msaa, MsaaLevels)]; }
int GraphicsOptions::FpsCapValue() { return FpsCaps[ClampIndex(fps, FpsCaps)]; }

float GraphicsOptions::ShadowDistance() {
    static constexpr float kDistances[] = {0.0f, 35.0f, 60.0f, 90.0f};
    return kDistances[ClampIndex(static_cast<int>(shadows), kDistances)];
}

int GraphicsOptions::ShadowMapSize() {
    switch (shadows) {
        case Shadows::Low: return 1024;
        case Shadows::Medium: return 2048;
        // Off lands here as well; what tells it apart is the distance of 0 from ShadowDistance.
        default: return 4096;
    }
}

// --- Display ------------------------------------------------------------------------

GraphicsOptions::DisplayFacts GraphicsOptions::Facts() {
    // A probe replaces all four facts at once. Nothing is cached here, so each call sees the
    // current screen size and mode.
    if (displayProbe) return displayProbe();
    DisplayFacts f;
    f.supported = engine::Display::SupportedResolutions();
    f.desktop = engine::Display::DesktopSize();
    const glm::vec2 s = engine::Input::ScreenSize();
    f.screen = {static_cast<int>(s.x), static_cast<int>(s.y)};
    f.current = engine::Display::CurrentMode();
    return f;
}

// The list is built on the first call and then reused, so a later change of display goes unnoticed
// until Reset. The resolution setting is a position in this list, which is why the order must not
// change between calls.
const std::vector<glm::ivec2>& GraphicsOptions::Resolutions() {
    if (resolutionsBuilt_) return resolutions_;
    resolutionsBuilt_ = true;
    const DisplayFacts f = Facts();
    std::vector<glm::ivec2> out;
    // Keeps sizes unique: 1920x1080 reported by the display and also found among the common sizes
    // is listed once.
    auto add = [&out](const glm::ivec2& s) {
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    };
    for (const glm::ivec2& s : f.supported)
        if (s.x >= kMinListedWidth) add(s);
    for (const glm::ivec2& s : kCommonSizes)
        if (s.x <= f.desktop.x && s.y <= f.desktop.y) add(s);
    if (out.empty()) out.push_back(f.screen);
    std::sort(out.begin(), out.end(),
              [](const glm::ivec2& a, const glm::ivec2& b) { return a.x != b.x ? a.x > b.x : a.y > b.y; });
    resolutions_ = std::move(out);
    return resolutions_;
}

int GraphicsOptions::CurrentResolutionIndex() {
    const auto& list = Resolutions();
    const glm::ivec2 screen = Facts().screen;
    int best = 0;
    int bestDistance = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        // Distance is the width difference plus the height difference. A 1500x850 screen is 150
        // away from 1600x900 and 350 away from 1280x720, so the former is chosen.
        const int d = std::abs(list[i].x - screen.x) + std::abs(list[i].y - screen.y);
        // The first entry seeds the best distance. The strict comparison keeps the earlier, and so
        // larger, size on a tie.
        if (i == 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

// --- Platform ------------------------------------------------------------------------

bool GraphicsOptions::IsLowEnd() {
    if (lowEndOverride >= 0) return lowEndOverride != 0;
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    return true;
#else
    return false;
#endif
}

bool GraphicsOptions::WeakRenderDevice() {
    if (weakDeviceOverride >= 0) return weakDeviceOverride != 0;
    const engine::RenderBackend* backend = engine::RenderBackend::Current();
    // With no current backend the device counts as not weak, and the platform alone decides the
    // preset.
    return backend && engine::RenderBackend::IsWeakDevice(backend->DeviceName());
}

GraphicsOptions::Preset GraphicsOptions::FirstLaunchPreset() {
    // Tested first, so a weak device on a low-end platform gets Smooth, not Balanced.
    if (WeakRenderDevice()) return Preset::Smooth;
    return IsLowEnd() ? Preset::Balanced : Preset::HD;
}

bool GraphicsOptions::DesktopDisplay() {
    if (desktopOverride >= 0) return desktopOverride != 0;
#if defined(_WIN32) || defined(__linux__) || defined(__APPLE__)
    // Android also defines __linux__ and iOS defines __APPLE__, so IsLowEnd is what excludes
    // phones here. Setting lowEndOverride therefore changes this answer too.
    return !IsLowEnd();
#else
    return false;
#endif
}

// --- Names ----------------------------------------------------------------------------

std::string GraphicsOptions::PresetName(int p) {
    switch (p) {
        case 0: return "流畅";
        case 1: return "均衡";
        case 2: return "高清";
        case 3: return "极致";
        default: return "自定义";
    }
}

std::string GraphicsOptions::ShadowName(int s) {
    switch (s) {
        case 0: return "关闭";
        case 1: return "低";
        case 2: return "中";
        default: return "高";
    }
}

std::string GraphicsOptions::ModeName(int i) {
    switch (i) {
        case 0: return "全屏";
        case 1: return "无边框窗口";
        default: return "窗口";
    }
}

std::string GraphicsOptions::ResolutionName(int i) {
    const auto& list = Resolutions();
    if (list.empty()) return "";
    // Clamped the same way as in ApplyDisplay, so the name shown is that of the size that would be
    // requested.
    const glm::ivec2 s = list[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(list.size()) - 1))];
    return engine::Format("{0} × {1}", s.x, s.y);
}

// --- Tests ------------------------------------------------------------------------------

void GraphicsOptions::Reset() {
    preset = Preset::HD;
    ApplyPreset(Preset::HD);
    mode = 2;
    resolution = 0;
    vsync = true;
    displayProbe = nullptr;
    lowEndOverride = -1;
    weakDeviceOverride = -1;
    desktopOverride = -1;
    booted_ = false;
    // The list and its flag are reset together: with the flag still set, Resolutions would hand
    // out the emptied list.
    resolutions_.clear();
    resolutionsBuilt_ = false;
}

}  // namespace game
