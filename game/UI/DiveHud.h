#pragma once
// DiveHUD: the dive's own HUD — the oxygen bar and seconds left, the pieces
// picked up and still lying on the seabed, and the surface button. The bar
// turns to a red-white pulse (and its panel throbs) at 6 s of air or less.
//
// Show fades it in and out over 0.4 s of unscaled time; it takes input only
// while shown and is deactivated once faded out. Its per-frame work runs
// only while a dive is active. CreateDefault builds it hidden under the
// given layer.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace game {

class UIBar;

class DiveHUD : public engine::Component {
public:
    static constexpr const char* kOxygen = "氧气 {0} 秒";
    static constexpr const char* kLoot = "已拾取 {0}    海底剩余 {1}";
    static constexpr const char* kSurface = "上浮";

    // --- Authored references ---------------------------------------------------
    engine::CanvasGroup* group = nullptr;
    UIBar* oxygenBar = nullptr;
    engine::TextLabel* oxygenText = nullptr;
    engine::TextLabel* lootText = nullptr;
    engine::Button* surfaceButton = nullptr;
    engine::RectTransform* oxygenPanel = nullptr;  // optional

    // The texts for a moment of the dive.
    static std::string OxygenText(float oxygen);
    static std::string LootText(int collected, int remaining);

    void Show(bool v);

    static DiveHUD* CreateDefault(engine::GameObject& layer);

    void Awake() override;
    void Update() override;
};

}  // namespace game
