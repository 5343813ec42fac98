/*
 * Presents granted relics one after another on a card that flips in. Show queues a result, and
 * Next either takes the front of the queue and hands it to Present, or closes the popup when the
 * queue is empty; the OK button and Reroll both go on through Next. Reroll asks Loot for another
 * relic of the quality last presented, and its button stays hidden from then on until the popup
 * has closed. While the popup is open, Update turns the rays and pulses the glow.
 */
#include "UI/RelicRevealPopup.h"

#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "Ads/AdButton.h"
#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Core/TutorialController.h"
#include "Data/RelicDefinition.h"
#include "Data/RelicInfo.h"
#include "Floating/Loot.h"
#include "Player/Hero.h"
#include "Raft/RaftGrid.h"
#include "UI/HUD.h"
#include "UI/RelicSlot.h"
#include "UI/SparkleBurst.h"
#include "UI/UIKit.h"
#include "UI/UIManager.h"
#include "engine/core/Format.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

namespace {

// A soft round glow (white, alpha falling off to the rim), made once.
void EnsureGlowSprite() {
    // The sprite registry serves as the "already made" mark, so later popups reuse the same image.
    if (engine::Sprites::Get("ui/softglow")) return;
    const int n = 128;
    // Filling with 255 makes the colour white throughout; the loop then writes only the alpha
    // byte, at offset 3 of each pixel. White lets Present tint the glow with the quality's colour.
    std::vector<uint8_t> px(static_cast<size_t>(n * n * 4), 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Measures from pixel centres, scaled to -1..1. With n = 128, x = 0 gives about -0.992
            // and x = 127 about +0.992, so the glow is symmetric.
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // The squared falloff fades gently at the rim: r = 0.5 gives 0.25, stored as 64.
            // Corners beyond r = 1 are fully clear.
            const float a = r < 1 ? (1 - r) * (1 - r) : 0;
            px[static_cast<size_t>((y * n + x) * 4 + 3)] = static_cast<uint8_t>(a * 255.0f + 0.5f);
        }
    engine::Sprites::Register("ui/softglow", n, n, px.data());
}

}  // namespace

void RelicRevealPopup::Awake() {
    UIPopup::Awake();
    engine::Weak<RelicRevealPopup> self(this);
    if (okButton)
        okButton->OnClick().AddListener([self] {
            if (RelicRevealPopup* p = self.Get()) p->Next();
        });
    if (rerollButton)
        rerollButton->SetReward([self] {
            if (RelicRevealPopup* p = self.Get()) p->Reroll();
        });
}

void RelicRevealPopup::Show(const GrantResult& result) {
    if (!result.def) return;  // nothing was granted: nothing to show
    queue_.push_back(result);
    // While the popup is open a new result only waits its turn. Of three grants in a row, the
    // first shows at once and the others after one OK press each.
    if (!IsOpen()) Next();
}

void RelicRevealPopup::Next() {
    if (!queue_.empty()) {
        // Copied, because pop_front destroys the queued element.
        const GrantResult result = queue_.front();
        queue_.pop_front();
        if (!IsOpen()) Open();
        Present(result);
        return;
    }
    // Reached only with an empty queue. The reroll becomes available again here and nowhere else,
    // so all relics shown between one opening and its close share a single reroll.
    Close();
    rerollUsed_ = false;
    if (!firstRevealDone_) {
        // Set whether or not the hint can be shown, so the hint is tried after the first close
        // only, even if HintRelicPanel returns early.
        firstRevealDone_ = true;
        HintRelicPanel();
    }
}

void RelicRevealPopup::HintRelicPanel() {
    GameManager* hub = GameManager::I();
    if (!hub || !hub->HasSave() || hub->Save().relicPanelOpened || !hub->Tutorial()) return;
    engine::Weak<UIManager> ui(hub->UI());
    // The functions below may be called long after this one returns, so they hold the UI weakly
    // and look up the hub, save and HUD on each call.
    hub->Tutorial()->ShowHint(
        kPanelHint, {},
        [ui]() -> engine::RectTransform* {
            UIManager* u = ui.Get();
            return u && u->hud ? u->hud->RelicButton() : nullptr;
        },
        [] {
            GameManager* h = GameManager::I();
            // Also true when the hub or its save is gone, since the flag could then never be seen
            // to change.
            return !h || !h->HasSave() || h->Save().relicPanelOpened;
        });
}

// The order matters: a conversion to gold wins over the "new" text, and the old and new levels
// appear only when neither applies. A convertedGold of 500 shows the gold even if isNew is set.
std::string RelicRevealPopup::LevelLine(const GrantResult& r) {
    if (r.convertedGold > 0) return kConverted + NumberFormat::Short(r.convertedGold);
    if (r.isNew) return kNew;
    return engine::Format(kLevelUp, r.oldLevel, r.newLevel);
}

