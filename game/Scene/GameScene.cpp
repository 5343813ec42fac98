#include "Scene/GameScene.h"

#include "Scene/SceneWiring.h"
#include "Scene/WiringCheck.h"

#include "Ads/AdService.h"
#include "Ads/MockAdProvider.h"
#include "Audio/AudioManager.h"
#include "Build/BuildController.h"
#include "Fishing/FishingController.h"
#include "Fishing/FishingRig.h"
#include "Buildings/BuildingKinds.h"
#include "Combat/CombatTemplates.h"
#include "Combat/EnemyDirector.h"
#include "Diving/DiveScene.h"
#include "Core/AchievementManager.h"
#include "Core/CameraController.h"
#include "Core/ExpeditionManager.h"
#include "Buildings/DisplayStandBuilding.h"
#include "Buildings/DockBuilding.h"
#include "Core/GameManager.h"
#include "Core/GraphicsBoot.h"
#include "Core/LightingController.h"
#include "Core/WeatherDirector.h"
#include "Core/ResearchManager.h"
#include "Core/TutorialController.h"
#include "Data/GameConfig.h"
#include "DevTools/AutoPlayer.h"
#include "DevTools/DebugCheats.h"
#include "FX/EffectTemplates.h"
#include "FX/FXManager.h"
#include "Ocean/OceanFollow.h"
#include "Player/SeaSetup.h"
#include "Raft/RaftBob.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftModels.h"
#include "Relics/RelicManager.h"
#include "Story/StoryScene.h"
#include "Survivors/SurvivorFigures.h"
#include "Survivors/SurvivorManager.h"
#include "Util/TweenRunner.h"
#include "UI/TutorialMask.h"
#include "UI/TutorialOverlay.h"
#include "UI/TutorialView.h"
#include "UI/UIManager.h"
#include "UI/UISceneBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/OceanSurface.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game {

namespace {

// The raft (its root is made here: the grid's own Awake runs only after the
// build), then the salvage spawner, the hero and the hooks on it.
void BuildRaftAndSea(engine::Scene& scene) {
    engine::GameObject* raftObj = scene.CreateObject("Raft");
    auto* raft = raftObj->AddComponent<RaftGrid>();
    engine::GameObject* raftRoot = scene.CreateObject("RaftRoot", &raftObj->transform());
    raft->root = &raftRoot->transform();
    // The deck rides a little above the calm water so waves never show
    // through the planks.
    raftRoot->AddComponent<RaftBob>()->baseHeight = 0.35f;
    SeaSetup::Build(scene, &raftRoot->transform());

    // Build mode: ghost markers on the frontier and placing buildings.
    auto* build = scene.CreateObject("BuildController")->AddComponent<BuildController>();
    build->ghostPrefab = &RaftModels::GhostTemplate();
}

// The tech tree and the achievements, each on its own object.
void BuildProgress(engine::Scene& scene) {
    scene.CreateObject("ResearchManager")->AddComponent<ResearchManager>();
    scene.CreateObject("AchievementManager")->AddComponent<AchievementManager>();
}

// The owned relics, their bonuses and the relic crates.
void BuildRelics(engine::Scene& scene) { scene.CreateObject("RelicManager")->AddComponent<RelicManager>(); }

// The survivor roster with the built-in looks of its people. It links
// itself to the raft grid's survivor slots on Awake.
void BuildColony(engine::Scene& scene) {
    auto* roster = scene.CreateObject("SurvivorManager")->AddComponent<SurvivorManager>();
    roster->figureTemplates = SurvivorFigures::All();
}

// The interface: the UI hub with the HUD, popups and feedback layer.
void BuildUI(engine::Scene& scene) { UISceneBuilder::Build(scene); }

// The story: chapters, the cutscene stage far out at sea and the film view
// over the UI.
void BuildStory(engine::Scene& scene) { StoryScene::Build(scene); }

// The tutorial director and its overlay over the UI.
void BuildTutorial(engine::Scene& scene) {
    auto* tutorial = scene.CreateObject("TutorialController")->AddComponent<TutorialController>();
    if (UIManager* ui = scene.FindObjectOfType<UIManager>(true)) {
        TutorialOverlay::Parts parts = TutorialOverlay::Build(ui->gameObject(), ui);
        tutorial->view = engine::Weak<TutorialView>(parts.view);
        tutorial->mask = engine::Weak<TutorialMask>(parts.mask);
    }
}

// Expeditions: the voyage manager, and the docks' class for the raft
// rebuild on the first frame.
void BuildExpeditions(engine::Scene& scene) {
    DockBuilding::Register();
    scene.CreateObject("ExpeditionManager")->AddComponent<ExpeditionManager>();
}

// Enemies: the director with the built-in shark, pirate ship and harpoon,
// and the container of spawned enemies.
void BuildCombat(engine::Scene& scene) {
    auto* director = scene.CreateObject("EnemyDirector")->AddComponent<EnemyDirector>();
    director->container = &scene.CreateObject("Enemies")->transform();
    const CombatTemplates& templates = CombatTemplates::I();
    director->sharkTemplate = &templates.shark;
    director->pirateTemplate = &templates.pirateShip;
    director->harpoonTemplate = &templates.harpoon;
}

// Developer tools: the automation runner (dormant without its switches; its
// Awake at order -200 runs before the hub reads the save) and the cheat keys
// (live only in development builds).
void BuildDevTools(engine::Scene& scene) {
    scene.CreateObject("AutoPlayer")->AddComponent<AutoPlayer>();
    scene.CreateObject("DebugCheats")->AddComponent<DebugCheats>();
}

// Fishing: the seat mini-game with its seat markers (the build ghosts).
void BuildFishing(engine::Scene& scene) {
    auto* fishing = scene.CreateObject("FishingController")->AddComponent<FishingController>();
    fishing->ghostPrefab = &RaftModels::GhostTemplate();
    FishingRig::Build(scene, *fishing);
}

}  // namespace

