/*
 * Fills a reusable grid cell from the caller's data and, on a click, hands the cell itself to the
 * caller's callback, which can read Payload() to tell what was picked.
 */
#include "UI/ItemCell.h"

#include "Data/QualityInfo.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace game {

void ItemCell::Bind(const engine::Sprite* sprite, ItemQuality quality, const std::string& name, const std::string& count,
                    std::any payload, std::function<void(ItemCell&)> click, bool isEquipped, bool unknown) {
    payload_ = std::move(payload);
    if (icon) {
        icon->SetSprite(sprite);
        icon->SetEnabled(sprite != nullptr);
        icon->SetColor(unknown ? glm::vec4(0.08f, 0.1f, 0.14f, 0.85f) : glm::vec4(1.0f));
    }
    if (frame) frame->SetColor(unknown ? glm::vec4(0.45f, 0.45f, 0.5f, 1) : QualityInfo::Color(quality));
    if (nameText) nameText->SetText(unknown ? std::string(kUnknownName) : name);
    if (countText) countText->SetText(count);
    if (equipped) equipped->SetActive(isEquipped);
    // A re-bound cell starts unselected, so an owner that wants it marked calls SetSelected after
    // Bind.
    if (selected) selected->SetActive(false);
    if (button) {
        button->OnClick().RemoveAllListeners();
        // The listener holds the cell weakly, so a click after the cell is gone does nothing; an
        // empty click is allowed.
        engine::Weak<ItemCell> self(this);
        button->OnClick().AddListener([self, click] {
            if (ItemCell* c = self.Get())
                if (click) click(*c);
        });
    }
}

void ItemCell::SetSelected(bool on) {
    if (selected) selected->SetActive(on);
}

}  // namespace game
