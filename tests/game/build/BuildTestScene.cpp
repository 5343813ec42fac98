/*
 * Sets up a headless game for build-mode tests and lets them drive it with taps, touches and keys.
 * The constructor hands the base class an after-build callback that adds the raft grid, build
 * controller and hook controller where absent and swaps the build links for recorders. It then
 * clears the shared link and input state, starts the game and steps two frames before tests take
 * over. Input helpers turn a world point into a screen point, feed the event, step one frame and
 * release. The links are shared by the whole process, so both the constructor and the destructor
 * reset them.
 */
#include "BuildTestScene.h"

#include <gtest/gtest.h>

#include "Build/BuildController.h"
#include "Build/BuildLinks.h"
#include "Core/CameraController.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/ResourceBank.h"
#include "Data/BuildingDefinition.h"
#include "Floating/SeaLinks.h"
#include "Player/HookController.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftLinks.h"
#include "Raft/RaftModels.h"
#include "UI/UIPopup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace test {

namespace {

game::GameManager* FindHub(engine::Scene& s) { return s.FindObjectOfType<game::GameManager>(true); }

}  // namespace

// Static because it runs in the constructor's initialiser list, before the base class exists. The
// self pointer is only stored in the callback here, not used.
HeadlessGame::Options BuildTestScene::MakeOptions(const BuildSceneOptions& options, BuildTestScene* self) {
    Options o;
    o.beginWithoutTitle = true;
    // The configure function is copied into the callback, since the options object it came from
    // dies with the constructor call while the callback can run at a later build.
    o.afterBuild = [configure = options.configure, self](engine::Scene& s) {
        if (game::GameManager* hub = FindHub(s)) {
            if (configure) configure(hub->config);
            hub->beginWithoutTitle = true;
        }
        // Each component is created only if the scene has none, so a builder that already made one
        // does not end up with a duplicate.
        if (!s.FindObjectOfType<game::RaftGrid>(true)) s.CreateObject("Raft")->AddComponent<game::RaftGrid>();
        auto* build = s.FindObjectOfType<game::BuildController>(true);
        if (!build) build = s.CreateObject("Build")->AddComponent<game::BuildController>();
        // Set on a found controller as well as a new one, so the marker template is the same
        // either way.
        build->ghostPrefab = &game::RaftModels::GhostTemplate();
        if (!s.FindObjectOfType<game::HookController>(true)) s.CreateObject("Hooks")->AddComponent<game::HookController>();
        // After the game's builder, so these recordings win over its links.
        self->InstallLinks();
    };
    return o;
}

// The resets come before Start() so that state left by an earlier test is gone and the recorders
// put in by the after-build callback are not wiped. The second step runs a frame with the title
// view off, and the records are cleared last so that tests count from zero.
BuildTestScene::BuildTestScene(BuildSceneOptions options) : HeadlessGame(MakeOptions(options, this)) {
    engine::Input::Reset();
    game::BuildLinks::Reset();
    game::RaftLinks::Reset();
    game::SeaLinks::Reset();
    game::UIPopup::SetOpenCount(0);
    Start();
    Step();
    EXPECT_TRUE(Hub().Started());
    // The normal view over the raft, as when gameplay has begun.
    if (auto* cam = Scene().FindObjectOfType<game::CameraController>()) cam->titleMode = false;
    Step();
    ClearRecords();
}

// The recorders capture this object. Resetting the links here, before the members and the base are
// destroyed, keeps teardown from calling into vectors that no longer exist.
BuildTestScene::~BuildTestScene() {
    game::BuildLinks::Reset();
    game::RaftLinks::Reset();
    game::SeaLinks::Reset();
    game::UIPopup::SetOpenCount(0);
    engine::Input::Reset();
}

void BuildTestScene::InstallLinks() {
    game::BuildLinks& l = game::BuildLinks::I();
    l.showToast = [this](const std::string& message, float seconds) { toasts.push_back({message, seconds}); };
    l.playSound = [this](const std::string& role, float volume, float pitch) { sounds.push_back({role, volume, pitch}); };
    // Only "wallBuild" reports a sound; every other role reads as missing, so code that asks first
    // can be tested on both paths.
    l.hasSound = [](const std::string& role) { return role == "wallBuild"; };
    l.showModeBar = [this] { ++modeBarShown; };
    l.hideModeBar = [this] { ++modeBarHidden; };
    l.floatText = [this](const std::string& text, const glm::vec3& at, const glm::vec4& color, float) {
        floats.push_back({text, at, color});
    };
    l.punchCounter = [this](game::ResourceType t) { punches.push_back(t); };
    // The position is ignored: a test sets overUI to decide the answer for every point.
    l.pointerOverUI = [this](const glm::vec2&) { return overUI; };
    // The hooks' gates, as the scene builder wires them.
    game::SeaLinks& sea = game::SeaLinks::I();
    // The controller is looked up on each call rather than captured, and without one build mode
    // reads as inactive and the exit frame as -1.
    sea.buildModeActive = [] {
        game::BuildController* b = game::BuildController::Find();
        return b && b->Active();
    };
    sea.buildExitFrame = []() -> int64_t {
        game::BuildController* b = game::BuildController::Find();
        return b ? b->ExitFrame() : -1;
    };
}