// The dive: its underwater set, the diver and the controller.
static void BuildDiving(engine::Scene& scene) { DiveScene::Build(scene); }

void GameScene::Install(engine::Scene& scene) { scene.SetBuilder(&GameScene::Build); }

GameManager* GameScene::BuildHub(engine::Scene& scene) {
    // Shared services first.
    TweenRunner::Ensure();

    // The hub. Problems in the content are logged as warnings and the
    // affected values keep their defaults.
    engine::GameObject* hubObject = scene.CreateObject("GameManager");
    GameManager* hub = hubObject->AddComponent<GameManager>();
    hub->config = GameConfig::Load();
    hub->autosaveInterval = kAutosaveInterval;
    // The title screen waits for the player (and the sign-in) before play.
    hub->beginWithoutTitle = false;
    return hub;
}

void GameScene::Build(engine::Scene& scene) {
    RegisterBuildingKinds();
    RegisterDisplayStand();
    BuildHub(scene);
    BuildWorld(scene);
    BuildRaftAndSea(scene);
    BuildServices(scene);
    BuildProgress(scene);
    BuildUI(scene);
    BuildRelics(scene);
    BuildColony(scene);
    BuildStory(scene);
    BuildTutorial(scene);
    BuildCombat(scene);
    BuildDevTools(scene);
    BuildExpeditions(scene);
    BuildDiving(scene);
    BuildFishing(scene);

    // Last: every link between the parts, from the managers made above,
    // and the check that none is left empty once the scene has started.
    SceneWiring::Wire(scene);
    scene.CreateObject("WiringCheck")->AddComponent<WiringCheck>();
}

void GameScene::BuildWorld(engine::Scene& scene) {
    // A bright day at sea that stays quick on a software rasteriser.
    engine::RenderQuality& q = engine::RenderQuality::I();
    q.msaa = 2;
    q.shadowDistance = 60.0f;
    q.shadowMapSize = 2048;
    q.postProcessing = true;
    q.ambientOcclusion = true;
    // A soft blur of the far sea; the sharp band reaches past the camera's
    // farthest view of the raft. The first-person fishing view turns it off.
    q.depthOfField = true;
    q.dofFocusDistance = 40.0f;
    q.dofRange = 36.0f;

    engine::RenderSettings& rs = engine::RenderSettings::I();
    rs.fog = true;
    rs.fogColor = {0.68f, 0.85f, 0.96f, 1.0f};
    rs.fogStart = 60.0f;
    rs.fogEnd = 260.0f;
    rs.ambientSky = {0.62f, 0.76f, 0.98f, 1.0f};
    rs.ambientGround = {0.38f, 0.48f, 0.55f, 1.0f};
    rs.skyTop = {0.18f, 0.45f, 0.85f, 1.0f};
    rs.skyHorizon = {0.73f, 0.89f, 1.0f, 1.0f};
    rs.skyBottom = {0.12f, 0.40f, 0.59f, 1.0f};
    rs.skySun = {1.0f, 0.96f, 0.89f, 1.0f};
    engine::ShaderGlobals::SetColor("_RaftAmbientSky", rs.ambientSky);
    engine::ShaderGlobals::SetColor("_RaftAmbientGround", rs.ambientGround);

    engine::GameObject* camObj = scene.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    auto* camera = camObj->AddComponent<engine::Camera>();
    camera->fieldOfView = CameraController::kViewFieldOfView;
    camera->backgroundColor = rs.fogColor;
    auto* camCtl = camObj->AddComponent<CameraController>();
    camCtl->cam = camera;
    engine::GameObject* rainObj = scene.CreateObject("Rain", &camObj->transform());
    auto* rain = rainObj->AddComponent<engine::ParticleSystem>();
    rain->playOnAwake = false;
    // Streaks falling from a slab over the view; the weather sets the rate.
    rainObj->transform().SetLocalPosition({0.0f, 6.0f, 14.0f});
    rain->loop = true;
    rain->maxParticles = 1200;
    rain->shape = engine::ParticleShape::Box;
    rain->boxSize = {34.0f, 1.0f, 30.0f};
    rain->look = engine::ParticleLook::Streak;
    rain->startSpeedMin = -3.0f;
    rain->startSpeedMax = -2.0f;
    rain->gravity = 2.2f;
    rain->startLifetimeMin = 0.7f;
    rain->startLifetimeMax = 1.0f;
    rain->startSizeMin = 0.3f;
    rain->startSizeMax = 0.45f;
    rain->startColor = {0.78f, 0.84f, 0.92f, 0.35f};
    rain->startColor2 = {0.86f, 0.9f, 0.96f, 0.5f};
    rain->alphaAtStart = 1.0f;
    rain->alphaAtEnd = 0.6f;
    camCtl->rain = rain;

    engine::GameObject* sun = scene.CreateObject("Sun");
    auto* light = sun->AddComponent<engine::Light>();
    light->color = {1.0f, 0.94f, 0.82f, 1.0f};
    light->intensity = 1.3f;
    light->shadowStrength = 0.55f;
    sun->transform().SetRotation(engine::Euler(45.0f, 105.0f, 0.0f));

    // The light follows the storms, the camera's depth and the cutscene
    // moods; the weather drives the storms. The player's graphics options
    // are applied once the hub has set its own frame cap.
    auto* lighting = scene.CreateObject("Lighting")->AddComponent<LightingController>();
    lighting->sun = light;
    scene.CreateObject("Weather")->AddComponent<WeatherDirector>();
    scene.CreateObject("GraphicsOptions")->AddComponent<GraphicsBoot>();

    // The drawn sea stays under the wave centre, as the simulated one does.
    engine::GameObject* sea = scene.CreateObject("Ocean");
    sea->AddComponent<engine::OceanSurface>();
    sea->AddComponent<OceanFollow>();
}

