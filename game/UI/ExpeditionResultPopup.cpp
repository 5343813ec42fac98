/*
 * Turns a finished expedition into four strings and shows them in a popup. Compose does the
 * wording and touches no widget; Show copies its strings into whichever labels exist, opens the
 * popup and plays the sound. CreateDefault builds the window and stores the parts in the pointers
 * that Show and Awake test before use. Awake connects the OK button only if its pointer is already
 * set by then.
 */
#include "UI/ExpeditionResultPopup.h"

#include "Core/NumberFormat.h"
#include "Data/ExpeditionRegion.h"
#include "Data/ItemDefinition.h"
#include "Data/QualityInfo.h"
#include "Data/RelicDefinition.h"
#include "Data/SpecialtyInfo.h"
#include "Data/VehicleInfo.h"
#include "UI/UIKit.h"
#include "UI/UISound.h"
#include "engine/ui/Image.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace game {

ExpeditionResultPopup::Texts ExpeditionResultPopup::Compose(const ExpeditionManager::Result& r) {
    // Fields left untouched below stay empty strings, so a result without a log or loot still
    // gives valid text for its label.
    Texts t;
    // The region may be null; the title then names neither the vessel nor a place.
    t.title = r.region ? engine::Format(kTitle, VehicleInfo::Name(r.vehicle), r.region->displayName)
                       : std::string(kTitleNoRegion);
    if (r.log) t.log = std::string(kLogOpen) + *r.log + kLogClose;

    // The line break puts the items on their own line below the resources; with no resources the
    // items start the text.
    if (!r.resources.IsZero()) t.loot += NumberFormat::CostText(r.resources) + "\n";
    for (const ItemAmount& it : r.items) {
        // An entry without a definition has no name or quality to print, so it is skipped and its
        // amount is not shown.
        if (!it.item) continue;
        t.loot += QualityInfo::Rich(it.item->quality, it.item->displayName) + " ×" + std::to_string(it.amount) + "   ";
    }
    // The relic and doubled texts begin with their own line break, so nothing has to be added
    // after the last item.
    if (r.relic) t.loot += engine::Format(kRelic, r.relic->displayName);
    if (r.doubled) t.loot += kDoubled;

    if (!r.rescued.empty()) {
        t.people = engine::Format(kRescued, static_cast<int>(r.rescued.size()));
        for (const SurvivorSave& s : r.rescued)
            t.people += s.name + " " + SpecialtyInfo::Stars(s.rank) + " " + SpecialtyInfo::Name(s.specialty) + "   ";
    } else {
        // An empty rescue list gets a sentence of its own instead of a count of 0.
        t.people = kNobody;
    }
    return t;
}

void ExpeditionResultPopup::Awake() {
    UIPopup::Awake();
    // The listener holds a weak handle, so a click that arrives after the popup is gone does
    // nothing.
    engine::Weak<ExpeditionResultPopup> self(this);
    if (okButton)
        okButton->OnClick().AddListener([self] {
            if (ExpeditionResultPopup* p = self.Get()) p->Close();
        });
}

void ExpeditionResultPopup::Show(const ExpeditionManager::Result& r) {
    const Texts t = Compose(r);
    if (titleText) titleText->SetText(t.title);
    // Empty strings are written too; otherwise the log of an earlier result would stay visible in
    // a reused popup.
    if (logText) logText->SetText(t.log);
    if (lootText) lootText->SetText(t.loot);
    if (peopleText) peopleText->SetText(t.people);
    Open();
    UISound::Play("chestOpen", 1.0f, 0.05f);
}

ExpeditionResultPopup* ExpeditionResultPopup::CreateDefault(engine::GameObject& layer) {
    using engine::TextAnchor;
    UIKit::Shell s = UIKit::PopupShell(layer, "ExpeditionResultPopup", {1000, 720});
    auto* p = s.root->AddComponent<ExpeditionResultPopup>();
    p->group = s.group;
    p->window = s.window;
    p->titleText = s.title;
    engine::GameObject& win = s.window->gameObject();
    // Rich text is on because Compose puts colour and italic tags into its strings, and wrapping
    // because their length varies with the result.
    auto label = [&win](const char* name, float size, glm::vec2 pos, glm::vec2 box, const glm::vec4& color) {
        engine::TextLabel* l = UIKit::Label(win, name, "", size, color, TextAnchor::MiddleCenter, false);
        l->SetRichText(true);
        l->SetWrap(true);
        l->Rect()->Place({0.5f, 0.5f}, pos, box);
        return l;
    };
    p->logText = label("Log", 28, {0, 200}, {880, 80}, UIKit::SoftInkColor());
    // The haul sits on a dark tray: item names come in their quality's
    // colour, and common ones are near-white.
    engine::Image* tray = UIKit::Panel(win, "LootTray", {0.12f, 0.15f, 0.23f, 0.94f}, 24);
    // Centred on the same point as the loot label, the tray leaves 20 units at each side of it and
    // 8 above and below.
    tray->Rect()->Place({0.5f, 0.5f}, {0, 60}, {920, 196});
    p->lootText = label("Loot", 32, {0, 60}, {880, 180}, {1, 1, 1, 1});
    p->peopleText = label("People", 28, {0, -110}, {880, 140}, UIKit::InkColor());
    p->okButton = UIKit::TextButton(win, "Ok", kOk, UIKit::Green());
    p->okButton->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {0, 40}, {320, 96});
    return p;
}

}  // namespace game
