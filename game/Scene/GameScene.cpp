#include "Scene/GameScene.h"

#include "Ads/AdService.h"
#include "Audio/AudioManager.h"
#include "Core/CameraController.h"
#include "Core/GameManager.h"
#include "Data/GameConfig.h"
#include "FX/EffectTemplates.h"
#include "FX/FXManager.h"
#include "Ocean/OceanFollow.h"
#include "Util/TweenRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/OceanSurface.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"

namespace game {

void GameScene::Install(engine::Scene& scene) { scene.SetBuilder(&GameScene::Build); }

void GameScene::Build(engine::Scene& scene) {
    // Shared services first.
    TweenRunner::Ensure();

    // The hub. Problems in the content are logged as warnings and the
    // affected values keep their defaults.
    engine::GameObject* hubObject = scene.CreateObject("GameManager");
    GameManager* hub = hubObject->AddComponent<GameManager>();
    hub->config = GameConfig::Load();
    hub->autosaveInterval = kAutosaveInterval;
    // No title screen exists in this scene yet, so a run of the app starts
    // playing on its first frame.
    hub->beginWithoutTitle = true;

    BuildWorld(scene);
    BuildServices(scene);
    // Each manager joins here with its object, tuning values and templates.
}

void GameScene::BuildWorld(engine::Scene& scene) {
    // A bright day at sea that stays quick on a software rasteriser.
    engine::RenderQuality& q = engine::RenderQuality::I();
    q.msaa = 2;
    q.shadowDistance = 60.0f;
    q.shadowMapSize = 2048;
    q.postProcessing = true;
    q.ambientOcclusion = true;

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
    camCtl->rain = rain;

    engine::GameObject* sun = scene.CreateObject("Sun");
    auto* light = sun->AddComponent<engine::Light>();
    light->color = {1.0f, 0.94f, 0.82f, 1.0f};
    light->intensity = 1.3f;
    light->shadowStrength = 0.55f;
    sun->transform().SetRotation(engine::Euler(45.0f, 105.0f, 0.0f));

    // The drawn sea stays under the wave centre, as the simulated one does.
    engine::GameObject* sea = scene.CreateObject("Ocean");
    sea->AddComponent<engine::OceanSurface>();
    sea->AddComponent<OceanFollow>();
}

void GameScene::BuildServices(engine::Scene& scene) {
    scene.CreateObject("AudioManager")->AddComponent<AudioManager>();
    scene.CreateObject("FXManager")->AddComponent<FXManager>()->UseDefaultEffects();
    scene.CreateObject("AdService")->AddComponent<AdService>();
    scene.Instantiate(EffectTemplates::I().gull);
}

}  // namespace game
