// The screenshot tours of AutoPlayer (full and quick), the expansion tour
// and the routines they share with the trailer: watching an offer,
// throwing hooks, growing the raft and building the city.
//
// Every stage drives the game through the operations the player's input
// reaches (build mode's Execute, the hooks' TryThrow, the popups' buttons,
// the UI's Show… calls) and checks that it reached its goal; a stage that
// did not is logged as an error and makes the run exit with status 1.
#include "DevTools/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "Ads/AdButton.h"
#include "Ads/AdService.h"
#include "Ads/MockAdProvider.h"
#include "Build/BuildController.h"
#include "Buildings/Building.h"
#include "Buildings/DisplayStandBuilding.h"
#include "Combat/Enemy.h"
#include "Combat/EnemyDirector.h"
#include "Core/AchievementManager.h"
#include "Core/CameraController.h"
#include "Core/ExpeditionManager.h"
#include "Core/GameManager.h"
#include "Core/GraphicsOptions.h"
#include "Core/Inventory.h"
#include "Core/NumberFormat.h"
#include "Core/ResearchManager.h"
#include "Core/ResourceBank.h"
#include "Core/SaveData.h"
#include "Core/TutorialController.h"
#include "Core/WeatherDirector.h"
#include "Data/BuildingDefinition.h"
#include "Data/GameConfig.h"
#include "Data/RaftLevel.h"
#include "DevTools/CityBuilder.h"
#include "Diving/DiveController.h"
#include "Fishing/FishingController.h"
#include "Floating/FloatingItem.h"
#include "Floating/FloatingSpawner.h"
#include "Floating/Loot.h"
#include "Player/HookController.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftTile.h"
#include "Relics/RelicManager.h"
#include "Story/StoryManager.h"
#include "Survivors/SurvivorManager.h"
#include "UI/CatchPopup.h"
#include "UI/DiveSummary.h"
#include "UI/FreeSupplyButton.h"
#include "UI/LevelUpGiftPopup.h"
#include "UI/RelicRevealPopup.h"
#include "UI/SettingsPanel.h"
#include "UI/SupplyPanel.h"
#include "UI/SurvivorPanel.h"
#include "UI/TitleScreen.h"
#include "UI/UIManager.h"
#include "UI/UIPopup.h"
#include "UI/WarehousePanel.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/Button.h"

namespace game {

namespace {

// Dereferenced without a test, as are the managers reached through it. Run calls ManagersPresent()
// before any tour for this reason; code that can run without that check should use
// GameManager::I() and test it, as AutoHook does.
GameManager& Hub() { return *GameManager::I(); }
UIManager& UI() { return *Hub().UI(); }

const char* Bool(bool b) { return b ? "True" : "False"; }

// A popup that was never created counts as closed, so callers can test UIManager's popup pointers
// directly.
bool PopupOpen(const UIPopup* p) { return p && p->IsOpen(); }

// Buttons under a popup's object, depth-first.
std::vector<engine::Button*> ButtonsIn(const engine::Component* c) {
    std::vector<engine::Button*> out;
    if (c) c->gameObject().GetComponentsInChildren<engine::Button>(out);
    return out;
}

std::vector<AdButton*> OffersIn(const engine::Component* c) {
    std::vector<AdButton*> out;
    if (c) c->gameObject().GetComponentsInChildren<AdButton>(out);
    return out;
}

// Lets a caller dismiss a popup without starting an ad: the dive presses every button of a relic
// reveal except the ones this recognises.
bool IsOfferButton(const engine::Button* b) { return b && b->gameObject().GetComponent<AdButton>(); }

// A random entry of a non-empty list.
template <class T>
const T& Pick(const std::vector<T>& v) {
    // Depends on the integer Range leaving out its upper bound: three entries must give an index
    // from 0 to 2.
    return v[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(v.size())))];
}

}  // namespace

// --- Stage outcomes ------------------------------------------------------------

int& AutoPlayer::ExitStatus() {
    // Static because it is read after the loop ends, when the component may already be gone. Run
    // resets it to 0 and Finish writes the result.
    static int status = 0;
    return status;
}

// A stage has no explicit end: whatever fails from here until the next BeginStage is counted
// against this name. Shared routines such as GrowToMax and BuildCity open no stage of their own,
// so their failures land on the caller's.
void AutoPlayer::BeginStage(std::string name) {
    stage_ = std::move(name);
    engine::Log::Info("[AutoPlayer] stage " + stage_);
}

std::string AutoPlayer::MarkFailed() {
    const std::string stage = stage_.empty() ? std::string("setup") : stage_;
    // Repeats are dropped only against the latest entry. Three misses in a row during "relics"
    // give one entry, but a name that fails again after another stage has failed is listed a
    // second time. A failure before the first BeginStage is filed as "setup".
    if (failed_.empty() || failed_.back() != stage) failed_.push_back(stage);
    return stage;
}

void AutoPlayer::Fail(const std::string& why) {
    const std::string stage = MarkFailed();
    engine::Log::Error("[AutoPlayer] stage '" + stage + "' failed: " + why);
}

bool AutoPlayer::Check(bool ok, const std::string& why) {
    if (!ok) Fail(why);
    return ok;
}

// Each path through Run ends here, so the app quits even after a failed set-up. The status is
// written before Quit because the app reads it once its loop has ended.
engine::Task<> AutoPlayer::Finish() {
    if (failed_.empty()) {
        ExitStatus() = 0;
        engine::Log::Info("[AutoPlayer] finished OK");
    } else {
        ExitStatus() = 1;
        std::string list;
        for (const std::string& s : failed_) list += (list.empty() ? "" : ", ") + s;
        engine::Log::Error(engine::Format("[AutoPlayer] finished with {0} failed stage(s): {1}",
                                          static_cast<int>(failed_.size()), list));
    }
    co_await Wait(0.5);
    Quit();
}

