/*
 * Fills one cell of a relic grid and builds the default look of such a cell. Bind stores the
 * relic, sets its sprite and rewires the click; Refresh then paints ownership, level and selection
 * from the values its caller passes. Bind has to come first, because Refresh does nothing until a
 * relic is stored. The slot keeps no level of its own, so a change shows only after another
 * Refresh.
 */
#include "UI/RelicSlot.h"

#include "Data/RelicDefinition.h"
#include "Data/RelicInfo.h"
#include "Relics/RelicManager.h"
#include "UI/ButtonFeedback.h"
#include "UI/UIKit.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace game {

namespace {
// Nearly black tint for the icon of a relic not yet found, leaving little more than its outline.
constexpr glm::vec4 kSilhouette{0.08f, 0.1f, 0.14f, 0.85f};
}

std::string RelicSlot::IconOf(const RelicDefinition& d) { return d.icon.empty() ? std::string("relic") : d.icon; }

void RelicSlot::Bind(const RelicDefinition* relic, std::function<void(const RelicDefinition*)> onClick) {
    def_ = relic;
    if (icon && relic) icon->SetSprite(IconOf(*relic));
    if (!button) return;
    button->OnClick().RemoveAllListeners();
    // The handler holds the raw relic pointer given here, so the definition must outlive the
    // binding. An empty handler leaves the button with no listener.
    if (onClick) button->OnClick().AddListener([onClick, relic] { onClick(relic); });
}

void RelicSlot::Refresh(int level, bool isSelected) {
    if (!def_) return;
    const glm::vec4 c = RelicInfo::QualityColor(def_->quality);
    const bool owned = level > 0;
    // Level 0 counts as not found: the frame keeps the quality's hue at 45 percent, so a channel
    // of 0.8 becomes 0.36, at full alpha.
    if (frame) frame->SetColor(owned ? c : glm::vec4(0.45f * c.x, 0.45f * c.y, 0.45f * c.z, 1));
    if (glow) glow->SetColor({c.x, c.y, c.z, owned ? 0.55f : 0.12f});
    if (icon) icon->SetColor(owned ? glm::vec4(1) : kSilhouette);
    if (nameText) nameText->SetText(owned ? def_->displayName : std::string(kUnknown));
    if (levelText) {
        const int top = RelicManager::MaxLevelOf(*def_);
        // With a top level of 5, level 0 gives an empty text, 3 gives "Lv.3", and 5 or more gives
        // MAX.
        levelText->SetText(!owned ? std::string() : level < top ? engine::Format(kLevel, level) : std::string(kMax));
    }
    if (selected) selected->SetActive(isSelected);
}

const engine::Template& RelicSlot::DefaultTemplate() {
    static const engine::Template t("RelicSlot", [](engine::Scene& scene) {
        using engine::TextAnchor;
        engine::GameObject* root = scene.CreateObject("RelicSlot");
        engine::RectTransform::Of(*root).Place({0.5f, 0.5f}, {0, 0}, {kSize, kSize});
        auto* slot = root->AddComponent<RelicSlot>();
        // The selection marker sits behind the frame, a little larger.
        engine::Image* mark = UIKit::Panel(*root, "Selected", {1.0f, 0.86f, 0.3f, 1}, 30);
        // Negative insets push the marker 8 units past each edge, making it 176 by 176 around a
        // 160 slot.
        mark->Rect()->Stretch(-8, -8, -8, -8);
        slot->selected = &mark->gameObject();
        engine::Image* frame = UIKit::Panel(*root, "Frame", {1, 1, 1, 1}, 24);
        frame->Rect()->Stretch(0, 0, 0, 0);
        frame->SetRaycastTarget(true);
        slot->frame = frame;
        slot->button = root->AddComponent<engine::Button>();
        slot->button->SetTargetGraphic(frame);
        root->AddComponent<ButtonFeedback>();
        engine::Image* face = UIKit::Panel(*root, "Face", {0.1f, 0.13f, 0.2f, 1}, 18);
        face->Rect()->Stretch(6, 6, 6, 6);
        engine::Image* glow = UIKit::Panel(*root, "Glow", {1, 1, 1, 0.5f}, 1000);
        glow->Rect()->Place({0.5f, 0.5f}, {0, 14}, {100, 100});
        slot->glow = glow;
        slot->icon = UIKit::Icon(*root, "Icon", "relic", 76, {0.5f, 0.5f}, {0, 14});
        slot->nameText = UIKit::Label(*root, "Name", "", 22, {1, 1, 1, 1}, TextAnchor::MiddleCenter, true);
        slot->nameText->SetOverflow(engine::TextLabel::Overflow::Ellipsis);
        slot->nameText->Rect()->Place({0.5f, 0}, {0, 8}, {kSize - 16, 32});
        slot->levelText = UIKit::Label(*root, "Level", "", 20, {1.0f, 0.86f, 0.3f, 1}, TextAnchor::MiddleRight, true);
        slot->levelText->Rect()->Place({1, 1}, {-12, -8}, {90, 28});
        return root;
    });
    return t;
}

}  // namespace game
