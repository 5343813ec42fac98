#pragma once
// FishingHud: the seated fishing controls that replace the main HUD.
//
// One big hold button whose label and ring follow the state (hold to
// charge, release to cast, tap to twitch, strike, hold to reel), a steering
// pad, the fight gauges (tension, fish stamina, distance, the fish's side),
// the instruction line, the fishing clock, rod and bait with a bait
// switcher, lucky time with its reward offer, the seat's catch count and
// luck, and an exit button. Show fades it in and out; it refreshes every
// frame only while fishing is active.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace game {

class AdButton;
class DragPad;
class FishingController;
class HoldButton;
class UIBar;

class FishingHud : public engine::Component {
public:
    static constexpr const char* kNoBait = "不用鱼饵";
    static constexpr const char* kLuckyLabel = "幸运时刻";
    static constexpr const char* kLuckyToast = "幸运时刻！3 分钟内稀有鱼大幅增加";

    // --- Widgets (set by CreateDefault; each may be absent) ----------------
    engine::CanvasGroup* group = nullptr;
    HoldButton* actionButton = nullptr;
    engine::TextLabel* actionLabel = nullptr;
    engine::Image* actionRing = nullptr;
    DragPad* dragPad = nullptr;
    engine::GameObject* fightRoot = nullptr;
    engine::Image* tensionFill = nullptr;
    engine::RectTransform* tensionTrack = nullptr;
    engine::RectTransform* safeMarker = nullptr;
    engine::Image* staminaFill = nullptr;
    engine::TextLabel* distanceText = nullptr;
    engine::TextLabel* arrowLeft = nullptr;
    engine::TextLabel* arrowRight = nullptr;
    engine::RectTransform* rodIndicator = nullptr;
    engine::TextLabel* fishText = nullptr;
    engine::TextLabel* hintText = nullptr;
    engine::TextLabel* clockText = nullptr;
    engine::TextLabel* rodText = nullptr;
    engine::Button* baitButton = nullptr;
    engine::TextLabel* baitText = nullptr;
    AdButton* luckyAd = nullptr;
    engine::TextLabel* luckyText = nullptr;
    engine::Button* exitButton = nullptr;
    engine::TextLabel* sessionText = nullptr;

    // Builds the HUD (hidden) under the safe-area layer.
    static FishingHud* CreateDefault(engine::GameObject& safe);

    // Fades the HUD in (on) or out; blocks input only while on.
    void Show(bool on);
    // The bait button: the next held bait in catalogue order, then none.
    void CycleBait();
    // The lucky offer's reward: lucky time extended by three minutes.
    void GrantLucky();
    // "HH:MM  bucket" of a time of day in [0, 1).
    static std::string ClockText(float timeOfDay);

    void Start() override;
    void Update() override;

private:
    void Refresh(FishingController& f);
};

}  // namespace game