bool AutoPlayer::ManagersPresent() {
    GameManager* hub = GameManager::I();
    if (!hub) {
        Fail("no game hub in the scene");
        return false;
    }
    struct Need {
        const void* p;
        const char* name;
    };
    bool ok = true;
    // Check stands on the left of && so that it runs for each entry even after one was missing;
    // the log then names all absent managers in one run instead of stopping at the first.
    for (Need n : {Need{hub->Raft(), "raft"}, Need{hub->Build(), "build controller"}, Need{hub->UI(), "UI"},
                   Need{hub->Hooks(), "hooks"}, Need{hub->Spawner(), "salvage spawner"},
                   Need{hub->Survivors(), "survivors"}, Need{hub->Enemies(), "enemies"},
                   Need{hub->Weather(), "weather"}, Need{hub->Cam(), "camera"}, Need{hub->Relics(), "relics"},
                   Need{hub->Dive(), "diving"}, Need{hub->Story(), "story"}, Need{hub->Research(), "research"},
                   Need{hub->Expeditions(), "expeditions"}, Need{hub->Fishing(), "fishing"},
                   Need{hub->Achievements(), "achievements"}, Need{hub->Tutorial(), "tutorial"}})
        ok = Check(n.p != nullptr, std::string("no ") + n.name + " in the scene") && ok;
    return ok;
}

// --- Small steps -----------------------------------------------------------------

int AutoPlayer::RescueAtHand(int n) { return CityBuilder(Hub()).Rescue(n, HandPosition()); }

// Looks for a standing unique building first, comparing definitions by pointer, and otherwise
// places one through CityBuilder. The result is null only after a failure was recorded, so callers
// may skip their follow-up steps without reporting again.
Building* AutoPlayer::PlaceOrFail(const std::string& id, int layer, bool nearCenter) {
    // A one-only building that already stands (the full tour's catalogue
    // round may have put it up) is the goal reached.
    if (const BuildingDefinition* def = Hub().Config().GetBuilding(id); def && def->unique)
        for (Building* b : Hub().Raft()->Buildings())
            if (b && b->Def() == def) return b;
    Building* b = Place(id, layer, nearCenter);
    Check(b != nullptr, engine::Format("{0} not placed on storey {1}", id, layer));
    return b;
}

// Goes through build mode like a player, unlike Place, which hands the work to CityBuilder. def
// must not be null; callers check the catalogue lookup first. Failures are returned and not
// recorded, so the caller decides whether a refusal matters.
bool AutoPlayer::PlaceFromBank(const BuildingDefinition* def, bool topUp) {
    RaftGrid& raft = *Hub().Raft();
    // A random free ground tile among those the building may stand on.
    std::vector<RaftTile*> fits;
    for (RaftTile* t : raft.EmptyBuildableTiles())
        if (raft.CanPlaceBuilding(def, t->Coord(), 0)) fits.push_back(t);
    if (fits.empty()) return false;
    // Credited only once a fitting tile is known, so a raft without room leaves the bank
    // unchanged. Without topUp the bank must cover the price itself.
    if (topUp) Hub().Bank().Add(raft.BuildCost(def));
    BuildController& build = *Hub().Build();
    build.EnterPlace(def);
    bool placed = build.Execute(Pick(fits)->Coord(), 0);
    // Build mode can still be on after the placement, or after a refusal, and would otherwise
    // carry over into the next step.
    if (build.Active()) build.Exit(true);
    return placed;
}

void AutoPlayer::GiveResources(double wood, double scrap, double food, double gold) {
    ResourceBank& bank = Hub().Bank();
    bank.Add(ResourceType::Wood, wood);
    bank.Add(ResourceType::Scrap, scrap);
    bank.Add(ResourceType::Food, food);
    bank.Add(ResourceType::Gold, gold);
}

// --- Shared routines ---------------------------------------------------------------

engine::Task<> AutoPlayer::WatchAd(std::string name) {
    co_await Wait(0.9);
    co_await Shot(name);
    if (auto* mock = scene().FindObjectOfType<MockAdProvider>(true)) mock->DebugComplete();
    co_await Wait(0.8);
}

// Aims afresh every 0.25 s, so 4 s allow about 16 attempts. Only throws that TryThrow accepts are
// counted; one refused, or a round with nothing in range, just waits for the next. The clock is
// real time, so a slow machine gets fewer attempts.
engine::Task<int> AutoPlayer::HookFor(double seconds) {
    int thrown = 0;
    double until = engine::Time::RealtimeSinceStartup() + seconds;
    while (engine::Time::RealtimeSinceStartup() < until) {
        HookController& hooks = *Hub().Hooks();
        if (FloatingItem* item = Hub().Spawner()->Nearest(Hub().Raft()->RootPosition(), hooks.MaxRange(), false))
            if (hooks.TryThrow(item->transform().Position(), false)) ++thrown;
        co_await Wait(0.25);
    }
    co_return thrown;
}

engine::Task<> AutoPlayer::AutoHook(double seconds, double interval) {
    double until = engine::Time::TimeSinceStart() + seconds;
    while (engine::Time::TimeSinceStart() < until) {
        // The hub and its managers are tested again each round because this can run beside other
        // routines; while one is missing, the round is idle instead of ending the routine.
        GameManager* hub = GameManager::I();
        if (hub && hub->Hooks() && hub->Spawner() && hub->Raft()) {
            HookController& hooks = *hub->Hooks();
            if (FloatingItem* item = hub->Spawner()->Nearest(hub->Raft()->RootPosition(), hooks.MaxRange(), true)) {
                glm::vec3 p = item->transform().Position();
                // Up to 0.4 units of scatter on each ground axis, so that throws do not all land
                // exactly on the item. Whether a throw left is not reported.
                p.x += engine::Random::Range(-0.4f, 0.4f);
                p.z += engine::Random::Range(-0.4f, 0.4f);
                hooks.TryThrow(p, false);
            }
        }
        co_await GWait(interval);
    }
}

// Makes one purchase attempt per frame, so the game can react to each tile and to the level it may
// bring. Refused attempts count towards the limit of 300, which keeps a stuck raft from holding up
// the run. A raft already at the level buys nothing, but the closing wait of 2.5 s still applies.
engine::Task<> AutoPlayer::GrowTo(int level) {
    CityBuilder city(Hub());
    for (int tries = 0; Hub().RaftLevelIndex() < level && tries < 300; ++tries) {
        city.BuyGroundTile();
        co_await engine::NextFrame();
    }
    city.ExitBuild();
    Check(Hub().RaftLevelIndex() >= level, engine::Format("raft level {0} not reached (level {1})", level,
                                                          Hub().RaftLevelIndex()));
    co_await Wait(2.5);
}

