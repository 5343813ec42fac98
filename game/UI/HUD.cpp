/*
 * Drives the main HUD from game state. Start wires the buttons once, then Update polls the game
 * manager and UILinks each frame and pushes the values into whichever widgets exist, with the
 * costlier badge checks spaced out over frames. Features that are still locked hide their buttons.
 * Clicks go the other way, to UIManager, BuildController or a UILinks callback. A playing story
 * overrides everything: the HUD is blanked until it ends and then faded back in.
 */
#include "UI/HUD.h"

#include <algorithm>
#include <cmath>

#include "Ads/AdService.h"
#include "Build/BuildController.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/IHubRaft.h"
#include "Core/NumberFormat.h"
#include "Data/UpgradeDefinition.h"
#include "UI/ResourceCounter.h"
#include "UI/UIBar.h"
#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "UI/UISound.h"
#include "Util/Tween.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace game {

namespace {

// These small helpers accept null so that the refresh code can address optional widgets without
// checking each one.
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void Show(engine::Button* b, bool on) {
    if (b) b->gameObject().SetActive(on);
}
void Text(engine::TextLabel* l, const std::string& s) {
    if (l) l->SetText(s);
}
// Shows or hides the chip a label sits on.
void ShowParent(engine::TextLabel& l, bool on) {
    if (engine::Transform* p = l.transform().Parent()) p->gameObject().SetActive(on);
}
engine::RectTransform* RectOf(engine::Button* b) {
    return b ? b->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}
// Negative time counts as zero and fractions are dropped, so 125.9 seconds gives 2 minutes and 5
// seconds.
std::string MinSec(double seconds) {
    double r = std::max(0.0, seconds);
    return engine::Format(HUD::kCountdown, static_cast<int64_t>(std::floor(r / 60)),
                          static_cast<int64_t>(std::floor(std::fmod(r, 60))));
}

const glm::vec4 kGreen{0.6f, 1, 0.55f, 1};
const glm::vec4 kWhite{1, 1, 1, 1};

}  // namespace

GameManager* HUD::GM() { return GameManager::I(); }

// The manager is searched for on each call, so no pointer is kept that could go stale.
UIManager* HUD::Hub() const { return scene().FindObjectOfType<UIManager>(true); }

ResourceCounter* HUD::Counter(ResourceType t) const {
    int i = static_cast<int>(t);
    return i >= 0 && i < 4 ? counters[i] : nullptr;
}

engine::RectTransform* HUD::ExpandButton() const { return RectOf(expandButton); }
engine::RectTransform* HUD::BuildButton() const { return RectOf(buildButton); }
engine::RectTransform* HUD::DiveButton() const { return RectOf(diveButton); }
engine::RectTransform* HUD::RelicButton() const { return RectOf(relicButton); }
engine::RectTransform* HUD::FishingButton() const { return RectOf(fishingButton); }
engine::RectTransform* HUD::ResearchButton() const { return RectOf(researchButton); }
engine::RectTransform* HUD::SurvivorsButton() const { return RectOf(survivorsButton); }

// --- Visibility ---------------------------------------------------------------

void HUD::SetVisible(bool v) {
    if (!group) return;
    // Alpha is first put at the opposite end so the fade covers the whole range. Calling this with
    // true on a HUD that is already visible therefore makes it fade in again from nothing.
    group->SetAlpha(v ? 0.0f : 1.0f);
    group->SetBlocksRaycasts(v);
    group->SetInteractable(v);
    Tween::Fade(group, v ? 1.0f : 0.0f, 0.4f);
}

void HUD::SetFishing(bool on) {
    if (!group) return;
    // Input is cut or restored at once, before the fade has finished. Unlike SetVisible, this does
    // not reset alpha first.
    group->SetBlocksRaycasts(!on);
    group->SetInteractable(!on);
    Tween::Fade(group, on ? 0.0f : 1.0f, 0.3f);
}

