/*
 * Carries out the game's requests to the interface by passing them to widget pointers, each
 * checked for null first. Effects placed at a world point go through WorldToLayer, which turns it
 * into feedback-layer coordinates and cancels the effect when that fails. The story-playing slot
 * in UILinks gates several paths: the modal test, the back key, floating texts and the delayed
 * gift. ShowTitle and Update share pendingStart_, so whichever sees the game begin first clears
 * it. Callbacks that may run much later hold weak references or look the hub up again.
 */
#include "UI/UIManager.h"

#include "UI/CatchPopup.h"
#include "UI/FishEscapedPopup.h"
#include "UI/FishingHud.h"

#include "UI/DiveHud.h"
#include "UI/DiveSummary.h"

#include "UI/BuildPanel.h"

#include <algorithm>
#include <cmath>

#include "Ads/AdService.h"
#include "Ads/AdText.h"
#include "Core/GameManager.h"
#include "Core/IHubRaft.h"
#include "Core/NumberFormat.h"
#include "Data/ResourceInfo.h"
#include "Story/RaftNpc.h"
#include "UI/AdOfferPopup.h"
#include "UI/Banner.h"
#include "UI/BuildingInfoPanel.h"
#include "UI/ConfirmDialog.h"
#include "UI/FloatingText.h"
#include "UI/FlyingIcon.h"
#include "UI/HUD.h"
#include "engine/render/ShaderGlobals.h"
#include "UI/ModeBar.h"
#include "UI/LevelUpGiftPopup.h"
#include "UI/OfflinePopup.h"
#include "UI/ResourceCounter.h"
#include "UI/ScreenBubble.h"
#include "UI/SettingsPanel.h"
#include "UI/SupplyPanel.h"
#include "UI/RelicPanel.h"
#include "UI/WarehousePanel.h"
#include "UI/ShopPanel.h"
#include "UI/DisplayStandPanel.h"
#include "Buildings/DisplayStandBuilding.h"
#include "UI/SurvivorPanel.h"
#include "UI/TitleScreen.h"
#include "UI/Toast.h"
#include "UI/UILinks.h"
#include "UI/UIPopup.h"
#include "UI/UISound.h"
#include "UI/UpgradePanel.h"
#include "UI/AchievementPanel.h"
#include "UI/ExpeditionPanel.h"
#include "UI/ExpeditionResultPopup.h"
#include "UI/RelicRevealPopup.h"
#include "UI/TutorialView.h"
#include "UI/ResearchPanel.h"
#include "Util/PrefabPool.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"