engine::Task<> AutoPlayer::GrowToMax() {
    // An ad still showing from an earlier stage is finished first, so that growth does not start
    // underneath it.
    if (AdService* ads = AdService::I(); ads && ads->Showing()) {
        engine::Log::Warning("[AutoPlayer] an ad was left open; completing it");
        if (auto* mock = scene().FindObjectOfType<MockAdProvider>(true)) mock->DebugComplete();
        co_await Wait(0.8);
    }
    GameManager& hub = Hub();
    RaftGrid& raft = *hub.Raft();
    BuildController& build = *hub.Build();
    engine::Log::Info(engine::Format("[AutoPlayer] grow from Lv.{0} ({1} tiles)", hub.RaftLevelIndex(),
                                     raft.TileCount()));
    CityBuilder city(hub);
    // Raft levels count from 1, so the number of entries is also the last level: with 10 entries
    // the loop runs until RaftLevelIndex() is 10.
    const int levels = static_cast<int>(hub.Config().levels.size());
    int tries = 0;
    while (hub.RaftLevelIndex() < levels && tries < 600) {
        ++tries;
        // The purchase has to stay the first operand: it must run on every try, while the modulo
        // only thins out the log. Swapped, a tile would be bought on every 20th try alone. As it
        // stands, 600 failing tries log at most 30 warnings.
        if (!city.BuyGroundTile() && tries % 20 == 0)
            engine::Log::Warning(engine::Format("[AutoPlayer] expand stalled: mode={0} layer={1} tiles={2} cost={3}",
                                                static_cast<int>(build.Current()), build.ExpandLayer(),
                                                raft.TileCount(), NumberFormat::CostText(build.NextTileCost())));
        co_await engine::NextFrame();
    }
    city.ExitBuild();
    engine::Log::Info(engine::Format("[AutoPlayer] grown to Lv.{0} ({1} tiles, guard {2})", hub.RaftLevelIndex(),
                                     raft.TileCount(), tries));
    Check(hub.RaftLevelIndex() >= levels,
          engine::Format("last raft level {0} not reached (level {1})", levels, hub.RaftLevelIndex()));
}

// The order carries the build: materials and techs first, then the tower and its upgrades, then
// the plates, and last the buildings that stand on those plates. A missing tower skips the
// upgrades but not the rest, so one run shows which later steps fail as well.
engine::Task<> AutoPlayer::BuildCity() {
    CityBuilder city(Hub());
    RaftGrid& raft = *Hub().Raft();
    city.GrantMaterials(80);
    city.GrantAllTechs();
    Building* tower = PlaceOrFail("tower", 0, true);
    for (int i = 0; i < 4 && tower; ++i) {
        city.UpgradeFree(*tower);
        co_await engine::NextFrame();
    }
    Check(raft.TowerHeight() >= 4, engine::Format("tower only {0} high", raft.TowerHeight()));
    for (int storey = 1; storey <= 2; ++storey) {
        int plates = 0;
        // The plate table starts with storey 1 at index 0. The loop also ends when the storey has
        // no free place left for a plate, so a small raft gets fewer than the table asks for; one
        // plate per storey is enough to pass.
        for (int i = 0; i < CityBuilder::kCityPlates[storey - 1] && !raft.FloorFrontier(storey).empty(); ++i) {
            if (city.BuyFloorPlate(storey)) ++plates;
            co_await engine::NextFrame();
        }
        city.ExitBuild();
        Check(plates > 0, engine::Format("no plate on storey {0}", storey));
    }
    // Buildings on upper storeys are placed near the centre, those on the ground are not.
    for (const CityBuilder::Spot& s : CityBuilder::CityBuildings()) PlaceOrFail(s.id, s.layer, s.layer > 0);
    co_await Wait(2.0);
}

// --- The tours ---------------------------------------------------------------------

engine::Task<> AutoPlayer::Run() {
    ExitStatus() = 0;
    // The tours dereference these managers without further tests, so a missing one ends the run
    // here with a failed set-up stage instead of a crash.
    if (!ManagersPresent()) {
        co_await Finish();
        co_return;
    }
    if (quick) co_await RunQuick();
    else co_await RunFull();
    co_await Finish();
}

engine::Task<> AutoPlayer::RunQuick() {
    BeginStage("title");
    co_await Wait(2.5);
    co_await Shot("title");

    BeginStage("begin");
    // The fresh save has no story marked as seen. Marking the prologue before Begin() lets the
    // quick tour go straight from the title into play; doing it afterwards would be too late.
    Hub().Save().storySeen.push_back("prologue");
    // Far above the default of 14, so long chapters are pictured much further before WatchStory
    // starts skipping.
    storyShotLimit = 80;
    if (TitleScreen* title = scene().FindObjectOfType<TitleScreen>()) title->Begin();
    co_await Wait(1.5);
    Check(Hub().Started(), "play did not begin from the title screen");

    BeginStage("first buildings");
    // Done before anything is built, so the tutorial's steps do not stand in the way of the
    // placements and pictures that follow.
    Hub().Tutorial()->SkipForTest();
    GiveResources(5000, 3000, 2000, 500);
    for (const char* id : {"tent", "tent", "planter", "sawmill", "fishing", "recycler"}) PlaceOrFail(id, 0, true);
    BeginStage("grow to max");
    co_await GrowToMax();

    BeginStage("chapters");
    Check(RescueAtHand(6) == 6, "fewer than six castaways rescued");
    // The names only label the pictures. WatchStory follows whichever cutscene is playing, so the
    // labels fit only while the story plays its chapters in this order. One that does not start
    // within 8 s is passed over without a failure.
    for (const char* chapter : {"ch1", "ch2", "ch3", "ch4", "ch5", "ch6"}) co_await WatchStory(chapter, 8);

    co_await ExpansionTour();
}