// Only the action buttons and the level panel give way to a dive; the rest of the HUD stays as it
// is.
void HUD::SetDiving(bool diving) {
    if (actionsGroup) {
        actionsGroup->SetBlocksRaycasts(!diving);
        Tween::Fade(actionsGroup, diving ? 0.0f : 1.0f, 0.3f);
    }
    Show(levelPanel, !diving);
}

// --- Rules --------------------------------------------------------------------------

const char* HUD::HabitLabel(int h) {
    if (h >= 90) return "安居";
    if (h >= 60) return "舒适";
    // For whole numbers this is the same as 35 and above, the limit RefreshFeatures uses for the
    // white text colour.
    if (h > 34) return "一般";
    return "糟糕";
}

std::string HUD::FoodRateText(double perMinute) {
    return (perMinute >= 0 ? "+" : "") + NumberFormat::Short(perMinute) + kPerMinute;
}

std::string HUD::HookText(float hookValue) {
    // Rounding comes before the test, so 1.5 becomes 2 and is shown, while 2.5 also becomes 2.
    // Below 2 the result is empty, which makes Refresh hide the chip.
    long n = std::lrint(static_cast<double>(hookValue));  // half to even
    if (n < 2) return "";
    return engine::Format(kHooks, static_cast<int64_t>(n));
}

std::string HUD::BadgeCount(int n) { return n >= 100 ? std::string("99+") : std::to_string(n); }

// --- Buttons ------------------------------------------------------------------------

void HUD::LeaveBuildMode() {
    if (BuildController* bc = BuildController::Find())
        if (bc->Active()) bc->Exit(true);
}

void HUD::Start() {
    Wire();
    engine::Weak<HUD> self(this);
    // The event only raises a flag; Refresh turns it into the badge on the next frame it runs.
    GameEvents::RelicFound.Add([self](const RelicDefinition*) {
        if (HUD* h = self.Get()) h->relicNew_ = true;
    });
}

// Listeners are added without removing earlier ones, so this must run once per HUD; a second call
// would make each click act twice.
void HUD::Wire() {
    engine::Weak<HUD> self(this);
    // A panel button: click, leave build mode, then the hub's operation.
    auto panel = [self](engine::Button* b, void (*open)(UIManager&)) {
        if (!b) return;
        // `open` is a plain function pointer, so the lambdas handed to `panel` cannot capture
        // anything; the manager is passed in at click time instead.
        b->OnClick().AddListener([self, open] {
            UISound::Click();
            LeaveBuildMode();
            if (HUD* h = self.Get())
                if (UIManager* ui = h->Hub()) open(*ui);
        });
    };
    if (expandButton)
        expandButton->OnClick().AddListener([] {
            UISound::Click();
            BuildController* bc = BuildController::Find();
            if (!bc) return;
            // The button is a toggle: it leaves expand mode if that is the current mode, and
            // enters it from any other.
            if (bc->Current() == BuildController::Mode::Expand)
                bc->Exit(true);
            else
                bc->EnterExpand(-1);
        });
    panel(buildButton, [](UIManager& ui) { ui.ShowBuildPanel(); });
    panel(upgradeButton, [](UIManager& ui) { ui.ShowUpgradePanel(); });
    if (settingsButton)
        settingsButton->OnClick().AddListener([self] {
            // Settings opens without leaving build mode, unlike the buttons wired through `panel`.
            UISound::Click();
            if (HUD* h = self.Get())
                if (UIManager* ui = h->Hub()) ui->ShowSettings();
        });
    panel(achievementButton, [](UIManager& ui) { ui.ShowAchievements(); });
    panel(relicButton, [](UIManager& ui) { ui.ShowRelicPanel(); });
    if (diveButton)
        diveButton->OnClick().AddListener([] {
            UISound::Click();
            UILinks& l = UILinks::I();
            bool cooling = UILinks::Get<float>(l.diveCooldownFraction, 0) > 0;
            // The reward offer appears only when the cooldown is the one thing in the way. While
            // the dive is locked or already running, the click goes straight to startDive.
            if (cooling && UILinks::Ask(l.diveUnlocked) && !UILinks::Ask(l.diveActive)) {
                // The refill has to come before the start, since the cooldown is what blocked the
                // dive. The links are fetched again inside because the reward may arrive well
                // after the click.
                auto reward = [] {
                    UILinks& links = UILinks::I();
                    if (links.refillDive) links.refillDive();
                    if (links.startDive) links.startDive();
                };
                // With no ad service the player gets the refill directly, so the button still
                // works.
                if (AdService* ads = AdService::I())
                    ads->ShowRewarded(AdPlacement::DiveRefill, reward);
                else
                    reward();
                return;
            }
            if (l.startDive) l.startDive();
        });
    panel(supplyButton, [](UIManager& ui) { ui.ShowSupplyPanel(); });
    // This opens the same panel as the survivors button below, with index 1 instead of 0.
    panel(habitButton, [](UIManager& ui) { ui.ShowSurvivors(1); });
    panel(survivorsButton, [](UIManager& ui) { ui.ShowSurvivors(0); });
    panel(warehouseButton, [](UIManager& ui) { ui.ShowWarehouse(); });
    panel(researchButton, [](UIManager& ui) { ui.ShowResearch(); });
    panel(expeditionButton, [](UIManager& ui) { ui.ShowExpeditions(); });
    if (fishingButton)
        fishingButton->OnClick().AddListener([] {
            UISound::Click();
            LeaveBuildMode();
            if (UILinks::I().beginFishing) UILinks::I().beginFishing();
        });
    panel(shopButton, [](UIManager& ui) { ui.ShowShop(); });
}