namespace game {

// Both are defined here because the header only forward-declares engine::Template, and destroying
// the unique_ptrs in ownedTemplates needs the complete type.
UIManager::UIManager() = default;
UIManager::~UIManager() = default;

GameManager* UIManager::GM() { return GameManager::I(); }

// --- Modal rule and back key ------------------------------------------------------

bool UIManager::IsModalOpen() const {
    if (UIPopup::OpenCount() > 0) return true;
    if (engine::GameObject* title = titleScreen.Get())
        if (title->ActiveInHierarchy()) return true;
    // The story slot is asked only while a hub exists, so a link that outlived its hub cannot keep
    // the interface modal.
    if (GameManager::I() && UILinks::Ask(UILinks::I().storyPlaying)) return true;
    if (AdService* ads = AdService::I())
        if (ads->Showing()) return true;
    return false;
}

// Returns after the first close, so stacked popups need one key press each.
void UIManager::HandleBack() {
    if (UILinks::Ask(UILinks::I().storyPlaying)) return;
    std::vector<UIPopup*> popups;
    gameObject().GetComponentsInChildren<UIPopup>(popups, false);
    for (UIPopup* p : popups) {
        // A popup that refuses the back key is skipped rather than ending the search, so one press
        // can still close another open popup later in the hierarchy.
        if (!p->IsOpen() || !p->ClosesOnBack()) continue;
        p->Close();
        return;
    }
}

// --- Utilities --------------------------------------------------------------------------

const engine::Sprite* UIManager::ResourceIcon(ResourceType t) const {
    // The bound matches the four entries of resourceIcons. A type outside it gets no icon instead
    // of a read past the array.
    int i = static_cast<int>(t);
    return i >= 0 && i < 4 ? resourceIcons[i] : nullptr;
}

bool UIManager::IsPointerOverUI(glm::vec2 screen) { return engine::UISystem::IsPointerOverUI(screen); }

// The weak reference becomes empty when the camera is destroyed, and the next call then looks up
// the current main camera.
engine::Camera* UIManager::Cam() {
    if (!cam_) cam_ = engine::Weak<engine::Camera>(engine::Camera::Main());
    return cam_.Get();
}

bool UIManager::WorldToLayer(const glm::vec3& world, glm::vec2& local) {
    // Set before the first exit, so a caller that ignores the result reads zero and not an
    // uninitialised value.
    local = {0, 0};
    engine::Camera* cam = Cam();
    if (!cam || !feedbackLayer) return false;
    bool behind = false;
    glm::vec3 s = cam->WorldToScreenPoint(world, &behind);
    // A point behind the camera can still project to plausible screen coordinates, so it has to be
    // rejected before the conversion.
    if (behind || s.z < 0) return false;
    return feedbackLayer->ScreenToLocal({s.x, s.y}, local);
}

// --- Popups and panels ----------------------------------------------------------------

bool UIManager::BuildPanelOpen() const { return buildPanel && buildPanel->IsOpen(); }

void UIManager::ShowBuildPanel() {
    if (buildPanel) buildPanel->Open();
}

void UIManager::ShowBuildingInfo(Building* building) {
    if (buildingInfo) buildingInfo->Show(building);
}

void UIManager::ShowDisplayStand(Building* stand) {
    // The cast gives null for a building of another kind, and that null is passed on to the panel.
    if (displayStandPanel) displayStandPanel->Show(dynamic_cast<DisplayStandBuilding*>(stand));
}

void UIManager::OpenBuildTab(int category) {
    if (buildPanel) buildPanel->OpenTab(category);
}

engine::RectTransform* UIManager::BuildCardFor(const BuildingDefinition* def) const {
    return buildPanel ? buildPanel->CardRect(def) : nullptr;
}

// Has three outcomes. With beginWithoutTitle set, the start action runs at once. With a title
// screen, it runs from that screen's callback. With neither, it stays in pendingStart_ until
// Update sees that the hub has started, and is then dropped without being run.
void UIManager::ShowTitle(std::function<void()> onStart) {
    // Without a title screen the game begins at once when the hub asks for
    // it (windowless runs) and the HUD never hides: hiding it here and
    // showing it again in the same frame would leave two fades racing.
    GameManager* gm = GM();
    if (gm && gm->beginWithoutTitle) {
        if (onStart) onStart();
        return;
    }
    // Otherwise it waits for BeginGame, and the HUD comes back as soon as
    // gameplay starts.
    if (hud) hud->SetVisible(false);
    // No tutorial hint may stay over the title.
    if (tutorialView) tutorialView->Hide();
    // The start action may run long after this call, so it holds the HUD weakly and skips it if it
    // has been destroyed.
    engine::Weak<HUD> h(hud);
    auto start = [h, onStart] {
        if (HUD* x = h.Get()) x->SetVisible(true);
        if (onStart) onStart();
    };
    // The title screen, when there is one, runs the start action once the
    // player passes it.
    pendingStart_ = start;
    // pendingStart_ is already set at this point, so returning without a title screen still leaves
    // Update able to bring the HUD back.
    TitleScreen* title = nullptr;
    if (engine::GameObject* t = titleScreen.Get()) title = t->GetComponent<TitleScreen>();
    if (!title) return;
    engine::Weak<UIManager> self(this);
    title->Show([self] {
        UIManager* ui = self.Get();
        if (!ui || !ui->pendingStart_) return;
        // Moved to a local and cleared before running, so a second callback finds nothing to run,
        // and an action that calls ShowTitle again can store a new one without it being wiped. A
        // moved-from std::function has no guaranteed state, hence the explicit nullptr.
        auto run = std::move(ui->pendingStart_);
        ui->pendingStart_ = nullptr;
        run();
    });
}

void UIManager::ShowOffline(const Cost& reward, std::function<void(float)> claim) {
    // Nothing to pay, or no one to pay it: no popup.
    if (!offlinePopup || reward.IsZero() || !claim) return;
    // The popup reports a whole-number multiplier while the hub's claim takes a float, so this
    // wrapper converts between them.
    offlinePopup->Show(reward, [claim = std::move(claim)](int mul) { claim(static_cast<float>(mul)); });
}

void UIManager::ShowSupplyPanel() {
    if (supplyPanel) supplyPanel->Open();
}

void UIManager::ShowUpgradePanel() {
    if (upgradePanel) upgradePanel->Open();
}

void UIManager::ShowSurvivors(int /*habitability*/) {
    // Set before the panel check, so the request counts as seen even in a scene without the panel.
    survivorsSeen_ = true;
    if (survivorPanel) survivorPanel->Open();
}

void UIManager::ShowShop() {
    if (shopPanel) shopPanel->Open();
}

void UIManager::ShowWarehouse() {
    // Opens on the remembered tab, which ShowWarehouse(int) or RememberWarehouseTab may have set
    // beforehand; it starts at 0.
    if (warehousePanel) warehousePanel->OpenTab(warehouseTab_);
}

void UIManager::ShowRelicPanel() {
    if (relicPanel) relicPanel->Open();
}

void UIManager::ShowRelicReveal(const RelicManager::GrantResult& result) {
    if (relicReveal) relicReveal->Show(result);
}

void UIManager::ShowExpeditionResult(const ExpeditionManager::Result& result) {
    if (expeditionResult) expeditionResult->Show(result);
}

void UIManager::ShowAchievements() {
    if (achievementPanel) achievementPanel->Open();
}

void UIManager::ShowResearch() {
    if (researchPanel) researchPanel->Open();
}

void UIManager::ShowExpeditions() { if (expeditionPanel) expeditionPanel->Open(); }

void UIManager::ShowLevelUpGift(int level) {
    // This tween serves as a timer: its step does nothing, and its completion shows the gift once
    // kGiftDelay (3.2 s) and the 0.01 s run have passed.
    Tween::Run(
        0.01f, [](float) {}, Ease::Linear,
        [this, level] {
            // A chapter cutscene that started meanwhile takes the moment; the
            // gift is dropped for good. (The tween is owned by this hub, so
            // `this` is alive whenever this runs.)
            if (UILinks::Ask(UILinks::I().storyPlaying)) return;
            // The popup pointer is tested when the timer ends, not when the gift is requested.
            if (levelUpGift) levelUpGift->Show(level);
        },
        kGiftDelay, true, this);
}

void UIManager::ShowSettings() {
    if (settingsPanel) settingsPanel->Open();
}

void UIManager::ShowModeBar() {
    if (modeBar) modeBar->Show();
}

void UIManager::HideModeBar() {
    if (modeBar) modeBar->Hide();
}

void UIManager::Confirm(const std::string& title, const std::string& body, const std::string& yes,
                        std::function<void()> onYes) {
    // Without a dialog the action is dropped; it does not run unconfirmed.
    if (confirmDialog) confirmDialog->Show(title, body, yes, std::move(onYes));
}

void UIManager::SetFishing(bool on) {
    if (hud) hud->SetFishing(on);
    if (fishingHud) fishingHud->Show(on);
    // Entering fishing hides the mode bar, but leaving does not bring it back; a caller that wants
    // it must call ShowModeBar.
    if (on) HideModeBar();
}

void UIManager::ShowCatch(const FishDefinition* fish, float weight, bool record) {
    if (catchPopup) catchPopup->Show(fish, weight, record);
}

void UIManager::ShowFishEscaped(const FishDefinition* fish, float weight, bool shookLoose) {
    if (fishEscaped) fishEscaped->Show(fish, weight, shookLoose);
}

void UIManager::SetDiving(bool diving) {
    if (hud) hud->SetDiving(diving);
    if (diveHud) diveHud->Show(diving);
}

void UIManager::ShowDiveSummary(const Cost& gained, int items, int relics) {
    if (diveSummary) diveSummary->Show(gained, items, relics);
}

// --- Rules ----------------------------------------------------------------------------

double UIManager::FoodEmergencyAmount(float foodPerMinute, float itemValueMul) {
    // With 25 food per minute and an item value of 3, m is 150 and v is 1.5, giving 225. With 5
    // per minute and an item value of 1, both minimums apply: 60 times 1 gives 60.
    float m = std::max(60.0f, foodPerMinute * 6.0f);
    double v = std::max(1.0, static_cast<double>(itemValueMul) * 0.5);
    return std::ceil(v * m);
}

void UIManager::OfferFoodEmergency() {
    GameManager* gm = GM();
    double now = engine::Time::UnscaledTime();
    // A refusal here leaves the cooldown untouched, so a call made right after the popup closes or
    // fishing ends can still make the offer.
    if (now < foodOfferCooldown_ || IsModalOpen() || UILinks::Ask(UILinks::I().fishingActive)) return;
    // An offer made at second 100 blocks further ones until second 340, whether or not the player
    // accepts it.
    foodOfferCooldown_ = now + kFoodOfferCooldown;
    float itemValue = gm ? gm->LevelData().itemValueMul : 1.0f;
    // Worked out once and captured below, so the amount granted equals the one advertised even if
    // the colony's consumption changes while the offer is open.
    double food = FoodEmergencyAmount(UILinks::Get<float>(UILinks::I().foodPerMinute, 0), itemValue);
    std::string body = AdText::Fix(std::string(kFoodBody) + NumberFormat::Short(food) + kFoodUnit);
    if (!adOffer) return;
    // The callback captures just the amount and fetches the hub anew, since the hub may be gone by
    // the time the reward is due.
    adOffer->Show(kFoodTitle, body, foodIcon, AdPlacement::FoodEmergency, kFoodButton, [food] {
        GameManager* hub = GameManager::I();
        if (!hub) return;
        UILinks& l = UILinks::I();
        // The hero's position is read when the reward is granted, so the pack follows a hero who
        // has moved since the offer. The raft's root and then the origin stand in for it.
        glm::vec3 at = l.heroPosition ? l.heroPosition()
                                      : (hub->RaftLink() ? hub->RaftLink()->RootPosition() : glm::vec3(0.0f));
        Cost c;
        c.food = food;
        hub->GrantPack(c, at + glm::vec3(0, 2, 0));
    });
}

// Compares the tap with each visible figure's projected head point and lets the first one within
// reach answer, in the order the scene search returns them.
bool UIManager::TryTapNpc(glm::vec2 screen) {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return false;
    // Scaling with the screen height keeps the tap area the same relative size at any resolution:
    // at 1080 pixels high the radius is about 76 pixels.
    const float reach = 0.07f * engine::Input::ScreenHeight();
    for (RaftNpc* npc : scene().FindObjectsOfType<RaftNpc>()) {
        if (!npc->VisibleNow()) continue;  // not aboard yet, or hidden by the storey view
        bool behind = false;
        // Aims 0.8 units above the figure's origin, so the tap circle is centred on the upper body
        // and not on the origin itself.
        const glm::vec3 head = npc->transform().Position() + glm::vec3(0.0f, 0.8f, 0.0f);
        const glm::vec3 p = cam->WorldToScreenPoint(head, &behind);
        if (behind || p.z < 0.0f) continue;
        if (glm::length(glm::vec2(p.x, p.y) - screen) > reach) continue;
        // Before fishing is unlocked the shopkeeper chats like any other figure. Either way the
        // tap counts as handled.
        if (npc->IsShopkeeper() && UILinks::Ask(UILinks::I().fishingUnlocked)) ShowShop();
        else npc->SayRandom();
        return true;
    }
    return false;
}

// The bubble is switched off before it is handed over, so the caller must activate it. The result
// is also null when the template has no ScreenBubble on its root object, so callers must test it.
ScreenBubble* UIManager::SpawnBubble() {
    if (!bubblePrefab || !bubbleLayer) return nullptr;
    engine::GameObject* go = scene().Instantiate(*bubblePrefab, &bubbleLayer->transform());
    if (!go) return nullptr;
    go->SetActive(false);
    return go->GetComponent<ScreenBubble>();
}

// --- Feedback ---------------------------------------------------------------------------

void UIManager::ShowToast(const std::string& message, float duration) {
    if (toast) toast->Show(message, duration);
}

void UIManager::ShowBanner(const std::string& title, const std::string& subtitle, BannerStyle style) {
    if (banner) banner->Show(title, subtitle, style);
}

void UIManager::FloatText(const glm::vec3& world, const std::string& text, const glm::vec4& color, float scale) {
    if (UILinks::Ask(UILinks::I().storyPlaying)) return;
    glm::vec2 at;
    // Returning before the pool is asked means that no pooled text is taken for a point that
    // cannot be shown.
    if (!WorldToLayer(world, at)) return;
    auto* ft = PrefabPool::Get<FloatingText>(floatingTextPrefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
                                             &feedbackLayer->transform());
    if (ft) ft->Play(at, text, color, scale);
}

void UIManager::FloatResource(const glm::vec3& world, ResourceType t, double amount, float scale) {
    FloatText(world, "+" + ResourceInfo::IconTag(t) + NumberFormat::Short(amount), ResourceInfo::TextColor(t), scale);
}

int UIManager::FlyingIconCount(double amount) {
    // Grows with the order of magnitude: 10 gives 2.29, so 3 icons; 100 gives 4.41, so 5; 1000
    // gives 6.60, so 7, which is also the cap.
    double n = std::ceil(std::log10(amount + 1) * 2.2);
    // Written as a negated test because comparisons with NaN are false, so NaN lands here too. So
    // do an amount of 0 and the minus infinity that -1 produces, before the cast to int could meet
    // them.
    if (!(n >= 1)) return 1;  // also NaN for amounts below −1
    return static_cast<int>(std::min(n, 7.0));
}

// Shows the amount as text and sends a burst of icons to the matching HUD counter. During a
// cutscene FloatText drops the text, but the icons still fly.
void UIManager::FlyResource(ResourceType t, double amount, const glm::vec3& world) {
    FloatResource(world + glm::vec3(0, 0.6f, 0), t, amount, 1.1f);
    glm::vec2 from;
    if (!WorldToLayer(world, from)) return;
    ResourceCounter* counter = hud ? hud->Counter(t) : nullptr;
    glm::vec2 to{0.0f};
    // Without a counter the target stays at the layer's local zero, so the icons still have
    // somewhere to go.
    if (counter && counter->IconRect()) feedbackLayer->ScreenToLocal(counter->IconRect()->WorldPosition(), to);
    // Held weakly because the counter may be destroyed while icons are in flight; an icon that
    // arrives then notifies no one.
    engine::Weak<ResourceCounter> target(counter);
    int n = FlyingIconCount(amount);
    for (int i = 0; i < n; ++i) {
        auto* icon = PrefabPool::Get<FlyingIcon>(flyingIconPrefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
                                                 &feedbackLayer->transform());
        if (!icon) return;
        // The offset grows by 0.05 per icon, up to 0.3 for the seventh, so the icons of one burst
        // do not move as a single stack.
        icon->Fly(ResourceIcon(t), from, to, 0.05f * i, [target] {
            if (ResourceCounter* c = target.Get()) c->OnIconArrived();
        });
    }
}

void UIManager::PunchCounter(ResourceType t) {
    if (hud)
        if (ResourceCounter* c = hud->Counter(t)) c->Deny();
}

// Reuses one label for every combo, so each call must reset its position, text, colour and running
// tween before starting over.
void UIManager::ShowCombo(int count, const glm::vec3& world) {
    if (!comboText) return;
    glm::vec2 at;
    if (!WorldToLayer(world + glm::vec3(0, 2, 0), at)) return;
    comboText->gameObject().SetActive(true);
    engine::RectTransform& rt = engine::RectTransform::Of(comboText->gameObject());
    rt.SetAnchoredPosition(at);
    rt.SetAsLastSibling();
    bool super = count >= 5;
    comboText->SetText(engine::Format(super ? kSuperCombo : kCombo, count));
    glm::vec4 color = super ? glm::vec4(1, 0.45f, 0.9f, 1) : glm::vec4(1, 0.85f, 0.2f, 1);
    comboText->SetColor(color);
    // Left alive, the previous tween would keep moving the same label and then switch it off in
    // the middle of the new combo.
    if (comboTween_) comboTween_->Kill();
    // The size grows by 6% per catch: a combo of 5 is drawn at 1.3 times normal size.
    float s = 1 + 0.06f * count;
    engine::Weak<engine::TextLabel> w(comboText);
    comboTween_ = Tween::Run(
        1.1f,
        [w, s, at, color](float k) {
            engine::TextLabel* l = w.Get();
            if (!l) return;
            // Over the first fifth of the 1.1 s, about 0.22 s, the label pops up to size s with
            // the slight overshoot of OutBack, then holds it.
            float size = k < 0.2f ? s * Tween::Evaluate(Ease::OutBack, k / 0.2f) : s;
            l->transform().SetLocalScale(glm::vec3(size));
            engine::RectTransform::Of(l->gameObject()).SetAnchoredPosition(at + glm::vec2(0, 60 * k));
            // Full opacity until three quarters of the run, then a linear fade: k = 0.875 gives
            // 0.5 and k = 1 gives 0.
            l->SetAlpha(color.w * (k < 0.75f ? 1.0f : 1.0f - 4 * (k - 0.75f)));
        },
        Ease::Linear,
        [w] {
            if (engine::TextLabel* l = w.Get()) l->gameObject().SetActive(false);
        },
        0, true, nullptr);
    UISound::Play("coin", 0.6f, 0);
}

void UIManager::Flash(const glm::vec4& c, float duration) {
    if (!flashOverlay) return;
    engine::Weak<engine::Image> w(flashOverlay);
    Tween::Run(
        duration,
        [w, c](float e) {
            // e is the eased progress, so the given alpha falls to zero over the duration: 0.8 at
            // e = 0.5 is drawn as 0.4. OutQuad makes most of that drop happen early.
            if (engine::Image* img = w.Get()) img->SetColor({c.x, c.y, c.z, c.w * (1 - e)});
        },
        Ease::OutQuad, {}, 0, true, flashOverlay);
}

void UIManager::SetStormVignette(float k) {
    // The deep blue night of a storm at sea.
    static const int strength = engine::ShaderGlobals::PropertyToID("_EdgeVignette");
    // Like the strength id above, this is looked up on the first call and kept, so repeated calls
    // during a storm skip the lookup by name.
    static const int colour = engine::ShaderGlobals::PropertyToID("_EdgeVignetteColor");
    // The input is clamped before scaling, so 0.5 gives 0.425 and any value above 1 gives 0.85.
    stormVignette_ = 0.85f * std::clamp(k, 0.0f, 1.0f);
    engine::ShaderGlobals::SetFloat(strength, stormVignette_);
    engine::ShaderGlobals::SetVector(colour, {10.0f / 255.0f, 18.0f / 255.0f, 36.0f / 255.0f, 1.0f});
}

// --- Phases --------------------------------------------------------------------------------

void UIManager::Start() {
    cam_ = engine::Weak<engine::Camera>(engine::Camera::Main());
    if (comboText) comboText->gameObject().SetActive(false);
    // Fully transparent until Flash sets a colour; otherwise the white overlay could cover the
    // screen from the first frame.
    if (flashOverlay) flashOverlay->SetColor({1, 1, 1, 0});
    // Shader globals do not belong to this component, so a strength left over from an earlier
    // scene has to be cleared here.
    SetStormVignette(0);
}

void UIManager::Update() {
    // Covers a game that starts while the title's action is still waiting. Clearing pendingStart_
    // makes this happen once and turns a later title callback into a no-op, so the game is not
    // begun twice.
    if (pendingStart_) {
        GameManager* gm = GM();
        if (gm && gm->Started()) {
            // Gameplay began without the title's start action (tests, tools):
            // bring the HUD back; the hub has already begun.
            pendingStart_ = nullptr;
            if (hud) hud->SetVisible(true);
            if (engine::GameObject* title = titleScreen.Get()) title->SetActive(false);
        }
    }
    // Read every frame, even with a start action pending; HandleBack itself decides whether the
    // key has any effect.
    if (engine::Input::GetKeyDown(engine::Key::Escape)) HandleBack();
}

}  // namespace game
