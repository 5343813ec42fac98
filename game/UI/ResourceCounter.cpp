/*
 * Polls the bank once a frame for the balance and eases the displayed number towards it, while the
 * bank's change event serves just to start the red tint. Start subscribes and OnDestroy
 * unsubscribes; in between, Update turns the shared red timer into a colour and writes the label.
 * Deny sets the same timer and adds a sideways shake, which runs as a tween outside Update.
 */
#include "UI/ResourceCounter.h"

#include <algorithm>
#include <cmath>

#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Core/ResourceBank.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace game {

engine::RectTransform* ResourceCounter::IconRect() const { return icon ? icon->Rect() : nullptr; }

engine::RectTransform* ResourceCounter::PunchRect() {
    return punchTarget ? punchTarget : &engine::RectTransform::Of(gameObject());
}

void ResourceCounter::Start() {
    GameManager* gm = GameManager::I();
    // Without a manager here there is no subscription, so spends do not tint the number; Update
    // still follows the balance once a manager with a save exists.
    if (!gm) return;
    bank_ = &gm->Bank();
    engine::Weak<ResourceCounter> self(this);
    subscription_ = bank_->Changed.Add([self](ResourceType t, double delta) {
        if (ResourceCounter* c = self.Get()) c->OnChanged(t, delta);
    });
}

void ResourceCounter::OnDestroy() {
    GameManager* gm = GameManager::I();
    // Remove runs only on the bank that was subscribed to, as the id means nothing to another one.
    if (gm && bank_ && &gm->Bank() == bank_ && subscription_) gm->Bank().Changed.Remove(subscription_);
    bank_ = nullptr;
    subscription_ = 0;
}

void ResourceCounter::OnChanged(ResourceType t, double delta) {
    // The larger value wins, so a spend just after a refusal does not cut the longer red short.
    if (t == type && delta < 0) redTimer_ = std::max(redTimer_, kSpendRed);
}

void ResourceCounter::Update() {
    GameManager* gm = GameManager::I();
    if (!gm || !gm->HasSave()) return;
    double target = gm->Bank().Get(type);
    // The first frame with a save takes the balance as it is, so the number does not count up from
    // 0.
    if (!initialised_) {
        shown_ = target;
        initialised_ = true;
    }
    // The factor is capped at 1 to prevent overshoot: a 0.2 s frame would give 1.6 and carry the
    // number past its target.
    if (std::fabs(target - shown_) >= 0.5)
        shown_ += (target - shown_) * std::min(1.0, kEasePerSecond * static_cast<double>(engine::Time::UnscaledDeltaTime()));
    else
        shown_ = target;
    glm::vec4 color = baseColor;
    if (redTimer_ > 0) {
        redTimer_ -= engine::Time::UnscaledDeltaTime();
        float k = std::clamp(redTimer_ / kSpendRed, 0.0f, 1.0f);
        color = baseColor + (glm::vec4(1, 0.3f, 0.25f, 1) - baseColor) * k;
    }
    if (valueText) {
        std::string text = NumberFormat::Short(std::nearbyint(shown_));
        if (text != valueText->Text()) valueText->SetText(text);
        valueText->SetColor(color);
    }
}

void ResourceCounter::OnIconArrived() {
    Tween::Punch(&PunchRect()->transform(), 0.15f, 0.2f, true);
    if (icon) Tween::Punch(&icon->transform(), 0.35f, 0.2f, true);
}

void ResourceCounter::Deny() {
    redTimer_ = kDenyRed;
    engine::RectTransform* rt = PunchRect();
    // A refusal during a shake restarts it from the resting place, so quick
    // refusals never walk the counter off its spot.
    if (!shaking_) shakeBase_ = rt->AnchoredPosition();
    shaking_ = true;
    if (shake_) shake_->Kill();
    glm::vec2 base = shakeBase_;
    engine::Weak<engine::RectTransform> w(rt);
    engine::Weak<ResourceCounter> self(this);
    shake_ = Tween::Run(
        0.35f,
        [w, base](float k) {
            if (engine::RectTransform* r = w.Get())
                r->SetAnchoredPosition(base + glm::vec2(10.0f * std::sin(40.0f * k) * (1 - k), 0));
        },
        Ease::Linear,
        [w, base, self] {
            if (engine::RectTransform* r = w.Get()) r->SetAnchoredPosition(base);
            if (ResourceCounter* c = self.Get()) c->shaking_ = false;
        },
        0, true, this);
}

}  // namespace game
