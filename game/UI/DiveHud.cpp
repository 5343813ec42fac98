/*
 * Draws the air, the loot counts and the surface button of a running dive. Update reads the dive
 * controller afresh each frame and pushes its figures into whichever widgets are set, so nothing
 * about the dive is stored here. Control runs the other way through the surface button, which
 * calls Ascend on that controller. CreateDefault leaves the HUD inactive and transparent, and Show
 * has to switch it on.
 */
#include "UI/DiveHud.h"

#include <algorithm>
#include <cmath>

#include "Core/GameManager.h"
#include "Diving/DiveController.h"
#include "UI/UIBar.h"
#include "UI/UIKit.h"
#include "Util/Tween.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

namespace {

// Looked up on each use instead of being kept, and null without a game manager, so callers must
// test the result.
DiveController* Dive() {
    GameManager* hub = GameManager::I();
    return hub ? hub->Dive() : nullptr;
}

}  // namespace

// Rounds up, so 5.2 reads as 6 and 0 appears only once the air is really gone; a negative amount
// is raised to 0 first.
std::string DiveHUD::OxygenText(float oxygen) {
    return engine::Format(kOxygen, static_cast<int64_t>(std::ceil(std::max(0.0f, oxygen))));
}

std::string DiveHUD::LootText(int collected, int remaining) { return engine::Format(kLoot, collected, remaining); }

void DiveHUD::Awake() {
    if (surfaceButton)
        surfaceButton->OnClick().AddListener([] {
            if (DiveController* d = Dive()) d->Ascend();
        });
}

void DiveHUD::Show(bool v) {
    // Switched on before the fade starts, as an inactive object would not be drawn. When hiding,
    // it stays active until the fade's callback.
    if (v) gameObject().SetActive(true);
    if (!group) {
        gameObject().SetActive(v);
        return;
    }
    // Input follows the request at once, not the end of the fade, so a HUD that is fading out no
    // longer catches touches.
    group->SetBlocksRaycasts(v);
    // The callback can run after the HUD is destroyed; through the weak reference it then does
    // nothing.
    engine::Weak<engine::GameObject> self(&gameObject());
    Tween::Fade(group, v ? 1.0f : 0.0f, 0.4f, [self, v] {
        if (engine::GameObject* go = self.Get(); go && !v) go->SetActive(false);
    });
}

void DiveHUD::Update() {
    DiveController* d = Dive();
    if (!d || !d->Active()) return;
    const float max = d->MaxOxygen();
    // A maximum of 0 gives an empty bar instead of a division by zero.
    if (oxygenBar) oxygenBar->SetValue(max > 0 ? d->Oxygen() / max : 0.0f);
    const float now = static_cast<float>(engine::Time::UnscaledTime());
    if (d->Oxygen() > DiveController::kWarnBelow) {
        if (oxygenBar) oxygenBar->SetColor({0.35f, 0.85f, 1, 1});
        if (oxygenPanel) oxygenPanel->transform().SetLocalScale(glm::vec3(1.0f));
    } else {
        // A triangle wave on unscaled time: p is 0 at 0 s, 1 at 1/3 s and 0 again at 2/3 s. The
        // colour below runs from red at 0 to white at 1.
        const float p = std::clamp(1 - std::abs(std::fmod(3 * now, 2.0f) - 1), 0.0f, 1.0f);
        if (oxygenBar) oxygenBar->SetColor({1, 0.3f + 0.7f * p, 0.25f + 0.75f * p, 1});
        if (oxygenPanel) oxygenPanel->transform().SetLocalScale(glm::vec3(1 + 0.03f * std::sin(10 * now)));
    }
    if (oxygenText) oxygenText->SetText(OxygenText(d->Oxygen()));
    if (lootText) lootText->SetText(LootText(d->Collected(), d->Remaining()));
}

DiveHUD* DiveHUD::CreateDefault(engine::GameObject& layer) {
    using engine::TextAnchor;
    engine::RectTransform& root = engine::UIBuild::CreateElement(layer, "DiveHUD");
    root.Stretch();
    auto* hud = root.gameObject().AddComponent<DiveHUD>();
    hud->group = root.gameObject().AddComponent<engine::CanvasGroup>();
    hud->group->SetAlpha(0);
    hud->group->SetBlocksRaycasts(false);

    // The oxygen chip at the top centre: seconds above the bar, loot below.
    engine::Image* chip = UIKit::Chip(root.gameObject(), "OxygenPanel");
    chip->Rect()->Place({0.5f, 1}, {0, -120}, {560, 150});
    hud->oxygenPanel = chip->Rect();
    hud->oxygenText = UIKit::Label(chip->gameObject(), "Oxygen", OxygenText(0), 34, {1, 1, 1, 1},
                                   TextAnchor::MiddleCenter, true);
    hud->oxygenText->Rect()->Place({0.5f, 1}, {0, -12}, {520, 44});
    engine::Image* track = engine::UIBuild::CreateBar(chip->gameObject(), "OxygenBar", {0.05f, 0.12f, 0.2f, 0.9f},
                                                      {0.35f, 0.85f, 1, 1}, 0);
    track->Rect()->Place({0.5f, 0.5f}, {0, -2}, {500, 26});
    track->SetCornerRadius(13);
    hud->oxygenBar = track->gameObject().AddComponent<UIBar>();
    // The bar's moving part is found by its child name; without it the bar keeps no fill
    // references.
    if (auto* f = track->transform().Find("Fill")) {
        hud->oxygenBar->fill = f->gameObject().GetComponent<engine::RectTransform>();
        hud->oxygenBar->fillImage = f->gameObject().GetComponent<engine::Image>();
    }
    hud->oxygenBar->SetInstant(1);
    hud->lootText = UIKit::Label(chip->gameObject(), "Loot", LootText(0, 0), 26, UIKit::PaleBlue(),
                                 TextAnchor::MiddleCenter);
    hud->lootText->Rect()->Place({0.5f, 0}, {0, 12}, {520, 36});

    hud->surfaceButton = UIKit::TextButton(root.gameObject(), "Surface", kSurface, UIKit::Orange());
    hud->surfaceButton->gameObject().GetComponent<engine::RectTransform>()->Place({1, 0}, {-40, 60}, {240, 100});
    root.gameObject().SetActive(false);
    return hud;
}

}  // namespace game
