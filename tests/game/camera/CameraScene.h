#pragma once
// CameraScene: the headless game scene with a stand-in raft and the game
// camera (Camera + CameraController on one object), plus helpers to feed
// input and read the pose.

#include <memory>

#include <gtest/gtest.h>

#include "Core/CameraController.h"
#include "HeadlessGame.h"
#include "StubRaft.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace test {

class CameraScene : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr glm::vec2 kScreen{1280.0f, 720.0f};

    // Builds the scene with a raft of `radius` at `root` and steps the first
    // frame (the controller's Start places the camera).
    void Begin(float radius = 1.0f, glm::vec3 root = glm::vec3(0.0f)) {
        HeadlessGame::Options o;
        o.hubOnly = true;
        o.afterBuild = [this, radius, root](engine::Scene& s) {
            raft = s.CreateObject("Raft")->AddComponent<StubRaft>();
            raft->radius = radius;
            raft->root = root;
            // The game scene brings its own camera; use it.
            ctl = s.FindObjectOfType<game::CameraController>(true);
            if (!ctl) {
                engine::GameObject* camObj = s.CreateObject("Main Camera");
                camObj->AddComponent<engine::Camera>()->fieldOfView = game::CameraController::kViewFieldOfView;
                ctl = camObj->AddComponent<game::CameraController>();
            }
            cam = ctl->gameObject().GetComponent<engine::Camera>();
        };
        game_.reset();  // the previous scene restores its globals first
        game_ = std::make_unique<HeadlessGame>(o);
        engine::Input::SetScreenSize(kScreen);
        game_->Start();
        game_->Step();
    }
    void Play() { ctl->SetTitleMode(false); }
    void Step(int frames = 1) { game_->Step(frames, kDt); }
    void StepSeconds(float s) { game_->StepSeconds(s, kDt); }

    // Input for the next frame.
    static void Wheel(float steps) { engine::Input::FeedWheel(steps); }
    static void Pointer(glm::vec2 p) { engine::Input::FeedPointer(p); }
    static void RightButton(bool down) { engine::Input::FeedMouseButton(engine::MouseButton::Right, down); }
    static void Touches(glm::vec2 a, glm::vec2 b) {
        const glm::vec2 t[2] = {a, b};
        engine::Input::FeedTouches(2, t);
    }
    static void NoTouches() { engine::Input::FeedTouches(0, nullptr); }

    glm::vec3 CamPos() const { return cam->transform().Position(); }
    glm::vec3 CamForward() const { return cam->transform().Forward(); }

    std::unique_ptr<HeadlessGame> game_;
    StubRaft* raft = nullptr;
    engine::Camera* cam = nullptr;
    game::CameraController* ctl = nullptr;
};

inline void ExpectVecNear(const glm::vec3& got, const glm::vec3& want, float tol, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

}  // namespace test
