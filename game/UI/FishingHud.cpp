/*
 * Draws the fishing screen by polling the controller and sends the player's input back to it.
 * CreateDefault builds the parts and leaves the whole HUD hidden; Start connects the buttons, and
 * Show fades it in or out. While the controller is active, Update calls Refresh on each frame,
 * which first passes the pad's steering on and then rewrites the widgets from the controller's
 * state, the inventory and the save. The HUD keeps no copy of the game state, so a change made by
 * CycleBait or GrantLucky appears at the next Refresh. Parts are tested before use there, so a
 * layout may leave some out.
 */
#include "UI/FishingHud.h"

#include <algorithm>
#include <cmath>

#include "Ads/AdButton.h"
#include "Audio/AudioManager.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Data/BaitDefinition.h"
#include "Data/FishDefinition.h"
#include "Data/QualityInfo.h"
#include "Data/RodDefinition.h"
#include "Fishing/FishingController.h"
#include "UI/DragPad.h"
#include "UI/HoldButton.h"
#include "UI/UIKit.h"
#include "UI/UIManager.h"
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

namespace game {

namespace {

using State = FishingController::State;

// Silent when the game manager, its audio or the clip is missing, so callers need no checks of
// their own.
void PlayUi(const engine::AudioClipPtr& clip, float volume) {
    GameManager* gm = GameManager::I();
    if (gm && gm->Audio() && clip) gm->Audio()->Play(clip, volume, 0.05f);
}

// Returns the text, not the chip around it. The chip stays reachable as the text's parent, which
// Refresh uses to hide the lucky time together with its background.
engine::TextLabel* ChipLabel(engine::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                             glm::vec2 size, float fontSize) {
    engine::Image* chip = UIKit::Chip(parent, name);
    chip->Rect()->Place(anchor, pos, size);
    engine::TextLabel* l = UIKit::Label(chip->gameObject(), "Text", "", fontSize, {1, 1, 1, 1},
                                        engine::TextAnchor::MiddleCenter);
    l->Rect()->Stretch(12, 0, 12, 0);
    return l;
}

}  // namespace

FishingHud* FishingHud::CreateDefault(engine::GameObject& safe) {
    engine::RectTransform& rootRect = UIKit::Element(safe, "FishingHUD", {0.5f, 0.5f}, {0, 0}, {0, 0});
    rootRect.Stretch();
    engine::GameObject& root = rootRect.gameObject();
    auto* h = root.AddComponent<FishingHud>();
    h->group = root.AddComponent<engine::CanvasGroup>();

    // Top: instruction line, clock and lucky time.
    h->hintText = ChipLabel(root, "Hint", {0.5f, 1}, {0, -24}, {980, 76}, 32);
    h->clockText = ChipLabel(root, "Clock", {1, 1}, {-24, -24}, {300, 64}, 28);
    h->luckyText = ChipLabel(root, "Lucky", {1, 1}, {-24, -100}, {300, 56}, 26);
    engine::Button* lucky = UIKit::TextButton(root, "LuckyAd", kLuckyLabel, UIKit::Orange());
    lucky->gameObject().GetComponent<engine::RectTransform>()->Place({1, 1}, {-24, -170}, {300, 80});
    h->luckyAd = lucky->gameObject().AddComponent<AdButton>();
    // The placement is set here, while the reward itself is supplied in Start.
    h->luckyAd->placement = AdPlacement::FishLucky;
    if (auto* l = lucky->transform().Find("Label"))
        h->luckyAd->label = engine::Weak<engine::TextLabel>(l->gameObject().GetComponent<engine::TextLabel>());

    // Top left: exit, rod, bait, the seat's count.
    h->exitButton = UIKit::TextButton(root, "Exit", "收竿离开", UIKit::Grey());
    h->exitButton->gameObject().GetComponent<engine::RectTransform>()->Place({0, 1}, {24, -24}, {240, 80});
    h->rodText = ChipLabel(root, "Rod", {0, 1}, {24, -120}, {360, 56}, 26);
    h->baitButton = UIKit::TextButton(root, "Bait", "", UIKit::Blue());
    h->baitButton->gameObject().GetComponent<engine::RectTransform>()->Place({0, 1}, {24, -188}, {360, 72});
    // The bait button is created with an empty caption; Refresh fills this label with the equipped
    // bait and its count.
    if (auto* l = h->baitButton->transform().Find("Label")) h->baitText = l->gameObject().GetComponent<engine::TextLabel>();
    h->sessionText = ChipLabel(root, "Session", {0, 1}, {24, -272}, {360, 56}, 24);

    // Bottom left: the steering pad.
    engine::Image* pad = UIKit::Panel(root, "DragPad", {1, 1, 1, 0.12f}, 40);
    pad->Rect()->Place({0, 0}, {40, 40}, {520, 200});
    // The pad has to catch pointer input itself, since it is a plain panel and not a button.
    pad->SetRaycastTarget(true);
    h->dragPad = pad->gameObject().AddComponent<DragPad>();
    UIKit::Label(pad->gameObject(), "Caption", "← 拖动拉杆 →", 28, {1, 1, 1, 0.7f}, engine::TextAnchor::MiddleCenter)
        ->Rect()
        ->Stretch();
    engine::Image* rodMark = UIKit::Panel(pad->gameObject(), "RodIndicator", {1, 0.85f, 0.3f, 0.9f}, 8);
    rodMark->Rect()->Place({0.5f, 0.5f}, {0, 0}, {16, 150});
    h->rodIndicator = rodMark->Rect();

    // Bottom right: the action button with its ring.
    engine::Image* ring = UIKit::Panel(root, "ActionRing", {0.5f, 0.9f, 1, 1}, 150);
    ring->Rect()->Place({1, 0}, {-40, 40}, {300, 300});
    ring->SetFillMethod(engine::Image::FillMethod::Radial360);
    // An empty ring is the resting state; Refresh fills it for the cast charge and for the strike
    // window.
    ring->SetFillAmount(0);
    h->actionRing = ring;
    engine::Image* face = UIKit::Panel(root, "Action", UIKit::Blue(), 130);
    // The face is 260 wide inside a ring of 300 and shifted by 20, so a rim of 20 stays visible
    // all round.
    face->Rect()->Place({1, 0}, {-60, 60}, {260, 260});
    face->SetRaycastTarget(true);
    h->actionButton = face->gameObject().AddComponent<HoldButton>();
    h->actionLabel = UIKit::Label(face->gameObject(), "Label", "", 40, {1, 1, 1, 1}, engine::TextAnchor::MiddleCenter, true);
    h->actionLabel->Rect()->Stretch();

    // Centre bottom: the fight gauges.
    engine::RectTransform& fight = UIKit::Element(root, "Fight", {0.5f, 0}, {0, 60}, {640, 260});
    h->fightRoot = &fight.gameObject();
    h->fishText = UIKit::Label(fight.gameObject(), "Fish", "", 30, {1, 1, 1, 1}, engine::TextAnchor::MiddleCenter, true);
    h->fishText->Rect()->Place({0.5f, 1}, {0, 0}, {640, 44});
    // The tension gauge stands upright beside the other gauges and fills
    // from the bottom; the safe mark is a bar across it.
    engine::Image* track = UIKit::Panel(fight.gameObject(), "TensionTrack", UIKit::ChipColor(), 14);
    track->Rect()->Place({1, 0}, {190, 0}, {44, 250});
    h->tensionTrack = track->Rect();
    h->tensionFill = UIKit::Panel(track->gameObject(), "Fill", {0.4f, 0.95f, 0.45f, 1}, 14);
    // The inset of 3 keeps a border of the track visible around the fill.
    h->tensionFill->Rect()->Stretch(3, 3, 3, 3);
    h->tensionFill->SetFillMethod(engine::Image::FillMethod::Vertical);
    engine::Image* safeMark = UIKit::Panel(track->gameObject(), "SafeMarker", {1, 1, 1, 0.9f}, 0);
    // Anchored to the bottom of the track, so its y position is a height above the gauge's base.
    // Refresh depends on this when it places the mark.
    safeMark->Rect()->Place({0.5f, 0}, {0, 0}, {60, 6});
    h->safeMarker = safeMark->Rect();
    engine::Image* staminaTrack = UIKit::Panel(fight.gameObject(), "StaminaTrack", UIKit::ChipColor(), 10);
    staminaTrack->Rect()->Place({0.5f, 1}, {0, -108}, {560, 24});
    h->staminaFill = UIKit::Panel(staminaTrack->gameObject(), "Fill", UIKit::Blue(), 10);
    h->staminaFill->Rect()->Stretch(2, 2, 2, 2);
    h->staminaFill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    // Both arrows start in the same faint white that Refresh uses for the side the fish is not
    // pulling to.
    h->arrowLeft = UIKit::Label(fight.gameObject(), "ArrowLeft", "←", 64, {1, 1, 1, 0.15f},
                                engine::TextAnchor::MiddleCenter, true);
    h->arrowLeft->Rect()->Place({0, 1}, {-70, -60}, {80, 80});
    h->arrowRight = UIKit::Label(fight.gameObject(), "ArrowRight", "→", 64, {1, 1, 1, 0.15f},
                                 engine::TextAnchor::MiddleCenter, true);
    h->arrowRight->Rect()->Place({1, 1}, {70, -60}, {80, 80});
    h->distanceText = UIKit::Label(fight.gameObject(), "Distance", "", 30, {1, 1, 1, 1}, engine::TextAnchor::MiddleCenter);
    h->distanceText->Rect()->Place({0.5f, 1}, {0, -160}, {300, 44});
    h->fightRoot->SetActive(false);

    // Hidden means transparent, deaf to input and inactive. Show(true) has to undo all three.
    h->group->SetAlpha(0);
    h->group->SetBlocksRaycasts(false);
    h->group->SetInteractable(false);
    root.SetActive(false);
    return h;
}

void FishingHud::Start() {
    engine::Weak<FishingHud> self(this);
    // Press and release both arrive here as held true or false, and the controller decides what
    // they mean in its current state. Nothing is captured, so this listener does not depend on the
    // HUD's lifetime.
    if (actionButton)
        actionButton->Changed.Add([](bool held) {
            GameManager* gm = GameManager::I();
            if (gm && gm->Fishing()) gm->Fishing()->PressAction(held);
        });
    if (exitButton)
        exitButton->OnClick().AddListener([] {
            GameManager* gm = GameManager::I();
            if (!gm) return;
            PlayUi(gm->Sounds().close, 1);
            if (gm->Fishing()) gm->Fishing()->Exit();
        });
    if (baitButton)
        baitButton->OnClick().AddListener([self] {
            if (FishingHud* h = self.Get()) h->CycleBait();
        });
    if (luckyAd)
        luckyAd->SetReward(
            [self] {
                if (FishingHud* h = self.Get()) h->GrantLucky();
            },
            std::string(kLuckyLabel));
}

void FishingHud::Show(bool on) {
    // Comes first in both directions, so the object is active while the fade runs.
    gameObject().SetActive(true);
    if (!group) return;
    // Input switches at once, not at the end of the fade, so a HUD that is fading out takes no
    // more clicks.
    group->SetBlocksRaycasts(on);
    group->SetInteractable(on);
    engine::Weak<engine::GameObject> self(&gameObject());
    // The object is deactivated only when a fade-out has finished; doing it earlier would cut the
    // fade off. The weak handle covers a HUD destroyed in the meantime.
    Tween::Fade(group, on ? 1.0f : 0.0f, 0.3f, [self, on] {
        if (!on && self.Get()) self.Get()->SetActive(false);
    });
}

void FishingHud::CycleBait() {
    GameManager* gm = GameManager::I();
    if (!gm || !gm->HasSave()) return;
    Inventory& inv = gm->Inventory();
    const auto& baits = gm->Config().baits;
    const BaitDefinition* current = inv.EquippedBait();
    // The search begins just after the equipped bait. With none equipped, or one that is not in
    // the list, it begins at 0.
    size_t start = 0;
    for (size_t i = 0; current && i < baits.size(); ++i)
        if (baits[i].get() == current) start = i + 1;
    // The search does not wrap round: past the last owned bait next stays null, and that null is
    // equipped as the no-bait step. With counts 2, 0 and 5, repeated presses give the first, the
    // third, none, then the first again.
    const BaitDefinition* next = nullptr;
    for (size_t i = start; i < baits.size(); ++i)
        if (baits[i] && inv.Count(baits[i].get()) > 0) {
            next = baits[i].get();
            break;
        }
    inv.EquipBait(next);
    PlayUi(gm->Sounds().click, 0.7f);
}

void FishingHud::GrantLucky() {
    GameManager* gm = GameManager::I();
    if (!gm || !gm->HasSave()) return;
    SaveData& s = gm->Save();
    // Adds 180 seconds to whatever is left, or to the present if the time has run out. With the
    // clock at 940, an end of 1000 becomes 1180, while an end of 500 becomes 1120.
    s.luckyEndUnix = std::max(s.luckyEndUnix, engine::Time::WallClock()) + 180;
    const SoundLibrary& snd = gm->Sounds();
    // Falls back to the upgrade sound when the library has no epic relic clip.
    PlayUi(snd.relicEpic ? snd.relicEpic : snd.upgrade, 1);
    if (gm->UI()) gm->UI()->ShowToast(kLuckyToast, 2);
}

std::string FishingHud::ClockText(float timeOfDay) {
    // Keeps only the fraction of the day, also for negative values: 1.25 becomes 0.25, shown as
    // 06:00, and -0.25 becomes 0.75, shown as 18:00. NaN and infinity count as 0, since converting
    // them to an integer below would be undefined.
    const float t = std::isfinite(timeOfDay) ? timeOfDay - std::floor(timeOfDay) : 0.0f;
    // A tiny negative time can round to exactly 1.0 after the subtraction, which would give minute
    // 1440 and print 24:00; the clamp holds it at 23:59.
    const int m = std::clamp(static_cast<int>(std::floor(t * 1440.0f)), 0, 1439);
    const char* name = "夜晚";
    switch (FishingController::TimeBucket(t)) {
        case static_cast<int>(DayTime::Dawn): name = "清晨"; break;
        case static_cast<int>(DayTime::Day): name = "白天"; break;
        case static_cast<int>(DayTime::Dusk): name = "黄昏"; break;
        default: break;
    }
    return engine::Format("{0:00}:{1:00}  {2}", m / 60, m % 60, std::string(name));
}

void FishingHud::Update() {
    GameManager* gm = GameManager::I();
    FishingController* f = gm ? gm->Fishing() : nullptr;
    // While no fishing is active the widgets keep their last values, so a HUD that is fading out
    // does not change its text.
    if (f && f->Active()) Refresh(*f);
}

void FishingHud::Refresh(FishingController& f) {
    GameManager* gm = GameManager::I();
    const float time = static_cast<float>(engine::Time::TimeSinceStart());
    // Runs before anything is read from the controller, so the rod mark below already reflects
    // this frame's pad. During keyboard steering the pad is not written, as its value would
    // override the keys.
    if (dragPad && !f.KeyboardSteering()) f.SetRodSide(dragPad->Value());

    // Action button.
    const State s = f.Current();
    std::string label;
    // States that do not set fill show an empty ring, so a charge or strike window does not linger
    // into the next state.
    float fill = 0;
    glm::vec4 ringColor(0.5f, 0.9f, 1, 1);
    bool pulse = false;
    switch (s) {
        case State::Ready: label = "按住抛竿"; break;
        case State::Charging:
            label = "松开抛出";
            fill = f.Charge();
            break;
        case State::Casting:
        case State::Waiting: label = "抽竿 / 收线"; break;
        case State::Biting:
            label = "提竿！";
            fill = f.StrikeWindow01();
            ringColor = {1, 0.4f, 0.3f, 1};
            pulse = true;
            break;
        case State::Fighting: label = f.Reeling() ? "收线中" : "按住收线"; break;
        default: break;
    }
    // Blends from blue to gold with the charge; 0.5 gives (0.75, 0.85, 0.6). The clamp matters
    // because mix would extrapolate beyond either colour.
    if (s == State::Ready || s == State::Charging)
        ringColor = glm::mix(glm::vec4(0.5f, 0.9f, 1, 1), glm::vec4(1, 0.8f, 0.2f, 1), std::clamp(f.Charge(), 0.0f, 1.0f));
    if (actionLabel) actionLabel->SetText(label);
    if (actionRing) {
        actionRing->SetFillAmount(fill);
        actionRing->SetColor(ringColor);
    }
    if (actionButton) {
        engine::Transform& tr = actionButton->transform();
        // The size swings between 1 and 1.12, about four and a half beats a second, since the
        // absolute value doubles the sine's rate. Outside the pulse the scale returns to 1 only
        // while the button is not held, so a scale set elsewhere during a press is left alone.
        if (pulse)
            tr.SetLocalScale(glm::vec3(1.0f + 0.12f * std::fabs(std::sin(14.0f * time))));
        else if (!actionButton->Held())
            tr.SetLocalScale(glm::vec3(1));
    }

    // Fight gauges.
    const bool fighting = s == State::Fighting;
    // Compared first, so the object is switched only when a fight starts or ends and not on each
    // frame.
    if (fightRoot && fightRoot->ActiveSelf() != fighting) fightRoot->SetActive(fighting);
    if (fighting) {
        if (tensionFill) {
            tensionFill->SetFillAmount(f.Tension());
            // The colours follow the current limit, not fixed values: with SafeMax at 0.8 the bar
            // turns yellow above 0.64 and red above 0.8.
            tensionFill->SetColor(f.Tension() > f.SafeMax()          ? glm::vec4(1, 0.3f, 0.25f, 1)
                                  : f.Tension() > 0.8f * f.SafeMax() ? glm::vec4(1, 0.8f, 0.25f, 1)
                                                                     : glm::vec4(0.4f, 0.95f, 0.45f, 1));
        }
        // The gauge runs bottom to top, so the safe mark sits along its height.
        if (safeMarker && tensionTrack) {
            glm::vec2 p = safeMarker->AnchoredPosition();
            // Uses the track's real height, so the mark meets the fill at the limit in a resized
            // layout too. In the default track of 250, a limit of 0.8 puts it at 200. Only y is
            // changed.
            p.y = f.SafeMax() * tensionTrack->Size().y;
            safeMarker->SetAnchoredPosition(p);
        }
        if (staminaFill) staminaFill->SetFillAmount(f.FishStamina01());
        if (distanceText) distanceText->SetText(engine::Format("{0:0.0} m", f.Distance()));
        const glm::vec4 hot(1, 0.55f, 0.3f, 0.6f + 0.4f * std::fabs(std::sin(8.0f * time)));
        const glm::vec4 cold(1, 1, 1, 0.15f);
        // A direction of exactly 0 leaves both arrows faint.
        if (arrowLeft) arrowLeft->SetColor(f.FishDir() < 0 ? hot : cold);
        if (arrowRight) arrowRight->SetColor(f.FishDir() > 0 ? hot : cold);
        if (fishText) {
            const FishDefinition* fish = f.HookedFish();
            // The name is masked during the fight; only the quality is given away, by its colour
            // and its name.
            fishText->SetText(fish ? "上钩了：" + QualityInfo::Rich(fish->quality, "？？？") + "  <size=80%>" +
                                         QualityInfo::Name(fish->quality) + "</size>"
                                   : "");
        }
    }
    if (rodIndicator) {
        glm::vec2 p = rodIndicator->AnchoredPosition();
        // Offset from the pad's centre: a rod side of 1 moves the mark 160 to the right and -1 the
        // same distance to the left. This also runs outside a fight.
        p.x = 160.0f * f.RodSide();
        rodIndicator->SetAnchoredPosition(p);
    }

    if (hintText) hintText->SetText(f.Hint());
    // The rest reads the save and the inventory, so it stops here without one; the controls and
    // gauges above need only the controller.
    if (!gm || !gm->HasSave()) return;
    if (clockText) clockText->SetText(ClockText(gm->Save().timeOfDay));

    Inventory& inv = gm->Inventory();
    if (rodText) {
        const RodDefinition* rod = inv.EquippedRod();
        const RodSave* rs = inv.EquippedRodSave();
        // An equipped rod without a save record is shown at level 1.
        rodText->SetText(rod ? engine::Format("{0} Lv.{1}", QualityInfo::Rich(rod->quality, rod->displayName),
                                              rs ? rs->level : 1)
                             : "");
    }
    if (baitText) {
        const BaitDefinition* bait = inv.EquippedBait();
        baitText->SetText(bait ? engine::Format("{0} ×{1}", bait->displayName, inv.Count(bait)) : kNoBait);
    }
    if (luckyText) {
        const bool lucky = f.Lucky();
        // The chip is switched rather than the text, or an empty background would remain after the
        // lucky time. A label without a parent is switched itself.
        engine::GameObject& chip = luckyText->transform().Parent() ? luckyText->transform().Parent()->gameObject()
                                                                   : luckyText->gameObject();
        if (chip.ActiveSelf() != lucky) chip.SetActive(lucky);
        if (lucky) {
            // Whole seconds, rounded down: 65.9 left shows 1:05.
            const int left = static_cast<int>(f.LuckyRemaining());
            luckyText->SetText(engine::Format("幸运时刻 {0}:{1:00}", left / 60, left % 60));
        }
    }
    if (sessionText) sessionText->SetText(engine::Format("本次钓获 {0}    幸运 +{1:0.0}", f.SessionCatches(), f.CurrentLuck()));
}

}  // namespace game