// Imitates a turn about the vertical axis by narrowing the width. At k = 0 the cosine of 90° gives
// width 0, at k = 0.5 the width is about 0.71 of the height, and at k = 1 both are full. OutBack
// takes the size slightly past 1 before it settles.
glm::vec3 RelicRevealPopup::FlipScale(float k) {
    const float e = Tween::Evaluate(Ease::OutBack, k);
    return {std::fabs(std::cos((1 - k) * glm::half_pi<float>())) * e, e, 1};
}

void RelicRevealPopup::Present(const GrantResult& result) {
    current_ = result;
    const RelicDefinition* d = result.def;
    if (!d) return;
    const glm::vec4 c = RelicInfo::QualityColor(d->quality);
    // 1.
    lastQuality_ = d->quality;
    // Runs for each card, so the cards that follow a reroll do not offer another one.
    if (rerollButton) rerollButton->gameObject().SetActive(!rerollUsed_);
    // 2.
    if (raysImage) raysImage->SetColor({c.x, c.y, c.z, 0.85f});
    if (glow) glow->SetColor({c.x, c.y, c.z, 0.9f});
    if (frame) frame->SetColor(c);
    if (icon) icon->SetSprite(RelicSlot::IconOf(*d));
    if (qualityText) {
        qualityText->SetText(RelicInfo::QualityName(d->quality));
        qualityText->SetColor(c);
    }
    if (nameText) nameText->SetText(d->displayName);
    // 3-4.
    if (levelText) levelText->SetText(LevelLine(result));
    // Uses the level after the grant, so the text describes what the relic gives now.
    if (effectText) effectText->SetText(d->EffectText(result.newLevel));
    if (flavorText) flavorText->SetText(d->flavor);
    // 5.
    if (sparkles) {
        // The colour is set before Play so that the new burst starts in it; Clear first drops
        // sparkles left over from the previous card.
        sparkles->startColor = c;
        sparkles->Clear();
        sparkles->Play();
    }
    // 6. The card flips in, then the icon and the OK button pop up.
    if (flip_) flip_->Kill();
    if (card) {
        engine::Weak<engine::GameObject> cardRef(&card->gameObject());
        // Put at the flip's start at once, so the card does not appear at full size before the
        // tween's first step. The earlier flip has been killed by now, as two flips would fight
        // over this scale.
        card->SetLocalScale(FlipScale(0));
        // The tween runs linearly because FlipScale applies the easing itself; a curve here would
        // ease the motion twice.
        flip_ = Tween::Run(
            kFlipTime,
            [cardRef](float k) {
                if (engine::GameObject* go = cardRef.Get()) go->transform().SetLocalScale(FlipScale(k));
            },
            Ease::Linear, {}, 0.0f, true, this);
    }
    if (icon)
        Tween::Scale(&icon->transform(), glm::vec3(0), glm::vec3(1), kIconTime, Ease::OutElastic, {}, kIconDelay, true);
    if (okButton)
        Tween::Scale(&okButton->transform(), glm::vec3(0), glm::vec3(1), kOkTime, Ease::OutBack, {}, kOkDelay, true);
}

void RelicRevealPopup::Reroll() {
    // Set before the next relic is requested, because Present reads it to decide whether the
    // button shows.
    rerollUsed_ = true;
    if (rerollButton) rerollButton->gameObject().SetActive(false);
    glm::vec3 from(0.0f);
    engine::Scene* scene = engine::Scene::Current();
    // The new relic starts from the hero's hand, else from the raft's root, else from the world
    // origin.
    if (Hero* hero = scene ? scene->FindObjectOfType<Hero>() : nullptr)
        from = hero->HandPosition();
    else if (GameManager* hub = GameManager::I(); hub && hub->Raft())
        from = hub->Raft()->RootPosition();
    Loot::RevealRelic(lastQuality_, from);
    // If the call above has queued a result through Show, Next can present it, after any that were
    // already waiting. With an empty queue Next closes the popup.
    Next();
}

void RelicRevealPopup::Update() {
    if (!IsOpen()) return;
    // Unscaled time keeps the rays and the glow moving while game time is slowed or stopped.
    const float t = static_cast<float>(engine::Time::UnscaledTime());
    // Wrapping at a full turn keeps the float small and precise: 359.5 plus 1 becomes 0.5, which
    // looks the same.
    rayAngle_ = std::fmod(rayAngle_ + kRaySpeed * engine::Time::UnscaledDeltaTime(), 360.0f);
    if (rays) rays->SetLocalRotation(engine::Euler({0, 0, rayAngle_}));
    // The scale swings between 0.94 and 1.06, with one pulse about every 2.1 seconds (2π / 3).
    if (glow) glow->transform().SetLocalScale(glm::vec3(1 + 0.06f * std::sin(3 * t)));
}