// EXPECT_ is used because ASSERT_ returns without a value and so needs a void function.
game::BuildController& BuildTestScene::Build() {
    auto* b = Scene().FindObjectOfType<game::BuildController>();
    EXPECT_NE(b, nullptr);
    return *b;
}

game::RaftGrid& BuildTestScene::Raft() { return *Scene().FindObjectOfType<game::RaftGrid>(); }
game::HookController& BuildTestScene::Hooks() { return *Scene().FindObjectOfType<game::HookController>(); }

// Adds the difference to the current balance: holding 100 wood with a target of 60 adds -40.
// Resources left out of the cost are brought to zero.
void BuildTestScene::SetBank(const game::Cost& c) {
    game::ResourceBank& bank = Hub().Bank();
    for (game::ResourceType t : {game::ResourceType::Wood, game::ResourceType::Scrap, game::ResourceType::Food,
                                 game::ResourceType::Gold})
        bank.Add(t, c[t] - bank.Get(t));
}

void BuildTestScene::SetItem(const std::string& id, int count) {
    const game::ItemDefinition* item = Hub().Config().GetAnyItem(id);
    ASSERT_NE(item, nullptr) << id;
    game::Inventory& inv = Hub().Inventory();
    inv.Add(item, count - inv.Count(item));
}

int BuildTestScene::ItemCount(const std::string& id) { return Hub().Inventory().Count(id); }

// The lift is added in the raft's local space before the transform, so the point follows the root
// when it moves or tilts.
glm::vec3 BuildTestScene::CellWorld(glm::ivec2 cell, int layer) {
    game::RaftGrid& r = Raft();
    return r.Root()->TransformPoint(r.CoordToLocal(cell, layer) + glm::vec3(0.0f, game::BuildController::kPickLift, 0.0f));
}

glm::vec2 BuildTestScene::ScreenOf(const glm::vec3& world) {
    engine::Camera* cam = engine::Camera::Main();
    EXPECT_NE(cam, nullptr);
    const glm::vec3 p = cam->WorldToScreenPoint(world);
    return {p.x, p.y};
}

// The pointer moves before the press so that the frame sees both together. The release is fed
// after the step, so only a later frame sees it.
void BuildTestScene::TapWorld(const glm::vec3& world) {
    engine::Input::FeedPointer(ScreenOf(world));
    engine::Input::FeedMouseButton(engine::MouseButton::Left, true);
    Step();
    engine::Input::FeedMouseButton(engine::MouseButton::Left, false);
}

void BuildTestScene::TouchWorld(const glm::vec3& world) {
    const glm::vec2 at = ScreenOf(world);
    engine::Input::FeedTouches(1, &at);
    Step();
    engine::Input::FeedTouches(0, nullptr);
}

void BuildTestScene::PressKey(int key) {
    engine::Input::FeedKey(static_cast<engine::Key>(key), true);
    Step();
    engine::Input::FeedKey(static_cast<engine::Key>(key), false);
}

void BuildTestScene::PressRight() {
    engine::Input::FeedMouseButton(engine::MouseButton::Right, true);
    Step();
    engine::Input::FeedMouseButton(engine::MouseButton::Right, false);
}

// Every tech feature reads as researched until the links are next reset. The height is passed as
// the building level, because a tower's level is its height. If several tower definitions exist,
// the last one is used.
void BuildTestScene::AllowStoreys(glm::ivec2 towerCell, int height) {
    game::RaftLinks::I().hasTech = [](game::TechFeature) { return true; };
    const game::BuildingDefinition* tower = nullptr;
    for (const auto& d : Hub().Config().buildings)
        if (d->kind == game::BuildingKind::Tower) tower = d.get();
    ASSERT_NE(tower, nullptr);
    ASSERT_NE(Raft().PlaceBuilding(tower, towerCell, height, false, true, 0), nullptr);
}

std::vector<std::string> BuildTestScene::SoundRoles() const {
    std::vector<std::string> out;
    for (const Sound& s : sounds) out.push_back(s.role);
    return out;
}

std::vector<std::string> BuildTestScene::Toasts() {
    std::vector<std::string> out;
    for (const Toast& t : toasts) out.push_back(t.message);
    return out;
}

// overUI is kept, since it is an input chosen by the test and not a record.
void BuildTestScene::ClearRecords() {
    sounds.clear();
    modeBarShown = modeBarHidden = 0;
    floats.clear();
    punches.clear();
    toasts.clear();
}

}  // namespace test
