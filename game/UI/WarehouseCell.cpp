/*
 * Builds item cells in code and hands them out from a vector that the caller keeps. Take copies
 * the given template, or the one from DefaultTemplate, until the requested index exists, then
 * activates that cell and returns it. Nothing here hides a kept cell again, so a caller that needs
 * fewer of them has to deactivate the rest. IconName stands apart from the cells and only chooses
 * a sprite name for an item.
 */
#include "UI/WarehouseCell.h"

#include "Data/ItemDefinition.h"
#include "UI/ButtonFeedback.h"
#include "UI/ItemCell.h"
#include "UI/UIKit.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace game {

std::string WarehouseCell::IconName(const ItemDefinition& d) {
    if (!d.icon.empty()) return d.icon;
    switch (d.category) {
        case ItemCategory::Material: return "scrap";
        case ItemCategory::Consumable: return "item";
        case ItemCategory::Treasure: return "chest";
        case ItemCategory::Bait: return "food";
        case ItemCategory::Fish: return "fish";
        case ItemCategory::Rod: return "hook";
    }
    // Catches a category value that matches no case, so a sprite name comes back for it too.
    return "item";
}

const engine::Template& WarehouseCell::DefaultTemplate() {
    static const engine::Template t("WarehouseCell", [](engine::Scene& scene) {
        using engine::TextAnchor;
        engine::GameObject* root = scene.CreateObject("ItemCell");
        engine::RectTransform::Of(*root).Place({0.5f, 0.5f}, {0, 0}, {kSize, kSize});
        auto* cell = root->AddComponent<ItemCell>();
        // Created before the frame so that it lies behind it. The negative insets push it 7 units
        // past each edge, 164 across against 150, and only that rim shows.
        engine::Image* mark = UIKit::Panel(*root, "Selected", {1.0f, 0.86f, 0.3f, 1}, 30);
        mark->Rect()->Stretch(-7, -7, -7, -7);
        mark->gameObject().SetActive(false);
        cell->selected = &mark->gameObject();
        engine::Image* frame = UIKit::Panel(*root, "Frame", {1, 1, 1, 1}, 24);
        frame->Rect()->Stretch(0, 0, 0, 0);
        frame->SetRaycastTarget(true);
        cell->frame = frame;
        cell->button = root->AddComponent<engine::Button>();
        cell->button->SetTargetGraphic(frame);
        root->AddComponent<ButtonFeedback>();
        engine::Image* face = UIKit::Panel(*root, "Face", {0.1f, 0.13f, 0.2f, 1}, 18);
        face->Rect()->Stretch(6, 6, 6, 6);
        cell->icon = UIKit::Icon(*root, "Icon", "wood", 84, {0.5f, 0.5f}, {0, 12});
        cell->nameText = UIKit::Label(*root, "Name", "", 21, {1, 1, 1, 1}, TextAnchor::MiddleCenter, true);
        cell->nameText->SetOverflow(engine::TextLabel::Overflow::Ellipsis);
        cell->nameText->Rect()->Place({0.5f, 0}, {0, 8}, {kSize - 16, 30});
        cell->countText = UIKit::Label(*root, "Count", "", 22, {1.0f, 0.9f, 0.55f, 1}, TextAnchor::MiddleRight, true);
        cell->countText->Rect()->Place({1, 1}, {-12, -8}, {100, 28});
        engine::Image* tick = UIKit::Panel(*root, "Equipped", UIKit::Green(), 1000);
        tick->Rect()->Place({0, 1}, {8, -8}, {34, 34});
        UIKit::Icon(tick->gameObject(), "Icon", "check", 24);
        tick->gameObject().SetActive(false);
        cell->equipped = &tick->gameObject();
        return root;
    });
    return t;
}

ItemCell* WarehouseCell::Take(std::vector<ItemCell*>& cells, int i, const engine::Template* tmpl,
                              engine::Transform& parent) {
    engine::Scene* scene = engine::Scene::Current();
    const engine::Template& t = tmpl ? *tmpl : DefaultTemplate();
    // Grows the vector one cell at a time: i = 3 on an empty vector makes four cells. Without a
    // current scene only cells already kept can be returned.
    while (scene && static_cast<int>(cells.size()) <= i) {
        engine::GameObject* go = scene->Instantiate(t, &parent);
        ItemCell* cell = go ? go->GetComponent<ItemCell>() : nullptr;
        // A failed copy adds nothing to cells, so carrying on would loop forever. The stray object
        // is destroyed before giving up.
        if (!cell) {
            if (go) scene->Destroy(go);
            return nullptr;
        }
        cells.push_back(cell);
    }
    // A negative i never enters the loop above and is turned away here.
    if (i < 0 || i >= static_cast<int>(cells.size())) return nullptr;
    cells[static_cast<size_t>(i)]->gameObject().SetActive(true);
    return cells[static_cast<size_t>(i)];
}

}  // namespace game