void GameScene::BuildServices(engine::Scene& scene) {
    scene.CreateObject("AudioManager")->AddComponent<AudioManager>();
    scene.CreateObject("FXManager")->AddComponent<FXManager>()->UseDefaultEffects();
    scene.CreateObject("AdService")->AddComponent<AdService>();
    BuildAdOverlay(scene);
    scene.Instantiate(EffectTemplates::I().gull);
}

void GameScene::BuildAdOverlay(engine::Scene& scene) {
    using engine::UIBuild;
    // Over everything else, the interface included; hidden until shown.
    engine::GameObject* canvas = UIBuild::CreateCanvas(scene, "MockAd", kAdSortingOrder, 1.0f);
    engine::GameObject& root = UIBuild::CreateElement(*canvas, "Overlay").gameObject();
    auto* group = root.AddComponent<engine::CanvasGroup>();
    UIBuild::CreatePanel(root, "Backdrop", {0.04f, 0.06f, 0.1f, 0.92f});
    engine::Image* creative = UIBuild::CreatePanel(root, "Creative", {0.22f, 0.47f, 0.62f, 1.0f}, 40);
    engine::RectTransform::Of(creative->gameObject()).Place({0.5f, 0.5f}, {0, 80}, {720, 400});
    engine::TextLabel* kind = UIBuild::CreateLabel(root, "Kind", "", 40, {1, 1, 1, 1});
    engine::RectTransform::Of(kind->gameObject()).Place({0.5f, 1}, {0, -80}, {900, 60});
    engine::TextLabel* countdown = UIBuild::CreateLabel(root, "Countdown", "", 34, {1, 1, 1, 0.85f});
    engine::RectTransform::Of(countdown->gameObject()).Place({0.5f, 0}, {0, 300}, {900, 50});
    engine::Image* progress = UIBuild::CreatePanel(root, "Progress", {1.0f, 0.82f, 0.3f, 1.0f}, 6);
    progress->SetFillMethod(engine::Image::FillMethod::Horizontal);
    progress->SetFillAmount(0);
    engine::RectTransform::Of(progress->gameObject()).Place({0.5f, 0}, {0, 250}, {900, 16});
    engine::Button* close = UIBuild::CreateButton(root, "Close", "", {0.3f, 0.33f, 0.38f, 1.0f});
    engine::RectTransform::Of(close->gameObject()).Place({0.5f, 0}, {0, 120}, {420, 96});

    auto* mock = root.AddComponent<MockAdProvider>();
    mock->root.Reset(&root);
    mock->group.Reset(group);
    mock->kindText.Reset(kind);
    mock->countdownText.Reset(countdown);
    mock->progress.Reset(progress);
    mock->closeButton.Reset(close);
    mock->closeText.Reset(close->gameObject().GetComponentInChildren<engine::TextLabel>(true));
    mock->creative.Reset(&creative->gameObject());
}

}  // namespace game
