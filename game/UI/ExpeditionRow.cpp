/*
 * Shows one voyage as a line of text, a bar and two reward buttons, and is rebound on each
 * refresh. Bind splits its work in two: rewards are set only when the voyage's identity changes,
 * while text, progress and button visibility are rewritten on each call. The reward callbacks
 * carry their own copy of the voyage and look the manager up when they run, so they depend neither
 * on the row nor on the caller's record. Create builds the parts and leaves the row unbound.
 */
#include "UI/ExpeditionRow.h"

#include <cmath>

#include "Ads/AdButton.h"
#include "Core/ExpeditionManager.h"
#include "Core/GameManager.h"
#include "Data/ExpeditionRegion.h"
#include "Data/VehicleInfo.h"
#include "UI/UIBar.h"
#include "UI/UIKit.h"
#include "UI/UIManager.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

namespace {

ExpeditionManager* Manager() { return GameManager::I() ? GameManager::I()->Expeditions() : nullptr; }

// Identity leaves out doubled and endUnix, which Bind copies separately for a voyage it already
// shows. Comparing them here would set the rewards again whenever one of them changed.
bool SameVoyage(const ExpeditionSave& a, const ExpeditionSave& b) {
    return a.seed == b.seed && a.regionId == b.regionId && a.vehicle == b.vehicle && a.startUnix == b.startUnix;
}

}  // namespace

std::string ExpeditionRow::LabelText(const ExpeditionSave& e, float remaining) {
    const GameManager* hub = GameManager::I();
    // An id that the config does not know, or a missing game manager, shows the placeholder name
    // instead of failing.
    const ExpeditionRegion* r = hub ? hub->Config().GetRegion(e.regionId) : nullptr;
    std::string text = VehicleInfo::Name(e.vehicle) + " → " + (r ? r->displayName : std::string(kUnknownRegion)) + "   ";
    if (remaining <= 0) {
        text += kComingHome;
    } else {
        // Rounds down and never splits off hours: 125.9 gives 2:05 and 3725 gives 62:05. The last
        // fraction of a second shows 0:00, and the homecoming text follows at zero.
        const int whole = static_cast<int>(std::floor(remaining));
        text += engine::Format("{0}:{1:00}", whole / 60, whole % 60);
    }
    if (e.doubled) text += kDoubledMark;
    return text;
}

void ExpeditionRow::Bind(const ExpeditionSave& e) {
    ExpeditionManager* m = Manager();
    // bound_ forces the first bind through, even if the default data_ happened to match the
    // voyage.
    if (!bound_ || !SameVoyage(e, data_)) {
        bound_ = true;
        data_ = e;
        // Captured by value, because e is only a reference to the caller's record and the
        // callbacks run later.
        const ExpeditionSave key = e;
        if (returnAd)
            returnAd->SetReward(
                [key] {
                    // The captured key is const inside the lambda, so the manager gets a local
                    // copy, and the key stays unchanged for a later call.
                    ExpeditionSave copy = key;
                    if (ExpeditionManager* mm = Manager()) mm->FinishNow(copy);
                },
                std::string(kReturnNow));
        if (doubleAd)
            doubleAd->SetReward(
                [key] {
                    ExpeditionSave copy = key;
                    if (ExpeditionManager* mm = Manager()) mm->Double(copy);
                    if (GameManager::I() && GameManager::I()->UI())
                        GameManager::I()->UI()->ShowToast(kDoubledToast, 1.8f);
                },
                std::string(kDoubleLoot));
    }
    // These two can change during the same voyage, so they are copied on each bind to keep Data()
    // current.
    data_.doubled = e.doubled;
    data_.endUnix = e.endUnix;
    // Without a manager the remaining time counts as 0: the label shows the homecoming text, the
    // bar is empty and the return offer is hidden.
    const float remaining = m ? m->Remaining(e) : 0.0f;
    if (label) label->SetText(LabelText(e, remaining));
    if (bar) bar->SetValue(m ? m->Progress01(e) : 0.0f);
    if (doubleAd) doubleAd->gameObject().SetActive(!e.doubled);
    if (returnAd) returnAd->gameObject().SetActive(remaining > 0);
}

ExpeditionRow* ExpeditionRow::Create(engine::GameObject& parent, const std::string& name) {
    using engine::TextAnchor;
    engine::Image* back = UIKit::Panel(parent, name, {1, 1, 1, 0.85f}, 18);
    back->Rect()->Place({0.5f, 1}, {0, 0}, {760, 110});
    engine::GameObject& go = back->gameObject();
    auto* row = go.AddComponent<ExpeditionRow>();
    row->label = UIKit::Label(go, "Label", "", 24, UIKit::InkColor(), TextAnchor::MiddleLeft, true);
    row->label->SetRichText(true);
    row->label->Rect()->Place({0, 1}, {20, -10}, {360, 52});
    row->label->SetOverflow(engine::TextLabel::Overflow::Ellipsis);
    engine::Image* track = engine::UIBuild::CreateBar(go, "Bar", {0.85f, 0.82f, 0.76f, 1}, UIKit::Blue(), 0);
    track->Rect()->Place({0, 0}, {20, 22}, {340, 18});
    row->bar = track->gameObject().AddComponent<UIBar>();
    // The bar's moving part is a child found by name; if it is absent, fill and fillImage are not
    // assigned here.
    if (auto* f = track->transform().Find("Fill")) {
        row->bar->fill = f->gameObject().GetComponent<engine::RectTransform>();
        row->bar->fillImage = f->gameObject().GetComponent<engine::Image>();
    }
    row->bar->SetInstant(0);
    // Both offers hang from the right edge. Their positions lie 190 apart and each is 180 wide,
    // which leaves a gap of 10.
    auto offer = [&go](const char* id, const char* caption, glm::vec2 pos, AdPlacement placement) {
        engine::Button* b = UIKit::TextButton(go, id, caption, UIKit::Orange());
        b->gameObject().GetComponent<engine::RectTransform>()->Place({1, 0.5f}, pos, {180, 76});
        auto* ad = b->gameObject().AddComponent<AdButton>();
        ad->placement = placement;
        if (auto* l = b->transform().Find("Label"))
            ad->label = engine::Weak<engine::TextLabel>(l->gameObject().GetComponent<engine::TextLabel>());
        return ad;
    };
    row->returnAd = offer("ReturnAd", kReturnNow, {-206, 0}, AdPlacement::ExpeditionReturn);
    row->doubleAd = offer("DoubleAd", kDoubleLoot, {-16, 0}, AdPlacement::ExpeditionDouble);
    return row;
}

}  // namespace game