// --- Per frame ---------------------------------------------------------------------

void HUD::Update() {
    GameManager* gm = GM();
    // Refresh, RefreshLevel, RefreshFeatures and RefreshBadges dereference the manager unchecked
    // and rely on this test.
    if (!gm || !gm->HasSave()) return;
    if (UILinks::Ask(UILinks::I().storyPlaying)) {
        hiddenByStory_ = true;
        if (group) {
            // Alpha is forced on every frame of the story, so a fade still in progress cannot
            // bring the HUD back.
            group->SetAlpha(0);
            group->SetBlocksRaycasts(false);
            group->SetInteractable(false);
        }
        return;
    }
    // The flag makes the fade-in happen once, on the first frame after the story, instead of
    // restarting every frame.
    if (hiddenByStory_) {
        hiddenByStory_ = false;
        SetVisible(true);
    }
    Refresh();
    if (engine::Time::FrameCount() % kBadgeEveryFrames == 0) RefreshBadges();
}

void HUD::Refresh() {
    GameManager& gm = *GM();
    UILinks& l = UILinks::I();

    // Population.
    Show(populationChip, static_cast<bool>(l.survivorCount));
    if (populationText && l.survivorCount) {
        Text(populationText, engine::Format(kPopulation, UILinks::Get<int>(l.survivorCount, 0),
                                            UILinks::Get<int>(l.survivorCapacity, 0)));
        populationText->SetColor(UILinks::Ask(l.hungry) ? glm::vec4(1, 0.5f, 0.4f, 1) : kWhite);
    }

    RefreshLevel();

    // Relics.
    bool relics = UILinks::Ask(l.relicsVisible) || gm.Save().relicIntroShown;
    Show(relicButton, relics);
    Show(relicBadge, relicNew_);

    // Dive.
    bool dive = UILinks::Ask(l.diveUnlocked);
    Show(diveButton, dive);
    if (dive) {
        float f = UILinks::Get<float>(l.diveCooldownFraction, 0);
        if (diveCooldown) diveCooldown->SetFillAmount(f);
        if (f > 0) {
            // Seconds are rounded up, so the label does not read 0 while a fraction of a second
            // remains.
            Text(diveLabel, engine::Format(kDiveSeconds, static_cast<int64_t>(std::ceil(
                                                             UILinks::Get<float>(l.diveCooldownSeconds, 0)))));
            Show(diveAdBadge, true);
        } else {
            Text(diveLabel, kDive);
            Show(diveAdBadge, false);
        }
    }

    // Supplies, boost.
    Show(supplyButton, UILinks::Ask(l.tutorialDone));
    bool boost = gm.BoostActive();
    Show(boostChip, boost);
    if (boost) {
        float r = std::max(0.0f, gm.BoostRemaining());
        Text(boostText, engine::Format(kBoost, static_cast<int64_t>(std::floor(r / 60)),
                                       static_cast<int64_t>(std::floor(std::fmod(r, 60.0f)))));
    }

    RefreshFeatures();

    // Expansion price and hooks; each chip shows only with something in it.
    BuildController* bc = BuildController::Find();
    // Without a build controller the price is worked out from the number of tiles bought and the
    // raft level in the save.
    Cost next = bc ? bc->NextTileCost() : gm.Config().TileCost(gm.Save().boughtTiles, gm.RaftLevelIndex());
    Text(expandCostText, NumberFormat::CostText(next));
    // The label's own text decides whether its chip shows, so the text must be set before this
    // test.
    if (expandCostText) ShowParent(*expandCostText, !expandCostText->Text().empty());
    Text(hookInfoText, HookText(gm.UpgradeValue(UpgradeType::HookCount)));
    if (hookInfoText) ShowParent(*hookInfoText, !hookInfoText->Text().empty());
}

