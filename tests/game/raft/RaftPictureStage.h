#pragma once
// RaftPictureStage: an off-screen GL stage for pictures of a raft grid built
// from a save: the shipped configuration with every building kind's own
// class (so the models show their moving parts) and every tech, a camera,
// the sun, the sea and an empty grid riding at the deck's rest height.
// The raft picture tests build their save into `grid` and capture a frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Buildings/BuildingFactory.h"
#include "Buildings/BuildingKinds.h"
#include "Buildings/DisplayStandBuilding.h"
#include "Buildings/DockBuilding.h"
#include "Data/GameConfig.h"
#include "Ocean/OceanWaves.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftLinks.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/Light.h"
#include "engine/render/OceanSurface.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"

namespace test {

class RaftPictureStage {
public:
    RaftPictureStage(int width, int height, float calmRadius) : width_(width), height_(height) {
        gl_ = engine::OffscreenGL::Create(width, height, &skipReason_);
        if (!gl_) {
            skipReason_ = "no GL 3.3 context: " + skipReason_;
            return;
        }
        if (!backend_.Init(&skipReason_)) {
            skipReason_ = "renderer set-up failed: " + skipReason_;
            return;
        }
        std::vector<std::string> problems;
        config = game::GameConfig::Load(BRINEVALE_DATA_DIR, &problems);
        if (!config.GetBuilding("tent")) {
            loadProblem = problems.empty() ? "no shipped configuration" : problems.front();
            return;
        }
        game::RaftLinks::Reset();
        game::BuildingFactory::ResetRegistry();
        game::RegisterBuildingKinds();
        game::RegisterDisplayStand();
        game::DockBuilding::Register();
        game::RaftLinks::I().config = &config;
        game::RaftLinks::I().hasTech = [](game::TechFeature) { return true; };
        engine::RenderQuality::Reset();
        engine::RenderSettings::Reset();
        engine::Input::SetScreenSize({width, height});
        game::OceanWaves::ResetDefaults();
        game::OceanWaves::SetCalmRadius(calmRadius);
        game::OceanWaves::PushToShaders();

        scene_ = std::make_unique<engine::Scene>();
        engine::GameObject* camObj = scene_->CreateObject("Cam");
        cam = camObj->AddComponent<engine::Camera>();
        cam->fieldOfView = 40.0f;
        engine::GameObject* sun = scene_->CreateObject("Sun");
        sun->AddComponent<engine::Light>();
        sun->transform().SetRotation(engine::Euler(glm::vec3(50.0f, -35.0f, 0.0f)));
        scene_->CreateObject("Sea")->AddComponent<engine::OceanSurface>();
        grid = scene_->CreateObject("Raft")->AddComponent<game::RaftGrid>();
        // The deck rides 0.35 m above the calm water (the bob's rest height in the game).
        grid->Root()->SetLocalPosition({0.0f, 0.35f, 0.0f});
    }
    ~RaftPictureStage() {
        scene_.reset();  // before the GL context goes
        game::Tween::KillAll();
        game::RaftLinks::Reset();
    }
    RaftPictureStage(const RaftPictureStage&) = delete;
    RaftPictureStage& operator=(const RaftPictureStage&) = delete;

    // Non-empty when the machine cannot draw (the test skips).
    const std::string& SkipReason() const { return skipReason_; }

    // Places the camera at `from`, looking at `at`.
    void Aim(const glm::vec3& from, const glm::vec3& at) {
        cam->transform().SetPosition(from);
        cam->transform().LookAt(at);
    }
    // Draws one frame and reads it back.
    bool Capture(engine::ImageRGBA& img, std::string* why) {
        backend_.RenderScene(*scene_, width_, height_);
        backend_.FinishFrame();
        return backend_.CaptureFrame(img, 1, why);
    }
    engine::Scene& Scene() { return *scene_; }

    game::GameConfig config;
    std::string loadProblem;  // non-empty: the shipped configuration did not load
    engine::Camera* cam = nullptr;
    game::RaftGrid* grid = nullptr;

private:
    int width_, height_;
    std::string skipReason_;
    std::unique_ptr<engine::OffscreenGL> gl_;
    engine::GLRenderBackend backend_;
    std::unique_ptr<engine::Scene> scene_;
};

}  // namespace test