RelicRevealPopup* RelicRevealPopup::CreateDefault(engine::GameObject& layer) {
    using engine::TextAnchor;
    UIKit::EnsureSprites();
    // Must come before the glow image below, which asks for this sprite by name.
    EnsureGlowSprite();
    engine::RectTransform& root = engine::UIBuild::CreateElement(layer, "RelicReveal");
    auto* p = root.gameObject().AddComponent<RelicRevealPopup>();
    // This popup has no shared shell, so the group and window that UIKit::PopupShell supplies
    // elsewhere are set by hand.
    p->group = root.gameObject().AddComponent<engine::CanvasGroup>();
    engine::GameObject& go = root.gameObject();
    // A deep backdrop that swallows taps.
    engine::UIBuild::CreatePanel(go, "Backdrop", {0.01f, 0.02f, 0.06f, 0.82f}, 0);

    engine::RectTransform& stage = UIKit::Element(go, "Stage", {0.5f, 0.5f}, {0, 30}, {900, 900});
    p->window = &stage;
    engine::Image* rays = engine::UIBuild::CreatePanel(stage.gameObject(), "Rays", {1, 1, 1, 0.85f}, 0);
    rays->SetSprite("ui/rays");
    // The rays and the glow are decoration, so neither should catch taps.
    rays->SetRaycastTarget(false);
    rays->Rect()->Place({0.5f, 0.5f}, {0, 0}, {1300, 1300});
    // Two views of one object: Update turns the transform, and Present tints the image.
    p->rays = &rays->transform();
    p->raysImage = rays;
    engine::Image* glow = engine::UIBuild::CreatePanel(stage.gameObject(), "Glow", {1, 1, 1, 0.9f}, 0);
    glow->SetSprite("ui/softglow");
    glow->SetRaycastTarget(false);
    glow->Rect()->Place({0.5f, 0.5f}, {0, 0}, {900, 900});
    p->glow = glow;

    // The card: a coloured frame around a dark face.
    engine::Image* frame = UIKit::Panel(stage.gameObject(), "Card", {1, 1, 1, 1}, 36);
    frame->Rect()->Place({0.5f, 0.5f}, {0, 0}, {560, 720});
    frame->SetShadow({0, 0, 0, 0.5f}, {0, -12}, 30);
    // The flip scales this transform, so everything created under the frame turns with it. The
    // rays, glow, sparkles and buttons have other parents and keep their own scale.
    p->card = &frame->transform();
    p->frame = frame;
    engine::GameObject& c = frame->gameObject();
    engine::Image* face = UIKit::Panel(c, "Face", {0.09f, 0.11f, 0.18f, 1}, 30);
    // Leaves a 540 by 700 face in the 560 by 720 frame, so the quality colour shows as a 10-unit
    // rim.
    face->Rect()->Stretch(10, 10, 10, 10);
    p->qualityText = UIKit::Label(c, "Quality", "", 34, {1, 1, 1, 1}, TextAnchor::MiddleCenter, true);
    p->qualityText->Rect()->Place({0.5f, 1}, {0, -30}, {500, 48});
    engine::Image* plate = UIKit::Panel(c, "IconPlate", {1, 1, 1, 0.08f}, 1000);
    plate->Rect()->Place({0.5f, 1}, {0, -92}, {230, 230});
    p->icon = UIKit::Icon(plate->gameObject(), "Icon", "relic", 180);
    p->nameText = UIKit::Label(c, "Name", "", 46, {1, 1, 1, 1}, TextAnchor::MiddleCenter, true);
    p->nameText->Rect()->Place({0.5f, 1}, {0, -336}, {520, 62});
    p->levelText = UIKit::Label(c, "Level", "", 30, {1, 0.92f, 0.7f, 1}, TextAnchor::MiddleCenter, true);
    p->levelText->SetRichText(true);
    p->levelText->Rect()->Place({0.5f, 1}, {0, -402}, {520, 46});
    p->effectText = UIKit::Label(c, "Effect", "", 30, {0.86f, 1, 0.86f, 1}, TextAnchor::UpperCenter, true);
    p->effectText->SetWrap(true);
    p->effectText->Rect()->Place({0.5f, 1}, {0, -462}, {500, 120});
    p->flavorText = UIKit::Label(c, "Flavor", "", 25, {0.72f, 0.68f, 0.58f, 1}, TextAnchor::UpperCenter);
    p->flavorText->SetWrap(true);
    p->flavorText->Rect()->Place({0.5f, 0}, {0, 26}, {500, 84});

    // Sparkles burst out over the card as it flips in.
    p->sparkles = SparkleBurst::Create(stage.gameObject(), "Sparkles");

    // The answers under the card.
    p->okButton = UIKit::TextButton(go, "Ok", kOk, UIKit::Green());
    p->okButton->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {170, -420}, {300, 100});
    engine::Button* reroll = UIKit::TextButton(go, "Reroll", kReroll, UIKit::Orange());
    // Centred at -210 and 170, with widths of 380 and 300, the buttons end at -20 and start at 20,
    // which leaves 40 units between them.
    reroll->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {-210, -420}, {380, 100});
    if (auto* l = reroll->transform().Find("Label"))
        if (auto* t = l->gameObject().GetComponent<engine::TextLabel>()) t->SetFontSize(30);
    // Awake gives this button its reward and the OK button its listener, so both fields must be
    // set by the time it runs.
    p->rerollButton = reroll->gameObject().AddComponent<AdButton>();
    p->rerollButton->placement = AdPlacement::RelicReroll;
    return p;
}

}  // namespace game