void HUD::RefreshLevel() {
    GameManager& gm = *GM();
    int tiles = gm.RaftLink() ? gm.RaftLink()->TileCount() : 0;
    const RaftLevel& cur = gm.LevelData();
    Text(levelNameText, engine::Format(kLevelName, gm.RaftLevelIndex(), cur.name));
    float target = 1;
    if (const RaftLevel* next = gm.NextLevelData()) {
        // Progress is measured within the current level: with thresholds 10 and 30, 15 tiles give
        // 5 / 20 = 0.25. Thresholds that do not increase would divide by zero or less, so they
        // count as full, as does having no next level.
        int span = next->tileThreshold - cur.tileThreshold;
        target = span > 0 ? std::clamp(static_cast<float>(tiles - cur.tileThreshold) / span, 0.0f, 1.0f) : 1.0f;
        Text(levelProgressText, engine::Format(kLevelProgress, tiles, next->tileThreshold, next->name));
    } else {
        Text(levelProgressText, engine::Format(kLevelMax, tiles));
    }
    float step = engine::Time::UnscaledDeltaTime();
    // The bar moves toward its target by at most one full length per real second, and min and max
    // stop it from overshooting. When a new level lowers the target, the bar slides down instead
    // of jumping.
    fillShown_ = fillShown_ < target ? std::min(target, fillShown_ + step) : std::max(target, fillShown_ - step);
    if (levelBar) levelBar->SetValue(fillShown_);
}