engine::Task<> AutoPlayer::RunFull() {
    RaftGrid& raft = *Hub().Raft();
    BuildController& build = *Hub().Build();

    // 1–2: title, the prologue, the tutorial's start.
    BeginStage("title");
    co_await Wait(2.5);
    co_await Shot("title");
    BeginStage("prologue");
    if (TitleScreen* title = scene().FindObjectOfType<TitleScreen>()) title->Begin();
    co_await WatchStory("prologue", 4);
    co_await Wait(1.5);
    Check(Hub().Started(), "play did not begin after the prologue");
    co_await Shot("start_tutorial");

    // 3: hooks.
    BeginStage("hooking");
    // Two windows of 4 s with a picture between them, so that hooks have already been at work when
    // it is taken. Their counts are added, and a single throw in either is enough to pass.
    int thrown = co_await HookFor(4);
    co_await Shot("hooking");
    thrown += co_await HookFor(4);
    Check(thrown > 0, "no hook was thrown");

    // 4–5: expand mode and the build panel.
    BeginStage("expand");
    GiveResources(400, 100, 100, 0);
    build.EnterExpand(-1);
    co_await Wait(0.6);
    co_await Shot("expand_mode");
    int tiles = raft.DeckCount();
    for (int i = 0; i < 4; ++i) {
        // Read again for each purchase, because the tile just bought changes which places border
        // the raft.
        std::vector<glm::ivec2> frontier = raft.Frontier();
        if (!frontier.empty()) build.Execute(Pick(frontier));
        co_await Wait(0.3);
    }
    // Stricter than most checks here: all four tiles must have been added, so one refused purchase
    // or an empty frontier fails the stage.
    Check(raft.DeckCount() == tiles + 4, engine::Format("{0} of 4 tiles bought", raft.DeckCount() - tiles));
    build.Exit(true);
    UI().ShowBuildPanel();
    co_await Wait(0.8);
    co_await Shot("build_panel");
    build.Exit(true);
    CloseAll();
    co_await Wait(0.3);

    // 6–7: first buildings and their workers.
    BeginStage("first buildings");
    for (const char* id : {"planter", "sawmill", "tent", "net", "fishing"}) {
        const BuildingDefinition* def = Hub().Config().GetBuilding(id);
        // Check returns its condition, so a name missing from the catalogue is reported once and
        // the null definition never reaches PlaceFromBank.
        if (Check(def != nullptr, std::string("missing building ") + id))
            Check(PlaceFromBank(def, true), std::string(id) + " not placed");
        co_await Wait(0.4);
    }
    BeginStage("workers");
    int rescued = 0;
    for (int i = 0; i < 3; ++i) {
        rescued += RescueAtHand(1);
        co_await Wait(0.3);
    }
    Check(rescued == 3, engine::Format("{0} of 3 castaways rescued", rescued));
    co_await Wait(2.5);
    co_await Shot("buildings_workers");

    // 8–9: raft level 3, its banner and gift.
    BeginStage("level up");
    GiveResources(5000, 3000, 1000, 500);
    CityBuilder city(Hub());
    // Buys until level 3, at most 300 attempts. GrowTo(3) would add its own 2.5 s wait, and the
    // banner's picture is due 0.8 s after the last purchase.
    for (int guard = 0; Hub().RaftLevelIndex() <= 2 && guard < 300; ++guard) {
        city.BuyGroundTile();
        co_await engine::NextFrame();
    }
    build.Exit(true);
    Check(Hub().RaftLevelIndex() >= 3, engine::Format("raft level {0} instead of 3", Hub().RaftLevelIndex()));
    co_await Wait(0.8);
    co_await Shot("levelup_banner");
    co_await Wait(3.2);
    // The gift popup is optional: if it is not open, its pictures and the ad are skipped without a
    // failure. Once open, it must hold at least one offer.
    if (PopupOpen(UI().levelUpGift)) {
        co_await Wait(0.6);
        co_await Shot("levelup_gift");
        std::vector<AdButton*> offers = OffersIn(UI().levelUpGift);
        if (Check(!offers.empty(), "the level-up gift has no offer button")) {
            Press(offers.front());
            co_await WatchAd("ad_rewarded");
        }
    }

    // 10: the first chapters.
    BeginStage("chapters 1-2");
    co_await WatchStory("ch1", 4);
    co_await WatchStory("ch2", 4);

    // 11–12: upgrades, defences and many hooks.
    BeginStage("upgrades");
    UI().ShowUpgradePanel();
    co_await Wait(0.8);
    co_await Shot("upgrade_panel");
    CloseAll();
    // Read before buying, so the check below measures only this stage. The two hook purchases are
    // paid from what the bank holds already; the extra gold comes after them, for the six radius
    // upgrades. One added hook is enough, and a refused radius upgrade goes unreported.
    int hookCount = Hub().UpgradeLevel(UpgradeType::HookCount);
    for (int i = 0; i < 2; ++i) Hub().TryBuyUpgrade(UpgradeType::HookCount);
    Hub().Bank().Add(ResourceType::Gold, 5000);
    for (int i = 0; i < 6; ++i) Hub().TryBuyUpgrade(UpgradeType::HookRadius);
    Check(Hub().UpgradeLevel(UpgradeType::HookCount) > hookCount, "no hook was added");
    BeginStage("defences");
    for (const char* id : {"harpoon", "cannon", "lighthouse"}) {
        const BuildingDefinition* def = Hub().Config().GetBuilding(id);
        if (Check(def != nullptr, std::string("missing building ") + id))
            Check(PlaceFromBank(def, true), std::string(id) + " not placed");
        co_await Wait(0.3);
    }
    co_await HookFor(3);
    co_await Shot("multi_hook");

    // 13–15: a relic crate, the reveals and the relic panel.
    BeginStage("relics");
    // Held weakly because a caught crate may be destroyed between two throws. The loop below tests
    // it each round and stops as soon as it is gone or no longer available, after at most 12
    // throws in about 6 s.
    engine::Weak<FloatingItem> crate = Hub().Relics()->SpawnSurfaceCrate();
    Check(crate.Get() != nullptr, "no relic crate spawned");
    co_await Wait(2.5);
    co_await Shot("relic_crate");
    for (int i = 0; i < 12 && crate.Get() && crate->IsAvailable(); ++i) {
        Hub().Hooks()->TryThrow(crate->transform().Position(), false);
        co_await Wait(0.5);
    }
    co_await Wait(2.2);
    co_await Shot("relic_reveal");
    // The starting point for the check at the stage's end: relics gained from here on count,
    // including those of the rolls below.
    int owned = Hub().Relics()->OwnedCount();
    // The buttons are collected again each round, since the popup's content can change after a
    // press. At 0.3 s a round, the limit of 40 gives up after about 12 s.
    for (int guard = 0; PopupOpen(UI().relicReveal) && guard < 40; ++guard) {
        std::vector<engine::Button*> buttons = ButtonsIn(UI().relicReveal);
        if (!buttons.empty()) Press(buttons.front());
        co_await Wait(0.3);
    }
    Loot::RevealRelic(RelicQuality::Red, HandPosition());
    co_await Wait(1.6);
    co_await Shot("relic_reveal_red");
    for (int guard = 0; PopupOpen(UI().relicReveal) && guard < 40; ++guard) {
        for (engine::Button* b : ButtonsIn(UI().relicReveal)) Press(b);
        co_await Wait(0.3);
    }
    // m % 4 runs through 0, 1, 2, 3 twice, so each of these four qualities is rolled two times. A
    // roll may yield no relic and is then skipped.
    for (int m = 0; m < 8; ++m)
        if (const RelicDefinition* r = Hub().Relics()->RollRelic(static_cast<RelicQuality>(m % 4)))
            Hub().Relics()->Grant(r);
    Check(Hub().Relics()->OwnedCount() > owned, "no relic was granted");
    UI().ShowRelicPanel();
    co_await Wait(0.8);
    co_await Shot("relic_panel");
    CloseAll();
    co_await Wait(0.4);

    // 16–17: supplies and the boost.
    BeginStage("supplies");
    UI().ShowSupplyPanel();
    co_await Wait(0.8);
    co_await Shot("supply_panel");
    std::vector<AdButton*> supplyOffers = OffersIn(UI().supplyPanel);
    if (Check(supplyOffers.size() >= 4, "the supply panel has fewer than four offers")) {
        // The boost is chosen by position, as the fourth offer in depth-first order, so
        // rearranging the panel changes what is pressed here. The BoostActive() check after the ad
        // shows whether it was still the right one.
        Press(supplyOffers[3]);
        co_await WatchAd("ad_boost");
        Check(Hub().BoostActive(), "the boost offer did not start the boost");
    }
    CloseAll();
    co_await Wait(0.4);
    if (UI().freeSupply) UI().freeSupply->ForceShow();
    co_await Wait(1.2);
    co_await Shot("hud_free_supply_boost");

    // 18–19: a shark, a pirate, the battle's end.
    BeginStage("battle");
    Check(Hub().Enemies()->SpawnShark() != nullptr, "no shark spawned");
    co_await Wait(5);
    co_await Shot("shark");
    co_await Wait(3);
    Check(Hub().Enemies()->SpawnPirate() != nullptr, "no pirate spawned");
    co_await Wait(9);
    co_await Shot("pirate");
    co_await Wait(6);
    co_await Shot("pirate_battle");
    // Ends the fight by far more damage than is needed, so that the shark and the pirate do not
    // disturb the dive. Entries that are null or already dead are passed over.
    for (Enemy* e : Hub().Enemies()->Active())
        if (e && e->Alive()) e->Damage(9999.0f, e->transform().Position());
    co_await Wait(3.5);

    // 20–22: a dive.
    BeginStage("dive");
    DiveController& dive = *Hub().Dive();
    dive.ForceUnlockedForTest();
    dive.StartDive();
    Check(dive.Active(), "the dive did not start");
    co_await Wait(1.2);
    co_await Shot("dive_entering");
    co_await Wait(3.5);
    co_await Shot("dive_seabed");
    double until = engine::Time::RealtimeSinceStartup() + 9.0;
    // Steers for 9 s of real time or until the dive ends. The nearest loot is asked for again each
    // round, as the previous target may have been picked up; with none left the diver is not
    // steered.
    while (engine::Time::RealtimeSinceStartup() < until && dive.Active()) {
        if (std::optional<glm::vec3> loot = dive.NearestLoot()) dive.DebugSwimTo(*loot);
        if (PopupOpen(UI().relicReveal)) {
            co_await Wait(1.0);
            co_await Shot("dive_relic");
            // Offer buttons are left out so that no ad opens in the middle of the dive. This
            // branch runs for each round that finds a reveal open, so "dive_relic" can appear
            // several times, told apart by the shot number.
            for (engine::Button* b : ButtonsIn(UI().relicReveal))
                if (!IsOfferButton(b)) Press(b);
            co_await Wait(0.3);
        } else {
            co_await Wait(0.3);
        }
    }
    co_await Shot("dive_exploring");
    Check(dive.Collected() > 0, "nothing was picked up on the seabed");
    dive.Ascend();
    co_await Wait(4);
    // A diver deep down takes longer to come up (bounded).
    for (double limit = engine::Time::RealtimeSinceStartup() + 10.0;
         dive.Active() && engine::Time::RealtimeSinceStartup() < limit;)
        co_await engine::NextFrame();
    co_await Shot("dive_summary");
    Check(PopupOpen(UI().diveSummary), "no dive summary after the ascent");
    if (PopupOpen(UI().diveSummary)) {
        // The summary itself is required, its doubling offer is not: without one the ad picture is
        // simply absent.
        std::vector<AdButton*> offers = OffersIn(UI().diveSummary);
        if (!offers.empty()) {
            Press(offers.front());
            co_await WatchAd("ad_dive_double");
        }
    }
    if (UI().diveSummary) UI().diveSummary->Close();
    co_await Wait(1);

    // 23: a storm.
    BeginStage("storm");
    // A cutscene calms the weather: chapters wait in their queue until the
    // storm's pictures are taken (the later chapters' stage watches them).
    Hub().Story()->SetAutoPlay(false);
    // Advances a cutscene that was already playing, for at most 200 rounds or about a minute.
    // Switching automatic play off holds back only those that have not begun.
    for (int guard = 0; Hub().Story()->Playing() && guard < 200; ++guard) {
        Hub().Story()->DebugAdvance();
        co_await Wait(0.3);
    }
    // Storms blow only from the first raft level that has them; below it
    // the weather calms a started storm at once.
    {
        const auto& levels = Hub().Config().levels;
        auto stormy = std::find_if(levels.begin(), levels.end(), [](const RaftLevel& l) { return l.storms; });
        if (stormy != levels.end()) {
            // Converts a list index to a level that counts from 1: a first stormy entry at index 4
            // means raft level 5. If no entry has storms, nothing is grown here and the check
            // further down decides.
            int stormLevel = static_cast<int>(stormy - levels.begin()) + 1;
            if (Hub().RaftLevelIndex() < stormLevel) {
                GiveResources(5000, 3000, 1000, 500);
                co_await GrowTo(stormLevel);
            }
        }
    }
    // The level-up gifts and reveals of the growth are not the picture.
    CloseAll();
    Hub().Weather()->StartStorm();
    co_await Wait(6);
    Check(Hub().Weather()->Stormy(), "no storm");
    co_await Shot("storm");
    co_await HookFor(4);
    // Must come before the chapters stage below, which waits for the cutscenes held back during
    // the storm.
    Hub().Story()->SetAutoPlay(true);

    // 24–27: the whole raft, every building, the later chapters.
    BeginStage("grow to max");
    co_await GrowToMax();
    BeginStage("catalogue");
    size_t standing = raft.Buildings().size();
    // Tries two of each definition from the bank as it stands, without a top-up. Refusals are
    // expected, for instance for want of money or room, and are not recorded; only a raft with no
    // new building at all fails. Later stages may therefore find some buildings standing already,
    // which PlaceOrFail allows for with unique ones.
    for (const auto& def : Hub().Config().buildings)
        for (int i = 0; i < 2 && def; ++i) PlaceFromBank(def.get(), false);
    Check(raft.Buildings().size() > standing, "no building of the catalogue was placed");
    RescueAtHand(8);
    co_await Wait(3);
    BeginStage("chapters 3-6");
    // These are picture labels too, and a chapter that was already watched or does not start costs
    // only its 8 s wait.
    for (const char* chapter : {"ch3", "ending", "ch5", "ch6"}) co_await WatchStory(chapter, 8);
    co_await Wait(4);
    co_await Shot("city");

    co_await ExpansionTour();

    BeginStage("settings");
    CloseAll();
    UI().ShowSettings();
    co_await Wait(0.6);
    co_await Shot("settings");
    Check(PopupOpen(UI().settingsPanel), "the settings did not open");
}

