/*
 * Runs the tutorial as a small state machine driven from two sides. Game events call the On...
 * handlers, which move the step through Enter, while Update polls the world once a frame to aim
 * the pointer, restore lost targets and catch conditions that no event reported. Update calls Tick
 * first and UpdateForced second, so the mask follows any step change made in the same frame. Once
 * the last step is reached, the same tick feeds the hint queue instead. Managers are looked up on
 * use and checked for null.
 */
#include "Core/TutorialController.h"

#include <algorithm>
#include <utility>

#include "Ads/AdService.h"
#include "Build/BuildController.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/IHubUI.h"
#include "Core/TutorialTargets.h"
#include "Data/BuildingDefinition.h"
#include "Data/FloatingItemDefinition.h"
#include "Floating/FloatingItem.h"
#include "Floating/FloatingSpawner.h"
#include "Player/Hero.h"
#include "Player/HookController.h"
#include "Raft/RaftGrid.h"
#include "UI/BuildPanel.h"
#include "UI/HUD.h"
#include "UI/TutorialMask.h"
#include "UI/TutorialView.h"
#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "UI/UIPopup.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"

namespace game {

// --- Flow ------------------------------------------------------------------------

void TutorialController::Begin(int savedStep) {
    // A damaged save must not leave the tutorial on a step that does not
    // exist: before the first step it restarts, past the last it is done.
    step = std::clamp(savedStep, StepCatchFirst, StepDone);
    // Until this is set Update does nothing; otherwise the default step 0 would already aim and
    // mask before the saved step is known.
    begun_ = true;
    // A second Begin resumes at its step but must not add the handlers again, or one catch would
    // be counted twice.
    if (!subscribed_) {
        subscribed_ = true;
        // The handlers hold a weak reference because the event hub may keep them longer than this
        // component lives.
        engine::Weak<TutorialController> self(this);
        GameEvents::ItemCaught.Add([self](const FloatingItemDefinition* d) {
            if (TutorialController* t = self.Get()) t->OnItemCaught(d);
        });
        GameEvents::TileAdded.Add([self] {
            if (TutorialController* t = self.Get()) t->OnTileAdded();
        });
        GameEvents::BuildingPlaced.Add([self](const BuildingDefinition* d) {
            if (TutorialController* t = self.Get()) t->OnBuildingPlaced(d);
        });
        GameEvents::SurvivorRescued.Add([self] {
            if (TutorialController* t = self.Get()) t->OnRescued();
        });
        GameEvents::LevelUp.Add([self](int level) {
            if (TutorialController* t = self.Get()) t->OnLevelUpHints(level);
        });
    }
    // A finished tutorial does not go through Enter, which would show the closing banner and save
    // again on every load.
    if (Done()) HideView();
    else Enter(step);
}

// Works at once, with no check that s follows the current step. The catch count restarts on every
// entry, so a tutorial resumed at StepCatchMore begins again at 0 whatever was caught before.
void TutorialController::Enter(int s) {
    step = s;
    catches = 0;
    TutorialView* v = View();
    // A step's second line belongs to that step only.
    if (v && s >= StepCatchFirst && s <= StepSawmill) v->SetSubText("");
    switch (s) {
        case StepCatchFirst:
            if (v) v->SetText(kCatchFirst);
            ShowView();
            break;
        case StepCatchMore:
            SetCatchText();
            ShowView();
            break;
        case StepExpand:
            if (v) v->SetText(kExpand);
            ShowView();
            break;
        case StepPlanter:
            if (v) v->SetText(kPlanter);
            ShowView();
            break;
        case StepRescue:
            if (v) v->SetText(kRescue);
            // Spawned on entry so that a resumed game gets a target too. If nothing can be spawned
            // yet, TickRescue keeps trying.
            SpawnRescueTarget();
            ShowView();
            break;
        case StepSawmill:
            if (v) v->SetText(kSawmill);
            ShowView();
            break;
        case StepDone:
            HideView();
            if (TutorialMask* m = Mask()) m->Hide();
            if (v) v->SetForced(false, std::nullopt);
            // step already holds StepDone here, so the save made below records the tutorial as
            // finished.
            if (GameManager* hub = Hub()) {
                if (IHubUI* ui = hub->UILink()) ui->ShowBanner(kDoneTitle, kDoneSubtitle, BannerStyle::LevelUp);
                // The end of the tutorial is a save point.
                hub->SaveNow();
            }
            break;
        default:
            ShowView();
            break;
    }
}

// Fills {0} and {1} of the text: the third of five catches reads 3/5. The minimum keeps the first
// number from passing the goal.
void TutorialController::SetCatchText() {
    if (TutorialView* v = View())
        v->SetText(engine::Format(kCatchMore, std::min(catches, catchMoreGoal), catchMoreGoal));
}

// Only queues; RunHints shows the hint later. world and ui may be empty functions, because
// RunHints tests each before calling it.
void TutorialController::ShowHint(std::string text, std::function<std::optional<glm::vec3>()> world,
                                  std::function<engine::RectTransform*()> ui, std::function<bool()> done) {
    if (!done) {
        engine::Log::Warning("Tutorial hint without a completion test refused: " + text);
        return;
    }
    hints_.push_back(Hint{std::move(text), std::move(world), std::move(ui), std::move(done)});
}

// Unlike Enter(StepDone) this shows no banner and does not call SaveNow; it only changes the save
// data in memory. Queued hints are kept and start on the next tick.
void TutorialController::SkipForTest() {
    step = StepDone;
    if (GameManager* hub = Hub())
        if (hub->HasSave()) hub->Save().tutorialStep = StepDone;
    HideView();
    if (TutorialView* v = View()) v->SetForced(false, std::nullopt);
    if (TutorialMask* m = Mask()) m->Hide();
}

// On a missing spawner or unknown item id it returns without touching rescueTarget, and the caller
// is not told. TickRescue notices through the reference itself.
void TutorialController::SpawnRescueTarget() {
    GameManager* hub = Hub();
    if (!hub || !hub->Spawner()) return;
    const FloatingItemDefinition* def = hub->Config().GetItem(survivorItemId);
    if (!def) return;
    rescueTarget = engine::Weak<FloatingItem>(hub->Spawner()->SpawnNearRaft(def, kRescueDistance));
}

// --- Event handlers --------------------------------------------------------------------

void TutorialController::OnItemCaught(const FloatingItemDefinition*) {
    if (step == StepCatchFirst) {
        // The first catch only changes the step, and Enter zeroes the counter. With a goal of 5
        // the player therefore catches six items in all.
        Enter(StepCatchMore);
    } else if (step == StepCatchMore) {
        ++catches;
        SetCatchText();
        // Tested after the text is updated; at the goal Enter replaces that text with the next
        // instruction.
        if (catches >= catchMoreGoal) Enter(StepExpand);
    }
}

void TutorialController::OnTileAdded() {
    if (step != StepExpand) return;
    // Leaves expand mode before the planter step starts, since that step withholds the build
    // button's focus while the build controller is active.
    if (BuildController* b = Build()) b->Exit(true);
    Enter(StepPlanter);
}

void TutorialController::OnBuildingPlaced(const BuildingDefinition* def) {
    if (!def) return;
    // Other buildings, or the right one in the wrong step, change nothing here. A sawmill built
    // early is picked up by TickBuildStep once its step comes.
    if (step == StepPlanter && def->id == planterId) Enter(StepRescue);
    else if (step == StepSawmill && def->id == sawmillId) Enter(StepDone);
}

void TutorialController::OnRescued() {
    if (step == StepRescue) Enter(StepSawmill);
}

// Queues the hints tied to a level. The tests are for equality, so a hint is posted by the event
// carrying exactly that level; if two unlocks share a level, both are queued in the order written
// here.
void TutorialController::OnLevelUpHints(int level) {
    GameManager* hub = Hub();
    if (!hub) return;
    const GameConfig& c = hub->Config();
    engine::Weak<TutorialController> self(this);
    // Turns a HUD getter into a function that finds the HUD anew on each call. The hint may wait
    // long in the queue, so a button pointer taken now could be stale by the time it is shown.
    auto hudButton = [self](engine::RectTransform* (HUD::*button)() const) {
        return [self, button]() -> engine::RectTransform* {
            TutorialController* t = self.Get();
            HUD* hud = t ? t->Hud() : nullptr;
            return hud ? (hud->*button)() : nullptr;
        };
    };
    if (level == c.colonyUnlockLevel) {
        ShowHint(kColonyHint, {}, hudButton(&HUD::SurvivorsButton), [self] {
            TutorialController* t = self.Get();
            UIManager* ui = t ? t->UI() : nullptr;
            return ui && ui->SurvivorsSeen();
        });
    }
    if (level == c.researchUnlockLevel) {
        // Queued ahead of the research hint, so it is shown first. Both tests read the save, so a
        // player who has already caught a fish sees the hint close without doing anything more.
        ShowHint(kFishingHint, {}, hudButton(&HUD::FishingButton), [] {
            GameManager* h = GameManager::I();
            return h && h->HasSave() && h->Save().fishCaught > 0;
        });
        ShowHint(kResearchHint, {}, hudButton(&HUD::ResearchButton), [] {
            GameManager* h = GameManager::I();
            return h && h->HasSave() && (!h->Save().techs.empty() || !h->Save().researching.empty());
        });
    }
    if (level == c.expeditionUnlockLevel) {
        ShowHint(kExpeditionHint, {}, hudButton(&HUD::ResearchButton), [self] {
            GameManager* h = GameManager::I();
            TutorialController* t = self.Get();
            // Either proof is enough: a finished expedition in the save or a harbor on the raft.
            if (h && h->HasSave() && h->Save().expeditionsDone > 0) return true;
            return t && t->RaftHas(kHarborId);
        });
    }
}

// --- Every frame -------------------------------------------------------------------------

void TutorialController::Update() {
    if (!begun_) return;
    Tick();
    UpdateForced();
}

// The checks run by priority and each blocking state returns early: cutscene, fishing, finished
// tutorial, dive, then the step itself. While one blocks, nothing below it moves, so the respawn
// countdown pauses too.
void TutorialController::Tick() {
    // 1–2. Cutscenes: the story player hides the view; it returns after.
    if (StoryPlaying()) {
        if (step <= StepSawmill) hiddenForStory = true;
        return;
    }
    if (hiddenForStory) {
        hiddenForStory = false;
        // If a dive is running when the cutscene ends, the view stays hidden and the dive check
        // below brings it back later.
        if (step <= StepSawmill && !DiveActive()) ShowView();
    }
    // 3. Fishing hides the view for its whole length.
    const bool fishing = FishingActive();
    // The flag makes hiding and showing happen once per change of state, not every frame.
    if (fishing && !hiddenForFishing) {
        hiddenForFishing = true;
        HideView();
    } else if (!fishing && hiddenForFishing) {
        hiddenForFishing = false;
        // After the tutorial with no hint open there is nothing to show, so the view stays hidden.
        if (step < StepDone || hint_) ShowView();
    }
    if (fishing) return;
    // 4. After the tutorial: hints only.
    if (Done()) {
        // Before RunHints, so a storey hint queued now can be shown in the same tick if no other
        // is ahead of it.
        CheckFloorHint();
        RunHints();
        return;
    }
    // 5. Dives hide the view too.
    const bool diving = DiveActive();
    if (diving && !hiddenForDive) {
        hiddenForDive = true;
        HideView();
    } else if (!diving && hiddenForDive) {
        hiddenForDive = false;
        ShowView();
    }
    if (diving) return;
    // 6.
    TickStep();
}

// Refreshes the pointer every frame, because items drift and the player opens and closes panels
// between frames.
void TutorialController::TickStep() {
    TutorialView* v = View();
    switch (step) {
        case StepCatchFirst:
        case StepCatchMore: {
            if (!v) return;
            // Uses the loose search, so the pointer may mark an item the mask would not accept. In
            // StepCatchFirst UpdateForced then moves it to the forced item, if there is one.
            if (FloatingItem* item = NearestItem(false)) v->PointAtWorld(item->transform().Position());
            else v->HidePointer();
            break;
        }
        case StepExpand: {
            if (!v) return;
            BuildController* b = Build();
            if (b && b->Current() == BuildController::Mode::Expand) {
                // Chosen anew each frame, since paying for a tile or catching supplies can change
                // the answer while expand mode stays open.
                v->SetText(NextTileAffordable() ? kExpandTap : kExpandShort);
                v->HidePointer();
            } else {
                v->SetText(kExpand);
                HUD* hud = Hud();
                v->PointAtUI(hud ? hud->ExpandButton() : nullptr);
            }
            break;
        }
        case StepPlanter:
            TickBuildStep(planterId, StepRescue);
            break;
        case StepRescue:
            TickRescue();
            break;
        case StepSawmill:
            TickBuildStep(sawmillId, StepDone);
            break;
        default:
            break;
    }
}

// Shared by the planter and sawmill steps. The pointer follows the player's progress: build
// button, then the card in the open panel, then nothing while a building is being placed.
void TutorialController::TickBuildStep(const std::string& id, int next) {
    const BuildingDefinition* def = Def(id);
    BuildController* b = Build();
    const bool placing = b && b->Current() == BuildController::Mode::Place;
    // Covers a building that was there before the step began, for which no placing event will
    // come. It waits until placing mode is left.
    if (def && RaftHas(id) && !placing) {
        // Return at once: Enter has already set the next step's text, and the lines below would
        // aim for the old one.
        Enter(next);
        return;
    }
    TutorialView* v = View();
    if (!v) return;
    const bool panelOpen = BuildPanelOpen();
    if (placing) {
        v->HidePointer();
    } else if (panelOpen) {
        BuildPanel* p = Panel();
        v->PointAtUI(p && def ? p->CardRect(def) : nullptr);
    } else {
        HUD* hud = Hud();
        v->PointAtUI(hud ? hud->BuildButton() : nullptr);
    }
    // The shortage line shows only with the panel closed, and is cleared as soon as the cost can
    // be met.
    v->SetSubText(def && !Affordable(def) && !panelOpen ? kShort : "");
}

// Three cases: a free survivor is pointed at, one in transit is left alone, and a lost one is
// replaced after the countdown.
void TutorialController::TickRescue() {
    TutorialView* v = View();
    FloatingItem* target = rescueTarget.Get();
    if (target && target->IsAvailable() && target->Def() && target->Def()->isSurvivor) {
        if (v) v->PointAtWorld(target->transform().Position());
        return;
    }
    // Being hooked or pulled in: the rescue is on its way.
    if (target && target->gameObject().ActiveInHierarchy() && target->Current() != FloatingItem::State::Gone) return;
    if (v) v->HidePointer();
    // The countdown runs only while the target is lost. It starts at 0, so the first loss is
    // answered at once; that sets it to 2, and the next loss waits two seconds. A failed spawn is
    // also retried at that pace.
    respawnTimer -= engine::Time::DeltaTime();
    if (respawnTimer <= 0) {
        respawnTimer = kRespawnDelay;
        SpawnRescueTarget();
    }
}

// --- Hints ---------------------------------------------------------------------------------

void TutorialController::CheckFloorHint() {
    GameManager* hub = Hub();
    RaftGrid* raft = hub ? hub->Raft() : nullptr;
    if (!raft || !hub->HasSave()) return;
    const int layer = raft->MaxFloorLayer();
    SaveData& save = hub->Save();
    // Layers count from 0 while the texts count from 1: layer 1 announces storey 2. If the limit
    // jumps from 1 to 3, a single hint for storey 4 is queued.
    if (save.floorHintLayer >= layer) return;
    // Recorded when the hint is queued, not when it is followed; otherwise every tick would queue
    // another copy.
    save.floorHintLayer = layer;
    std::string text = layer == 1 ? std::string(kFloor2Hint) : engine::Format(kFloorHint, layer + 1, layer + 1);
    engine::Weak<TutorialController> self(this);
    engine::Weak<RaftGrid> grid(raft);
    ShowHint(
        std::move(text), {},
        [self]() -> engine::RectTransform* {
            TutorialController* t = self.Get();
            HUD* hud = t ? t->Hud() : nullptr;
            return hud ? hud->ExpandButton() : nullptr;
        },
        [self, grid, layer] {
            // Followed once a tile lies on that floor or expand mode is open on it. The grid is
            // held weakly because the hint can outlast it in the queue.
            if (RaftGrid* r = grid.Get())
                if (r->TilesOnFloor(layer) > 0) return true;
            TutorialController* t = self.Get();
            BuildController* b = t ? t->Build() : nullptr;
            return b && b->Current() == BuildController::Mode::Expand && b->ExpandLayer() == layer;
        });
}

// Keeps at most one hint active and takes the next only when that one is done. The text is set
// once, on taking it; the aim is renewed every frame.
void TutorialController::RunHints() {
    TutorialView* v = View();
    if (!hint_) {
        if (hints_.empty()) return;
        hint_ = std::move(hints_.front());
        hints_.pop_front();
        if (v) {
            v->SetText(hint_->text);
            v->SetSubText("");
        }
        ShowView();
    }
    // Tested before the overlay is needed, so hints also finish without a view. One whose
    // condition already holds closes in the tick that opened it.
    if (hint_->done && hint_->done()) {
        hint_.reset();
        if (v) v->HidePointer();
        // With more hints waiting the view stays up, and the next tick replaces the text.
        if (hints_.empty()) HideView();
        return;
    }
    if (!v) return;
    // A world point takes precedence; the UI element is used when there is no such function or it
    // has no point right now.
    if (hint_->world)
        if (std::optional<glm::vec3> at = hint_->world()) {
            v->PointAtWorld(*at);
            return;
        }
    engine::RectTransform* element = hint_->ui ? hint_->ui() : nullptr;
    if (element && element->gameObject().ActiveInHierarchy()) v->PointAtUI(element);
    else v->HidePointer();
}

// --- Forced focus ------------------------------------------------------------------------------

void TutorialController::UpdateForced() {
    TutorialView* v = View();
    TutorialMask* m = Mask();
    forcedRect_.reset();
    if (IsForcedStep() && !StoryPlaying() && !DiveActive() && !FishingActive() && !OfferShowing() && v &&
        v->gameObject().ActiveSelf())
        forcedRect_ = FindForcedRect();
    if (forcedRect_) {
        if (m) m->Focus(*forcedRect_);
        // v needs no check here: forcedRect_ is filled only when the view exists.
        v->SetForced(true, forcedRect_);
        v->PointAtScreen(forcedRect_->Center());
    } else {
        if (m) m->Hide();
        if (v) v->SetForced(false, std::nullopt);
    }
}

// Returns the one area the player may tap, or nothing to leave the whole screen open. No result is
// the normal answer whenever forcing would trap the player, such as behind a popup or without the
// means to pay.
std::optional<engine::UIRect> TutorialController::FindForcedRect() {
    BuildController* b = Build();
    const bool buildActive = b && b->Active();
    switch (step) {
        case StepCatchFirst: {
            if (PopupOpen()) return std::nullopt;
            FloatingItem* item = NearestItem(true);
            engine::Camera* cam = Cam();
            if (!item || !cam) return std::nullopt;
            return TutorialTargets::WorldRect(*cam, item->transform().Position(), kItemRadius, engine::UIScreen::Size());
        }
        case StepExpand: {
            // Without enough material the player must be free to catch more, so nothing is forced.
            if (!NextTileAffordable()) return std::nullopt;
            // Tested before the buildActive check, which is also true in this mode and would drop
            // the focus on the ghost tile.
            if (b && b->Current() == BuildController::Mode::Expand) return GhostRect();
            if (PopupOpen() || buildActive) return std::nullopt;
            HUD* hud = Hud();
            return TutorialTargets::UiRect(hud ? hud->ExpandButton() : nullptr);
        }
        case StepPlanter: {
            const BuildingDefinition* def = Def(planterId);
            if (!def || RaftHas(planterId) || !Affordable(def)) return std::nullopt;
            // When some other building is being placed nothing is forced, so the player can finish
            // or cancel it.
            if (b && b->Current() == BuildController::Mode::Place)
                return b->Placing() == def ? GhostRect() : std::nullopt;
            if (BuildPanelOpen()) {
                // Not null here, because BuildPanelOpen has just found the same panel.
                BuildPanel* p = Panel();
                engine::RectTransform* card = p->CardRect(def);
                if (card && !card->gameObject().ActiveInHierarchy()) {
                    // The card sits on another tab: switch to the planter's.
                    p->SetTab(static_cast<int>(def->category));
                    // Asked for again after the tab change, as the earlier pointer may not be the
                    // card now shown. If it is still inactive, UiRect returns nothing and the next
                    // frame tries again.
                    card = p->CardRect(def);
                }
                return TutorialTargets::UiRect(card);
            }
            if (PopupOpen() || buildActive) return std::nullopt;
            HUD* hud = Hud();
            return TutorialTargets::UiRect(hud ? hud->BuildButton() : nullptr);
        }
        default:
            return std::nullopt;
    }
}

// Picks the ghost closest to the hero; at is filled in by NearestGhost and used only if that
// succeeds.
std::optional<engine::UIRect> TutorialController::GhostRect() {
    BuildController* b = Build();
    engine::Camera* cam = Cam();
    glm::vec3 at(0.0f);
    if (!b || !cam || !b->NearestGhost(HeroPosition(), at)) return std::nullopt;
    return TutorialTargets::WorldRect(*cam, at, kGhostRadius, engine::UIScreen::Size());
}

// --- Overlay ---------------------------------------------------------------------------------

TutorialView* TutorialController::View() const { return view.Get(); }
TutorialMask* TutorialController::Mask() const { return mask.Get(); }

void TutorialController::ShowView() {
    if (TutorialView* v = View()) v->Show();
}

void TutorialController::HideView() {
    if (TutorialView* v = View()) v->Hide();
}

// --- Managers and queries ------------------------------------------------------------------------

GameManager* TutorialController::Hub() const { return GameManager::I(); }

// The scene is searched only while the weak reference is empty, so a lost manager is looked for
// again on the next call.
UIManager* TutorialController::UI() {
    if (!ui_) ui_ = engine::Weak<UIManager>(scene().FindObjectOfType<UIManager>(true));
    return ui_.Get();
}

HUD* TutorialController::Hud() {
    UIManager* ui = UI();
    return ui ? ui->Hud() : nullptr;
}

BuildPanel* TutorialController::Panel() {
    // The manager's own link wins and is read every time; the scene search is cached and serves
    // only without it.
    if (UIManager* ui = UI())
        if (ui->buildPanel) return ui->buildPanel;
    if (!panel_) panel_ = engine::Weak<BuildPanel>(scene().FindObjectOfType<BuildPanel>(true));
    return panel_.Get();
}

bool TutorialController::BuildPanelOpen() {
    BuildPanel* p = Panel();
    return p && p->IsOpen();
}

BuildController* TutorialController::Build() const { return BuildController::Find(); }

engine::Camera* TutorialController::Cam() const { return engine::Camera::Main(); }

glm::vec3 TutorialController::RaftCentre() const {
    GameManager* hub = Hub();
    IHubRaft* raft = hub ? hub->RaftLink() : nullptr;
    return raft ? raft->RootPosition() : glm::vec3(0.0f);
}

// Falls back in order from the linked position to the hero in the scene, then to the raft's
// centre.
glm::vec3 TutorialController::HeroPosition() const {
    if (UILinks::I().heroPosition) return UILinks::I().heroPosition();
    if (Hero* hero = scene().FindObjectOfType<Hero>()) return hero->transform().Position();
    return RaftCentre();
}

// Without a hub or hooks the range is 0.
float TutorialController::HookRange() const {
    GameManager* hub = Hub();
    return hub && hub->Hooks() ? hub->Hooks()->MaxRange() : 0.0f;
}

// The search is centred on the raft and limited to hook range. With forcedFilter it also drops
// items within 0.6 of the deck and those whose tap would land on the raft, since the mask would
// leave the player no other target.
FloatingItem* TutorialController::NearestItem(bool forcedFilter) const {
    GameManager* hub = Hub();
    FloatingSpawner* spawner = hub ? hub->Spawner() : nullptr;
    if (!spawner) return nullptr;
    const float range = HookRange();
    if (!forcedFilter) return spawner->Nearest(RaftCentre(), range, false);
    RaftGrid* raft = hub->Raft();
    engine::Camera* cam = Cam();
    if (!raft || !cam) return nullptr;
    const glm::vec2 screen = engine::UIScreen::Size();
    return spawner->Nearest(RaftCentre(), range, false, [raft, cam, screen](const FloatingItem& item) {
        const glm::vec3 at = item.transform().Position();
        return !raft->IsOnRaft(at, kOnRaftMargin) && TutorialTargets::TappableInWater(*cam, *raft, at, screen);
    });
}

bool TutorialController::PopupOpen() const { return UIPopup::OpenCount() > 0; }
bool TutorialController::StoryPlaying() const { return UILinks::Ask(UILinks::I().storyPlaying); }
bool TutorialController::DiveActive() const { return UILinks::Ask(UILinks::I().diveActive); }
bool TutorialController::FishingActive() const { return UILinks::Ask(UILinks::I().fishingActive); }

bool TutorialController::OfferShowing() const {
    AdService* ads = AdService::I();
    return ads && ads->Showing();
}

const BuildingDefinition* TutorialController::Def(const std::string& id) const {
    GameManager* hub = Hub();
    return hub ? hub->Config().GetBuilding(id) : nullptr;
}

bool TutorialController::RaftHas(const std::string& id) const {
    GameManager* hub = Hub();
    return hub && hub->Raft() && hub->Raft()->HasBuilding(id);
}

// Anything missing counts as not affordable, which also keeps the planter step from forcing a
// target.
bool TutorialController::Affordable(const BuildingDefinition* def) const {
    GameManager* hub = Hub();
    if (!def || !hub || !hub->HasSave() || !hub->Raft()) return false;
    return hub->Bank().CanAfford(hub->Raft()->BuildCost(def));
}

bool TutorialController::NextTileAffordable() const {
    GameManager* hub = Hub();
    if (!hub || !hub->HasSave()) return false;
    // The build controller's price is preferred; the raft's own is used only when there is no
    // controller.
    if (BuildController* b = Build()) return hub->Bank().CanAfford(b->NextTileCost());
    return hub->Raft() && hub->Bank().CanAfford(hub->Raft()->NextTileCost());
}

}  // namespace game
