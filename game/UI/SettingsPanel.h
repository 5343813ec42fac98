#pragma once
// SettingsPanel: the settings window, opened from the HUD's gear button.
//
// Two tabs. The general tab switches music and sound effects (written
// into the save at once; the file follows with the next save), shows a few
// play statistics with a short controls help, replays the opening story
// chapter and resets all progress. The reset needs two presses: the first
// arms it (warning sound, "再点一次确认重置"), the second deletes the save
// and reloads; opening the panel again disarms it. A reset whose delete
// fails keeps the game as it is (the hub tells the player) and disarms.
//
// The graphics tab is a column of ten option rows bound to GraphicsOptions
// (order: display mode, resolution, preset, render scale, anti-aliasing,
// shadows, post effects, ambient occlusion, frame cap, vertical sync). The
// preset row cycles through the four named presets and never picks Custom
// itself; any other quality row re-detects the preset (Custom when none
// matches), applies and saves the "gfx_" keys. Display mode and resolution
// wrap around and are applied, not saved; the other rows stop at their
// ends. The first two rows exist only on desktop players (decided once,
// at set-up). The chosen tab survives closing.
//
// Every authored part may be missing (a missing part is skipped).
// CreateDefault builds the panel as the game draws it under a canvas.

#include <array>
#include <string>

#include <glm/vec4.hpp>

#include "UI/UIPopup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class TextLabel;
struct Sprite;
}  // namespace engine

namespace game {

class OptionRow;

class SettingsPanel : public UIPopup {
public:
    // Texts.
    static constexpr const char* kReset = "重置存档";
    static constexpr const char* kResetConfirm = "再点一次确认重置";
    static constexpr const char* kStatsCaught = "已捞取物资：";
    static constexpr const char* kStatsFights = "击退鲨鱼：{0}    击沉海盗船：{1}\n";
    static constexpr const char* kStatsRaft = "木筏面积：{0} 格    幸存者：{1}\n\n";
    static constexpr const char* kControls =
        "<size=85%><color=#7a5a3a>操作：点击海面甩钩 · 按住连续甩钩 · 点击鲨鱼/海盗船攻击\n"
        "双指捏合缩放 · 双指拖动视角 · 返回键关闭窗口（电脑：滚轮缩放、右键拖动）</color></size>";
    static constexpr const char* kNoteVsync =
        "<size=85%>开启垂直同步时，帧率跟随显示器刷新率。画面卡顿时可降低清晰度、关闭环境光遮蔽或选择“流畅”。</size>";
    static constexpr const char* kNotePlain =
        "<size=85%>画面卡顿时可降低清晰度、关闭环境光遮蔽或选择“流畅”；手机上建议“均衡”。</size>";
    static constexpr const char* kOn = "开启";
    static constexpr const char* kOff = "关闭";
    static constexpr int kRowCount = 10;
    // Row labels, in row order.
    static constexpr std::array<const char*, kRowCount> kRowLabels = {
        "显示模式", "分辨率", "画质预设", "清晰度", "抗锯齿", "阴影", "后期特效", "环境光遮蔽", "帧率上限", "垂直同步"};

    // --- Authored parts ----------------------------------------------------
    engine::Button* musicButton = nullptr;
    engine::Image* musicIcon = nullptr;
    engine::Button* sfxButton = nullptr;
    engine::Image* sfxIcon = nullptr;
    const engine::Sprite* soundOn = nullptr;
    const engine::Sprite* soundOff = nullptr;
    engine::Button* resetButton = nullptr;
    engine::TextLabel* resetText = nullptr;
    engine::TextLabel* statsText = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* storyButton = nullptr;
    engine::Button* generalTab = nullptr;
    engine::Button* graphicsTab = nullptr;
    engine::Image* generalTabImage = nullptr;
    engine::Image* graphicsTabImage = nullptr;
    const engine::Sprite* tabOn = nullptr;
    const engine::Sprite* tabOff = nullptr;
    // Tints of the active and the other tab's image (white keeps the sprite).
    glm::vec4 tabOnColor{1.0f};
    glm::vec4 tabOffColor{1.0f};
    engine::GameObject* generalRoot = nullptr;
    engine::GameObject* graphicsRoot = nullptr;
    std::array<OptionRow*, kRowCount> rows{};
    engine::TextLabel* graphicsNote = nullptr;  // may be absent

    // --- State -----------------------------------------------------------------
    // The reset button was pressed once since the panel opened.
    bool ConfirmReset() const { return confirmReset_; }
    // The graphics tab is shown (false: the general tab).
    bool Graphics() const { return graphics_; }

    // --- Contents --------------------------------------------------------------
    // Sound icons, reset text and statistics.
    void Refresh();
    // Tab contents and tab sprites (and the rows on the graphics tab).
    void ShowTab();
    // Every row's value and the note under them.
    void RefreshRows();

    // --- Actions (the buttons' handlers) ------------------------------------------
    void ToggleMusic();
    void ToggleSfx();
    void SelectTab(bool graphics);
    void ReplayStory();
    void PressReset();

    // --- Rules, shared with tests ------------------------------------------------
    // v wrapped into [0, n); 0 for n ≤ 0.
    static int Wrap(int v, int n);
    // The statistics block (counters, raft size, survivors, controls help).
    static std::string StatsText(double itemsCaught, int sharks, int pirates, int tiles, int survivors);
    // The graphics note for the current vertical sync and frame cap.
    static std::string NoteText();

    // The panel as the game draws it, closed, under `canvas`.
    static SettingsPanel* CreateDefault(engine::GameObject& canvas);

    // --- Component phases ---------------------------------------------------------
    void Awake() override;

protected:
    // Disarms the reset, reloads the graphics options and refreshes.
    void OnOpened() override;

private:
    // Wires the buttons and binds the rows, once, the first time they exist
    // (a panel made at run time gets them after its Awake).
    void Setup();
    void BindRows();
    // DetectPreset, ApplyQuality, Save, RefreshRows.
    void Reapply();

    bool setup_ = false;
    bool confirmReset_ = false;
    bool graphics_ = false;
};

}  // namespace game