// Runs at the end of both tours, on a raft they have already grown to its last level. Its stages
// build on each other: people and resources first, then techs, tower, plates and buildings, and
// later the docks for the expedition and the fish for the display stand. Moving a stage forward
// can take away what it depends on.
engine::Task<> AutoPlayer::ExpansionTour() {
    GameManager& hub = Hub();
    RaftGrid& raft = *hub.Raft();
    BuildController& build = *hub.Build();
    CityBuilder city(hub);

    // 1–2: a rich raft and its people.
    BeginStage("survivors");
    engine::Log::Info("[AutoPlayer] expansion tour");
    // The chapters were watched before; one that the late game triggers
    // waits in its queue instead of covering the tour's pictures.
    hub.Story()->SetAutoPlay(false);
    // Skips whatever is still playing, within about a minute. Automatic play is not switched on
    // again in this routine, so a stage that needs cutscenes has to come before it.
    for (int guard = 0; hub.Story()->Playing() && guard < 200; ++guard) {
        hub.Story()->DebugAdvance();
        co_await Wait(0.3);
    }
    GiveResources(1e9, 1e9, 1e8, 1e8);
    GrantMaterials(60);
    hub.Research()->AddPoints(500);
    int people = hub.Survivors()->Count();
    for (int i = 0; i < 6; ++i) hub.Survivors()->TryRescue(HandPosition(), {10, 40, 35, 15}, std::nullopt);
    co_await Wait(2);
    // A raft that is already full cannot take anyone in, and earlier stages may have filled it, so
    // reaching the capacity passes as well as a higher count.
    Check(hub.Survivors()->Count() > people || hub.Survivors()->Count() >= hub.Survivors()->Capacity(),
          "no castaway rescued");
    UI().ShowSurvivors(hub.Survivors()->Habitability());
    co_await Wait(1);
    co_await Shot("survivor_list");
    Check(PopupOpen(UI().survivorPanel), "the survivor list did not open");
    std::vector<engine::Button*> rows = ButtonsIn(UI().survivorPanel);
    if (!rows.empty()) Press(rows.front());
    co_await Wait(0.3);

    // 3–4: research.
    BeginStage("research");
    CloseAll();
    const TechDefinition* first = hub.Config().techs.empty() ? nullptr : hub.Config().techs.front().get();
    if (Check(first != nullptr, "no tech in the catalogue")) {
        // A tech that is already researched counts as started, and TryStart is then not called.
        bool started = hub.Research()->IsResearched(first) || hub.Research()->TryStart(first);
        Check(started, "the first tech could not be started");
    }
    UI().ShowResearch();
    co_await Wait(1.2);
    co_await Shot("research_tree");
    engine::Log::Info("[AutoPlayer] step: finish research");
    hub.Research()->FinishNow();
    co_await Wait(2.5);
    if (first) Check(hub.Research()->IsResearched(first), "the first tech was not finished");
    CloseAll();
    engine::Log::Info("[AutoPlayer] step: grant techs");
    // Left until the first tech has been started, pictured and finished by itself; granted
    // earlier, the rest would make those checks pass without any research. The tower and the late
    // buildings come after it for the techs they may need.
    city.GrantAllTechs();
    engine::Log::Info("[AutoPlayer] step: techs granted");
    co_await Wait(0.5);

    // 5: the tower.
    BeginStage("tower");
    engine::Log::Info("[AutoPlayer] step: tower");
    Building* tower = PlaceOrFail("tower", 0, true);
    // Skipped when there is no tower; the height check after it still runs, but a stage that fails
    // twice in a row is listed once.
    for (int i = 0; i < 4 && tower; ++i) {
        city.UpgradeFree(*tower);
        co_await Wait(0.2);
    }
    Check(raft.TowerHeight() >= 4, engine::Format("tower only {0} high", raft.TowerHeight()));

    // 6: floor plates on storeys 1 and 2.
    BeginStage("upper storeys");
    int platesBuilt = 0;
    for (int storey = 1; storey <= 2; ++storey) {
        build.EnterExpand(storey);
        // Storeys count from 0 at the ground, while this line prints the number a player would
        // use: storey 1 is logged as floor 2, just as the "view_floor2" picture shows layer 1.
        engine::Log::Info(engine::Format("[AutoPlayer] expand floor {0}: mode={1} layer={2}", storey + 1,
                                         static_cast<int>(build.Current()), build.ExpandLayer()));
        // Expand mode is entered by hand here, ahead of CityBuilder, to learn whether the game
        // accepts the storey at all. A refusal is recorded, and the purchases are tried
        // regardless.
        Check(build.Current() == BuildController::Mode::Expand && build.ExpandLayer() == storey,
              engine::Format("expand mode refused storey {0}", storey));
        if (storey == 2) {
            co_await Wait(0.8);
            co_await Shot("expand_floor_picker");
        }
        int onStorey = 0;
        // At most 14 plates on storey 1 and 6 on storey 2, ending early when no free place is
        // left. Refused purchases use up a round but do not count as plates.
        for (int i = 0; i < (storey == 1 ? 14 : 6) && !raft.FloorFrontier(storey).empty(); ++i) {
            if (city.BuyFloorPlate(storey)) ++onStorey;
            co_await engine::NextFrame();
        }
        build.Exit(true);
        Check(onStorey > 0, engine::Format("no plate on storey {0}", storey));
        platesBuilt += onStorey;
    }
    engine::Log::Info(engine::Format("[AutoPlayer] floor tiles built: {0}", platesBuilt));

    // 7–8: buildings upstairs and on the ground, walls on the outer ring.
    BeginStage("late buildings");
    struct Spot {
        const char* id;
        int layer;
    };
    for (Spot s : {Spot{"apartment", 1}, Spot{"research_lab", 1}, Spot{"fish_display", 1}, Spot{"kitchen", 2},
                   Spot{"clinic", 2}, Spot{"smelter", 0}, Spot{"biofuel", 0}, Spot{"concrete_mixer", 0},
                   Spot{"electronics", 0}, Spot{"wind_turbine", 0}}) {
        // An upper storey too small for its building gets a few more plates.
        for (int extra = 0; s.layer > 0 && extra < 4 && !city.HasSpot(s.id, s.layer); ++extra) {
            // At most four attempts, for upper storeys only, each followed by a new test for a
            // fitting place. Build mode is left after each purchase so that it is not still on
            // when the building is placed.
            city.BuyFloorPlate(s.layer);
            city.ExitBuild();
        }
        // Runs even if the extra plates did not help, so that the missing building is recorded
        // under its own name.
        PlaceOrFail(s.id, s.layer, true);
    }
    BeginStage("walls");
    int walls = 0;
    // A copy of the list, so the loop does not depend on how the raft's own list behaves while
    // walls are being placed.
    for (RaftTile* t : std::vector<RaftTile*>(raft.Tiles())) {
        if (walls >= 18) break;
        if (!t || !raft.IsEdge(t->Coord()) || raft.BuildingAt(t->Coord(), 0) || t->Coord().y > -2) continue;
        // The tile only earns an attempt; Place is given no coordinates and chooses the spot
        // itself. The counter rises on success alone, so a refused steel wall is tried again at
        // the next tile. With all 18 placed, 6 are steel walls and 12 are fences.
        if (Place(walls % 3 == 0 ? "steel_wall" : "fence", 0, false)) ++walls;
    }
    Check(walls > 0, "no wall placed");
    co_await Wait(2);

    // 9–10: storey views, the orbit camera, the docks.
    BeginStage("views");
    raft.SetViewLayer(1);
    co_await Wait(1);
    co_await Shot("view_floor2");
    raft.SetViewLayer(-1);
    hub.Cam()->SetMode(CameraController::ViewMode::Orbit);
    co_await Wait(2);
    co_await Shot("view_all_orbit");
    BeginStage("docks");
    hub.Cam()->SetMode(CameraController::ViewMode::Pan);
    for (const char* id : {"harbor", "sub_dock", "ship_dock"}) PlaceOrFail(id, 0, false);
    co_await Wait(2);
    co_await Shot("docks");

    // 11–12: an expedition out and back.
    BeginStage("expedition");
    UI().ShowExpeditions();
    co_await Wait(1);
    co_await Shot("expedition_map");
    const ExpeditionRegion* region = hub.Config().GetRegion("coral_isles");
    // A missing region leaves sent false without calling TrySend. The sailboat takes a crew of 2,
    // the smallest of the three vehicles, so this step leans on the survivors rescued earlier as
    // well as on the docks just placed.
    bool sent = region && hub.Expeditions()->TrySend(*region, VehicleType::Sailboat);
    engine::Log::Info(std::string("[AutoPlayer] expedition sent: ") + Bool(sent));
    Check(region != nullptr, "missing region coral_isles");
    Check(sent, "the expedition was not sent");
    co_await Wait(1.5);
    co_await Shot("expedition_running");
    CloseAll();
    // Counted after sending and before finishing, so a smaller number later proves that a voyage
    // has ended. Only the first one running is finished early.
    size_t running = hub.Expeditions()->Running().size();
    if (running > 0)
        if (ExpeditionSave* e = hub.Expeditions()->Find(hub.Expeditions()->Running().front()))
            hub.Expeditions()->FinishNow(*e);
    co_await Wait(4);
    co_await Shot("expedition_result");
    // Tested only after a successful send, since otherwise the stage has failed already and a
    // second message would say nothing new.
    if (sent) Check(hub.Expeditions()->Running().size() < running, "the expedition did not come back");
    CloseAll();
    co_await Wait(2);

    // 13: achievements.
    BeginStage("achievements");
    UI().ShowAchievements();
    co_await Wait(1.2);
    co_await Shot("achievements");
    AchievementManager& ach = *hub.Achievements();
    engine::Log::Info(engine::Format("[AutoPlayer] achievements done {0}/{1}, claimable {2}", ach.DoneCount(),
                                     ach.Total(), ach.ClaimableCount()));
    // Read before ClaimAll, which uses the claimable ones up. The stage needs at least one, so it
    // also depends on the earlier stages having earned an achievement.
    int claimable = ach.ClaimableCount();
    int claimed = ach.ClaimAll();
    engine::Log::Info(engine::Format("[AutoPlayer] achievements claimed: {0}", claimed));
    Check(claimable > 0 && claimed > 0, "no achievement claimed");
    co_await Wait(1);
    co_await Shot("achievements_claimed");

    // 14: the graphics tab of the settings.
    BeginStage("graphics settings");
    CloseAll();
    UI().ShowSettings();
    co_await Wait(0.8);
    // Found by the object's name, so renaming the tab in the settings panel makes this stage fail.
    // A missing panel leads to the same message.
    engine::Transform* tab =
        UI().settingsPanel ? FindDeep(&UI().settingsPanel->transform(), "Tab1") : nullptr;
    if (Check(tab != nullptr, "the settings have no Tab1")) Press(tab->gameObject().GetComponent<engine::Button>());
    co_await Wait(0.8);
    co_await Shot("settings_graphics");
    engine::Log::Info(engine::Format("[AutoPlayer] graphics: preset {0}, scale {1}, msaa {2}/{3}",
                                     GraphicsOptions::PresetName(static_cast<int>(GraphicsOptions::preset)),
                                     GraphicsOptions::RenderScaleValue(), engine::RenderQuality::I().msaa,
                                     GraphicsOptions::MsaaValue()));

    // 15: warehouse and shop.
    BeginStage("warehouse");
    CloseAll();
    UI().ShowWarehouse(WarehousePanel::Materials);
    co_await Wait(1);
    co_await Shot("warehouse");
    CloseAll();
    UI().ShowShop();
    co_await Wait(1);
    co_await Shot("shop_rods");

    // 16–22: fishing from a seat at dusk and at night.
    BeginStage("fishing");
    CloseAll();
    Inventory& inv = hub.Inventory();
    if (const RodDefinition* rod = hub.Config().GetRod("rod_glow_2")) inv.AddRod(rod);
    else Fail("missing rod rod_glow_2");
    // Equips the last rod in the list, taking the one just added to be at the end. If that rod was
    // missing from the catalogue, the last one owned is used, so fishing can still go on after the
    // failure.
    if (!inv.Rods().empty()) inv.Equip(static_cast<int>(inv.Rods().size()) - 1);
    if (const BaitDefinition* bait = hub.Config().GetBait("glow_bait")) {
        // The bait goes into the inventory before it is equipped, so there is some to use.
        inv.Add(bait, 10, true);
        inv.EquipBait(bait);
    } else {
        Fail("missing bait glow_bait");
    }
    FishingController& fishing = *hub.Fishing();
    fishing.BeginChoosing();
    co_await Wait(1);
    co_await Shot("fishing_choose");
    std::vector<RaftTile*> spots = raft.FishingSpots();
    if (spots.empty()) {
        engine::Log::Error("[AutoPlayer] no fishing spot");
        Fail("no fishing spot");
        // Leaves the whole expansion tour, not just this stage: the display stand, codex and
        // closing city pictures are skipped. The calling tour goes on from there.
        co_return;
    }
    fishing.SitAt(spots.front());
    // Written straight into the save's clock after sitting down: 0.73 for the dusk pictures here,
    // 0.92 further down for the night one.
    hub.Save().timeOfDay = 0.73f;
    co_await Wait(1.5);
    Check(fishing.Seated(), "the hero did not take the fishing seat");
    // Taken before the first cast, so the check at the end counts only fish kept during this
    // stage.
    size_t fishBefore = inv.Fish().size();
    // Press, hold for 0.55 s and release, as a player would to cast; both calls are needed, and
    // the later hold during the fight is released in the same way.
    fishing.PressAction(true);
    co_await Wait(0.55);
    fishing.PressAction(false);
    co_await Wait(1.6);
    co_await Shot("fishing_dusk_wait");
    // Forces the bite instead of waiting for one, so the tour's length does not depend on chance.
    fishing.DebugHook();
    fishing.PressAction(true);
    // The rod is turned against the direction in which the fish pulls, read at this moment only;
    // the fight is not followed any further, since the catch is forced right after the picture.
    fishing.SetRodSide(-fishing.FishDir());
    co_await Wait(0.9);
    co_await Shot("fishing_fight");
    fishing.PressAction(false);
    fishing.DebugCatch(ItemQuality::Legendary);
    co_await Wait(1.8);
    co_await Shot("fishing_catch_legend");
    // Presses the catch popup's button named "Keep", found by object name. It does nothing when
    // the popup is closed or the button is absent, so a catch that was not kept shows up only in
    // the inventory count below.
    auto keep = [this] {
        CatchPopup* popup = UI().catchPopup;
        if (!PopupOpen(popup)) return;
        if (engine::Transform* k = FindDeep(&popup->transform(), "Keep"))
            Press(k->gameObject().GetComponent<engine::Button>());
    };
    keep();
    co_await Wait(0.6);
    for (int i = 0; i < 6; ++i) {
        // Goes through the quality values 0, 1, 2, 3, 4 and then 0 again. Each catch gets 1.3 s
        // for its popup to open before keep() looks for it. These fish also supply the display
        // stand in the next stage.
        fishing.DebugCatch(static_cast<ItemQuality>(i % 5));
        co_await Wait(1.3);
        keep();
        co_await Wait(0.3);
    }
    Check(inv.Fish().size() > fishBefore, "no fish was caught and kept");
    hub.Save().timeOfDay = 0.92f;
    co_await Wait(1);
    co_await Shot("fishing_night");
    fishing.Exit();
    co_await Wait(1.5);

    // 23: the display stand and the codex.
    BeginStage("display stand");
    DisplayStandBuilding* stand = nullptr;
    // With several stands the last one in the list is used. One should be there from the late
    // buildings stage, which places "fish_display".
    for (Building* b : raft.Buildings())
        if (auto* d = dynamic_cast<DisplayStandBuilding*>(b)) stand = d;
    if (Check(stand != nullptr, "no display stand on the raft")) {
        // Fills up to three slots and stops when the inventory has no fish, so an empty catch ends
        // in the failed check below and not in a read from an empty list.
        for (int slot = 0; slot < 3 && !inv.Fish().empty(); ++slot) stand->Put(slot, inv.Fish().back());
        Check(stand->FilledCount() > 0, "no fish on the display stand");
        UI().ShowDisplayStand(stand);
        co_await Wait(1);
        co_await Shot("display_stand_panel");
        CloseAll();
    }
    UI().ShowWarehouse(WarehousePanel::Codex);
    co_await Wait(1);
    co_await Shot("fish_codex");

    // 24: the build panel's tabs and the city.
    BeginStage("city expansion");
    // The closing pictures need the codex out of the way first, and the last one needs the build
    // panel closed as well. No check follows: these steps only take pictures.
    CloseAll();
    UI().ShowBuildPanel();
    co_await Wait(1);
    co_await Shot("build_panel_tabs");
    CloseAll();
    co_await Wait(1);
    co_await Shot("city_expansion");
}

}  // namespace game
