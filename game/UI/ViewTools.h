#pragma once
// ViewTools: the small HUD cluster that switches the camera between
// panning and orbiting and chooses which raft storey is shown.
//
// The cluster shows once the raft has storeys in reach — a central tower
// stands or the raft level has reached the research unlock level — and
// never while fishing or diving (nothing at all before gameplay starts).
// The mode button flips CameraController between Pan and Orbit with a
// toast explaining the gesture; the layer button folds the storey list
// open and shut. Option k of the list shows storey k − 1 (option 0: every
// storey); options above the highest storey that exists or may get floor
// plates are hidden, and the current choice is marked "● ". Choosing a
// storey leaves build mode (the markers belong to the storey in view).
// The labels follow the game every 20th engine frame.
//
// Every authored part may be missing (a missing part is skipped).
// CreateDefault builds the cluster as the game draws it.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class TextLabel;
struct Sprite;
}  // namespace engine

namespace game {

class ViewTools : public engine::Component {
public:
    // Texts.
    static constexpr const char* kOrbit = "旋转";
    static constexpr const char* kPan = "拖动";
    static constexpr const char* kOrbitToast = "旋转视角：右键拖动 / 双指拖动，围绕中心塔楼旋转";
    static constexpr const char* kPanToast = "拖动视角：右键拖动 / 双指拖动平移镜头";
    static constexpr const char* kAllLayers = "全部楼层 ▼";
    static constexpr const char* kOneLayer = "第 {0} 层 ▼";
    static constexpr const char* kOptionAll = "全部";
    static constexpr const char* kOptionDeck = "1层（甲板）";
    static constexpr const char* kOptionLayer = "{0}层";
    static constexpr const char* kCurrentMark = "● ";
    // The labels refresh on frames whose number is a multiple of this.
    static constexpr int64_t kRefreshEvery = 20;
    // Options of the default list ("all" and up to seven storeys).
    static constexpr int kOptionCount = 8;

    // --- Authored parts ----------------------------------------------------
    engine::GameObject* root = nullptr;
    engine::Button* modeButton = nullptr;
    engine::Image* modeIcon = nullptr;
    engine::TextLabel* modeLabel = nullptr;
    const engine::Sprite* panSprite = nullptr;
    const engine::Sprite* orbitSprite = nullptr;
    engine::Button* layerButton = nullptr;
    engine::TextLabel* layerLabel = nullptr;
    engine::GameObject* dropdown = nullptr;
    // Option k shows storey k − 1 (0: all storeys).
    std::vector<engine::Button*> options;
    // Same indexing; may be shorter or hold empty entries.
    std::vector<engine::TextLabel*> optionLabels;

    // --- State -----------------------------------------------------------------
    // A tower stands or the raft level reached the research unlock level.
    static bool Unlocked();
    bool ListOpen() const;

    // --- Actions (the buttons' handlers) ------------------------------------------
    void ToggleMode();
    void ToggleList();
    // Shows storey s (−1: every storey).
    void ChooseLayer(int s);
    // Mode icon and label, layer label, the options on offer.
    void Refresh();

    // The cluster as the game draws it, on the left edge of `hud`.
    static ViewTools* CreateDefault(engine::GameObject& hud);

    // --- Component phases ---------------------------------------------------------
    void Start() override;
    void Update() override;
};

}  // namespace game
