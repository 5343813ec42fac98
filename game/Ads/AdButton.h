#pragma once
// AdButton: a reward-offer button, with an optional per-placement cooldown.
//
// Set-up (Awake) finds the Button on the same object, binds Click to it,
// rewrites the label's text with AdText::Fix (kept as the ready text) and
// hides the badge. A click grants through AdService::ShowRewarded; with
// cooldownSeconds > 0 the grant first stores the cooldown's end (UTC Unix
// seconds) for the placement in the save, so it runs on while the app is
// closed and is shared by every button of that placement. While cooling the
// button is not interactable and the label shows the time left as "m:ss"
// ("30:00" … "0:01"); a click then only plays the error sound.
//
// Sounds ("click", "error" at volume 1, pitch variation 0.05) go to the
// hub's audio manager, or to the hook set with SetSoundPlayer (tests).

#include <functional>
#include <string>

#include "Ads/AdPlacement.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class TextLabel;
}  // namespace engine

namespace game {

class AdButton : public engine::Component {
public:
    // --- Authored values (set before set-up) -----------------------------
    AdPlacement placement = AdPlacement::OfflineTriple;
    engine::GameObject* badge = nullptr;
    engine::Weak<engine::TextLabel> label;
    float cooldownSeconds = 0;

    AdPlacement Placement() const { return placement; }
    // cooldown < 0 keeps the authored cooldown.
    void SetPlacement(AdPlacement p, float cooldown);
    // The reward paid on a grant; a given text becomes the ready caption
    // (after AdText::Fix) and is shown at once.
    void SetReward(std::function<void()> onReward, const std::string* text = nullptr);
    void SetReward(std::function<void()> onReward, const std::string& text) { SetReward(std::move(onReward), &text); }
    // Seconds left of this placement's cooldown; 0 without one.
    float Remaining() const;
    // The click action (bound to the button).
    void Click();

    const std::string& ReadyText() const { return readyText_; }
    engine::Button* TargetButton() const;

    // "m:ss" of a positive number of seconds: 1800 → "30:00", 59.5 → "0:59".
    static std::string CountdownText(float seconds);

    // Replaces the audio manager as the sound output: clip name, volume,
    // pitch variation. Null goes back to the audio manager.
    using SoundPlayer = std::function<void(const std::string& clip, float volume, float pitchVariation)>;
    static void SetSoundPlayer(SoundPlayer player);

    void Awake() override;
    void Update() override;

private:
    static void PlaySound(const std::string& clip);
    void Grant();

    engine::Weak<engine::Button> button_;
    std::function<void()> reward_;
    std::string readyText_;

    static inline SoundPlayer sound_;
};

}  // namespace game
