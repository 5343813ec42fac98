/*
 * Switches a popup's state first and animates after: isOpen_ and the shared openCount_ change at
 * once, the tweens then run on their own, and a closed popup's object is switched off only when
 * its fade ends.
 */
#include "UI/UIPopup.h"

#include "Core/GameManager.h"
#include "UI/UISound.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace game {

GameManager* UIPopup::GM() { return GameManager::I(); }

void UIPopup::Awake() {
    if (!isOpen_) gameObject().SetActive(false);
}

void UIPopup::Open() {
    if (!isOpen_) {
        // IsOpen first: a popup whose set-up runs on this activation stays up.
        isOpen_ = true;
        ++openCount_;
        gameObject().SetActive(true);
        transform().SetAsLastSibling();
        if (group) {
            group->SetAlpha(0);
            group->SetBlocksRaycasts(true);
            Tween::Fade(group, 1.0f, 0.15f);
        }
        if (window)
            Tween::Scale(&window->transform(), glm::vec3(0.7f), glm::vec3(1.0f), 0.35f, Ease::OutBack, {}, 0, true);
        UISound::Play("open", 0.7f, 0);
    }
    OnOpened();
}

void UIPopup::Close() {
    if (!isOpen_) return;
    isOpen_ = false;
    openCount_ = openCount_ > 0 ? openCount_ - 1 : 0;
    // Clicks stop at once, while the popup is still visible and fading.
    if (group) group->SetBlocksRaycasts(false);
    UISound::Play("close", 0.6f, 0);
    if (window)
        Tween::Scale(&window->transform(), glm::vec3(1.0f), glm::vec3(0.8f), 0.15f, Ease::InBack, {}, 0, true);
    engine::Weak<UIPopup> self(this);
    // The weak handle covers a popup destroyed during the fade; the isOpen_ test keeps a late
    // callback from hiding one that was reopened.
    auto hide = [self] {
        if (UIPopup* p = self.Get())
            if (!p->isOpen_) p->gameObject().SetActive(false);
    };
    if (group)
        Tween::Fade(group, 0.0f, 0.15f, hide);
    else
        hide();
    OnClosed();
}

void UIPopup::OnDestroy() {
    // A closed popup has already given back its count in Close.
    if (isOpen_) {
        isOpen_ = false;
        openCount_ = openCount_ > 0 ? openCount_ - 1 : 0;
    }
}

}  // namespace game
