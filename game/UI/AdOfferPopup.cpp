/*
 * Fills the popup's authored parts and gives its reward button a callback; that callback and the
 * close button hold the popup by weak reference, so either may fire after it is gone.
 */
#include "UI/AdOfferPopup.h"

#include "Ads/AdButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace game {

void AdOfferPopup::Awake() {
    UIPopup::Awake();
    engine::Weak<AdOfferPopup> self(this);
    if (closeButton)
        closeButton->OnClick().AddListener([self] {
            if (AdOfferPopup* p = self.Get()) p->Close();
        });
}

void AdOfferPopup::Show(const std::string& title, const std::string& body, const engine::Sprite* sprite,
                        AdPlacement placement, const std::string& cta, std::function<void()> reward) {
    if (titleText) titleText->SetText(title);
    if (bodyText) bodyText->SetText(body);
    if (icon) {
        icon->SetSprite(sprite);
        icon->SetEnabled(sprite != nullptr);
    }
    if (adButton) {
        adButton->SetPlacement(placement, -1);
        engine::Weak<AdOfferPopup> self(this);
        adButton->SetReward(
            [self, reward] {
                if (AdOfferPopup* p = self.Get()) p->Close();
                // Runs even when the popup no longer exists, because the caller's reward was
                // captured by value.
                if (reward) reward();
            },
            cta);
    }
    Open();
}

}  // namespace game
