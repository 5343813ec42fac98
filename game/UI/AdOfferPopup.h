#pragma once
// AdOfferPopup: a reward offer ("watch and get …") with an icon.
//
// Show sets the texts and the icon (hidden without a sprite), points the
// reward button at the placement (keeping its cooldown) with a reward that
// first closes this popup and then runs the caller's reward, and opens.
// The close button just closes.

#include <functional>
#include <string>

#include "Ads/AdPlacement.h"
#include "UI/UIPopup.h"

namespace engine {
class Button;
class Image;
class TextLabel;
struct Sprite;
}  // namespace engine

namespace game {

class AdButton;

class AdOfferPopup : public UIPopup {
public:
    engine::TextLabel* titleText = nullptr;
    engine::TextLabel* bodyText = nullptr;
    engine::Image* icon = nullptr;  // may be absent
    AdButton* adButton = nullptr;
    engine::Button* closeButton = nullptr;

    void Awake() override;
    void Show(const std::string& title, const std::string& body, const engine::Sprite* sprite, AdPlacement placement,
              const std::string& cta, std::function<void()> reward);
};

}  // namespace game
