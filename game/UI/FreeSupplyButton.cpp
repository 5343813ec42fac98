/*
 * Cycles a supply offer between hidden and shown with one timer that serves both phases. Update
 * counts it down and calls Show or Hide when it runs out, and each of those flips visible_ and
 * reloads the timer for the next phase. The ad button's reward leads to Grant, which pays and then
 * hides, so visible_ doubles as the guard for one payment per showing.
 */
#include "UI/FreeSupplyButton.h"

#include <algorithm>
#include <cmath>

#include "Ads/AdButton.h"
#include "Core/Cost.h"
#include "Core/GameManager.h"
#include "Core/IHubRaft.h"
#include "UI/UIKit.h"
#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "UI/UISound.h"
#include "Util/Tween.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace game {

bool FreeSupplyButton::Eligible() {
    GameManager* gm = GameManager::I();
    if (!gm || !gm->Started()) return false;
    const UILinks& l = UILinks::I();
    return UILinks::Ask(l.tutorialDone) && !UILinks::Ask(l.diveActive) && !UILinks::Ask(l.storyPlaying);
}

void FreeSupplyButton::Start() {
    timer_ = firstDelay;
    engine::Weak<FreeSupplyButton> self(this);
    // The reward holds a weak reference because it may come back after this component has been
    // destroyed.
    if (adButton)
        adButton->SetReward([self] {
            if (FreeSupplyButton* b = self.Get()) b->Grant();
        });
    if (body) body->gameObject().SetActive(false);
    visible_ = false;
}

void FreeSupplyButton::Update() {
    // An early return freezes the countdown, the bobbing and the phase alike, so a button already
    // on screen stays up until play is eligible again.
    if (!Eligible()) return;
    timer_ -= engine::Time::DeltaTime();
    if (visible_) {
        // Rounding up keeps the last second readable: 39.2 shows 40 and 0.1 shows 1.
        if (timerText) timerText->SetText(engine::Format(kSeconds, static_cast<int>(std::ceil(std::max(0.0f, timer_)))));
        if (body) {
            glm::vec2 p = body->AnchoredPosition();
            // Only y moves, by 8 px either way about every 2.5 s, and x is kept. Unscaled time
            // keeps the bob going when the game's time scale is zero, although the countdown then
            // stands still.
            body->SetAnchoredPosition({p.x, 8.0f * static_cast<float>(std::sin(2.5 * engine::Time::UnscaledTime()))});
        }
        if (timer_ <= 0) Hide();
    } else if (timer_ <= 0) {
        Show();
    }
}

// An already visible button is left alone, so its countdown is not restarted.
void FreeSupplyButton::ForceShow() {
    if (!visible_) Show();
}

void FreeSupplyButton::Show() {
    visible_ = true;
    timer_ = visibleFor;
    if (body) {
        body->gameObject().SetActive(true);
        Tween::Scale(&body->gameObject().transform(), glm::vec3(0.0f), glm::vec3(1.0f), 0.5f, Ease::OutBack, {}, 0, true);
    }
    if (timerText) timerText->SetText(engine::Format(kSeconds, static_cast<int>(std::ceil(std::max(0.0f, timer_)))));
    UISound::Play("coin", 0.7f, 0.05f);
}

void FreeSupplyButton::Hide() {
    visible_ = false;
    timer_ = interval;
    if (body) body->gameObject().SetActive(false);
}

void FreeSupplyButton::Grant() {
    // A reward that lands after the showing ended (or a second one for the
    // same showing) pays nothing.
    if (!visible_) return;
    GameManager* gm = GameManager::I();
    if (gm) {
        Cost pack = gm->SupplyPack(Cost(300, 150, 100, 30));
        const UILinks& l = UILinks::I();
        // The burst starts at the hero if that link is set, otherwise at the raft's root,
        // otherwise at the world origin.
        glm::vec3 at = l.heroPosition ? l.heroPosition() : (gm->RaftLink() ? gm->RaftLink()->RootPosition() : glm::vec3(0.0f));
        gm->GrantPack(pack, at + glm::vec3(0, 2, 0));
        if (UIManager* ui = gm->UI()) ui->ShowToast(kGranted, 2);
    }
    // This also runs when there is no game manager, so the interval starts either way. Clearing
    // visible_ here is what makes a repeated reward stop at the check above.
    Hide();
}

// --- Default look -------------------------------------------------------------------------

FreeSupplyButton* FreeSupplyButton::CreateDefault(engine::GameObject& hud) {
    // Right edge, between the counters and the dive and fishing buttons.
    engine::RectTransform& holder = UIKit::Element(hud, "FreeSupply", {1, 0.5f}, {-30, 60}, {150, 170});
    auto* f = holder.gameObject().AddComponent<FreeSupplyButton>();
    engine::RectTransform& bodyRect = UIKit::Element(holder.gameObject(), "Body", {0.5f, 0.5f}, {0, 0}, {150, 170});
    f->body = &bodyRect;
    engine::Button* face = UIKit::CardButton(bodyRect.gameObject(), "Button", "chest", kCaption, UIKit::Orange(), {1, 1, 1, 1});
    face->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 1}, {0, 0}, {150, 140});
    f->adButton = face->gameObject().AddComponent<AdButton>();
    f->adButton->placement = AdPlacement::FreeSupply;
    // The caption is found by its child name "Label"; without such a child the ad button gets no
    // label from here.
    if (auto* l = face->transform().Find("Label"))
        f->adButton->label = engine::Weak<engine::TextLabel>(l->gameObject().GetComponent<engine::TextLabel>());
    engine::Image* chip = UIKit::Chip(bodyRect.gameObject(), "Timer");
    chip->Rect()->Place({0.5f, 0}, {0, 0}, {110, 40});
    f->timerText = UIKit::Label(chip->gameObject(), "Text", "", 26, {1, 0.9f, 0.45f, 1}, engine::TextAnchor::MiddleCenter, true);
    bodyRect.gameObject().SetActive(false);
    return f;
}

}  // namespace game