void HUD::RefreshFeatures() {
    GameManager& gm = *GM();
    UILinks& l = UILinks::I();

    // Colony.
    bool colony = UILinks::Ask(l.colonyUnlocked);
    Show(survivorsButton, colony);
    Show(habitButton, colony);
    if (foodRateText) {
        // The whole chip goes, not just its text: no empty pill before the
        // colony exists.
        foodRateText->gameObject().SetActive(colony);
        // The parent is switched only if it carries an Image, that is, if it is a drawn chip; a
        // plain layout parent may hold other widgets and is left alone.
        if (engine::Transform* chip = foodRateText->transform().Parent(); chip && chip->gameObject().GetComponent<engine::Image>())
            chip->gameObject().SetActive(colony);
    }
    if (colony) {
        int h = std::clamp(UILinks::Get<int>(l.habitability, 50), 0, 100);
        if (habitText) {
            habitText->SetText(engine::Format(kHabit, h, HabitLabel(h), UILinks::Get<float>(l.habitabilityFactor, 1)));
            habitText->SetColor(h >= 60 ? kGreen : h >= 35 ? kWhite : glm::vec4(1, 0.55f, 0.45f, 1));
        }
        double perSecond = gm.RaftLink() ? gm.RaftLink()->ProductionPerSecond().food : 0;
        // Production is per second and consumption per minute, so production is scaled first: 0.5
        // per second makes 30, and eating 36 leaves -6, drawn in red.
        double f = perSecond * 60 - UILinks::Get<float>(l.foodPerMinute, 0);
        if (foodRateText) {
            foodRateText->SetText(FoodRateText(f));
            foodRateText->SetColor(f >= 0 ? kGreen : glm::vec4(1, 0.5f, 0.42f, 1));
        }
    }

    // Research.
    bool research = UILinks::Ask(l.researchUnlocked);
    Show(techChip, research);
    Show(researchButton, research);
    if (research) {
        // Research makes the warehouse useful by itself; before that, the button appears only when
        // there is something stored, an item or a fish.
        Show(warehouseButton, true);
        Text(techText, std::string(kTech) + NumberFormat::Short(UILinks::Get<double>(l.techPoints, 0)));
        // A negative value means that no research is running. It is also the default for an unset
        // link, so the ring is hidden rather than drawn empty.
        float p = UILinks::Get<float>(l.researchProgress, -1);
        if (researchRing) {
            researchRing->gameObject().SetActive(p >= 0);
            if (p >= 0) researchRing->SetFillAmount(p);
        }
    } else {
        Show(warehouseButton, UILinks::Ask(l.hasStoredItems) || !gm.Save().items.empty() || !gm.Save().fish.empty());
    }

    // Fishing.
    bool fishing = UILinks::Ask(l.fishingUnlocked);
    Show(fishingButton, fishing);
    Show(shopButton, fishing);

    // Expeditions.
    bool voyages = UILinks::Ask(l.expeditionsUnlocked);
    Show(expeditionButton, voyages);
    // -1 stands for no voyage to wait for and hides the badge. Zero means one is home and shows
    // the text for that; a positive value shows the time left.
    double r = voyages ? UILinks::Get<double>(l.expeditionNextReturn, -1) : -1;
    Show(expeditionBadge, voyages && r >= 0);
    if (voyages && r >= 0) Text(expeditionBadgeText, r <= 0 ? std::string(kExpeditionHome) : MinSec(r));
}

void HUD::RefreshBadges() {
    GameManager& gm = *GM();
    UILinks& l = UILinks::I();
    bool upgrade = false;
    for (const auto& def : gm.Config().upgrades) {
        if (!def) continue;
        int level = gm.UpgradeLevel(def->type);
        // The level is checked before the price, so CostAt is not asked about an upgrade already
        // at its maximum. One affordable upgrade is enough, so the search stops there.
        if (level < def->maxLevel && gm.Bank().CanAfford(ResourceType::Gold, def->CostAt(level))) {
            upgrade = true;
            break;
        }
    }
    Show(upgradeBadge, upgrade);
    Show(buildBadge, UILinks::Ask(l.newBuildingReady));
    // The badge calls for action, so it needs something ready to research and nothing in progress.
    Show(researchBadge, UILinks::Ask(l.researchUnlocked) && UILinks::Get<float>(l.researchProgress, -1) < 0 &&
                            UILinks::Ask(l.researchReady));
    // Three cases share one number: -1, the default, hides the button; 0 shows it without a badge;
    // above 0 the badge shows the count, capped by BadgeCount.
    int claimable = UILinks::Get<int>(l.achievementsClaimable, -1);
    Show(achievementButton, claimable >= 0);
    if (achievementBadge) {
        achievementBadge->SetActive(claimable > 0);
        if (claimable > 0) Text(achievementBadgeText, BadgeCount(claimable));
    }
}

}  // namespace game
