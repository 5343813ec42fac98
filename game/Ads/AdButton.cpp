/*
 * Runs a reward offer from click to payout. Click checks the cooldown and hands a grant callback
 * to the ad service, which leads to Grant, where the cooldown is stored and the reward is run.
 * Update polls the same stored end time each frame to switch the button and label between
 * countdown and ready text, so no timer lives in the component.
 */
#include "Ads/AdButton.h"

#include <cmath>

#include "Ads/AdService.h"
#include "Ads/AdText.h"
#include "Audio/AudioManager.h"
#include "Core/GameManager.h"
#include "Core/SaveData.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace game {

void AdButton::SetSoundPlayer(SoundPlayer player) { sound_ = std::move(player); }

// A hook takes every sound. Otherwise any name but "error" plays the click sound, and without a
// hub or audio manager nothing is heard.
void AdButton::PlaySound(const std::string& clip) {
    if (sound_) {
        sound_(clip, 1.0f, 0.05f);
        return;
    }
    GameManager* hub = GameManager::I();
    AudioManager* audio = hub ? hub->Audio() : nullptr;
    if (!audio) return;
    audio->Play(clip == "error" ? audio->sounds.error : audio->sounds.click, 1.0f, 0.05f);
}

engine::Button* AdButton::TargetButton() const { return button_.Get(); }

void AdButton::Awake() {
    button_.Reset(gameObject().GetComponent<engine::Button>());
    if (engine::Button* b = button_.Get()) {
        // The listener holds a weak handle, so a click that arrives after this component is gone
        // does nothing.
        engine::Weak<AdButton> self(this);
        b->OnClick().AddListener([self] {
            if (AdButton* me = self.Get()) me->Click();
        });
    }
    if (engine::TextLabel* l = label.Get()) {
        readyText_ = AdText::Fix(l->Text());
        l->SetText(readyText_);
    }
    if (badge) badge->SetActive(false);
}

void AdButton::SetPlacement(AdPlacement p, float cooldown) {
    placement = p;
    if (cooldown >= 0) cooldownSeconds = cooldown;
}

// The reward is replaced even when no text is given; the caption then stays. During a cooldown a
// new caption shows only until the next Update writes the countdown back.
void AdButton::SetReward(std::function<void()> onReward, const std::string* text) {
    reward_ = std::move(onReward);
    if (!text) return;
    readyText_ = AdText::Fix(*text);
    if (engine::TextLabel* l = label.Get()) l->SetText(readyText_);
}

// Without a save there is nowhere to keep an end time, so the offer counts as ready.
float AdButton::Remaining() const {
    if (cooldownSeconds <= 0) return 0;
    const SaveData* save = AdService::ActiveSave();
    if (!save) return 0;
    int64_t left = save->AdCooldownUntil(static_cast<int>(placement)) - engine::Time::WallClock();
    return left > 0 ? static_cast<float>(left) : 0.0f;
}

// Minutes are not carried into hours: 3725 gives "62:05".
std::string AdButton::CountdownText(float seconds) {
    int64_t minutes = static_cast<int64_t>(std::floor(seconds / 60.0f));
    int64_t secs = static_cast<int64_t>(std::floor(std::fmod(seconds, 60.0f)));
    return engine::Format("{0}:{1:00}", minutes, secs);
}

void AdButton::Update() {
    engine::TextLabel* l = label.Get();
    // Without a cooldown the label and the button's interactable state are left alone, so other
    // code may control them.
    if (cooldownSeconds <= 0 || !l) return;
    float r = Remaining();
    if (engine::Button* b = button_.Get()) b->SetInteractable(r <= 0);
    std::string text = r > 0 ? CountdownText(r) : readyText_;
    if (l->Text() != text) l->SetText(text);
}

void AdButton::Click() {
    // Update does not disable a button that has no label, and Click is public, so the cooldown has
    // to be checked here as well.
    if (Remaining() > 0) {
        PlaySound("error");
        return;
    }
    PlaySound("click");
    engine::Weak<AdButton> self(this);
    // The callback may outlive this button, hence the weak handle; if the button is gone, nothing
    // is granted.
    auto grant = [self] {
        if (AdButton* me = self.Get()) me->Grant();
    };
    if (AdService* service = AdService::I()) service->ShowRewarded(placement, grant);
    else grant();  // an offer is always paid, even in a scene without the service
}

void AdButton::Grant() {
    // The cooldown is stored before the reward runs.
    if (cooldownSeconds > 0) {
        // Without a save the cooldown is skipped but the reward below is still paid.
        if (SaveData* save = AdService::ActiveSave())
            save->SetAdCooldown(static_cast<int>(placement),
                                engine::Time::WallClock() + engine::SecondsToInt64(cooldownSeconds));
    }
    if (reward_) reward_();
}

}  // namespace game
