#pragma once
// Shared set-up of the UI tests: a scene, a fixed screen and a clean pointer.

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuild.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::Reset();
        engine::UISystem::ResetPointer();
        engine::UIScreen::SetSize({1920, 1080});
        engine::UIScreen::ClearSafeArea();
    }
    void TearDown() override {
        scene.Clear();
        engine::UIScreen::ClearSize();
        engine::UIScreen::ClearSafeArea();
        engine::Input::Reset();
    }
    // A canvas with a pixel-for-pixel scale unless told otherwise.
    engine::GameObject* MakeCanvas(int order = 0) {
        engine::GameObject* c = engine::UIBuild::CreateCanvas(scene, "Canvas" + std::to_string(order), order);
        c->GetComponent<engine::CanvasScaler>()->SetMode(engine::CanvasScaler::ScaleMode::ConstantPixelSize);
        return c;
    }
    // An image at a rectangle given in parent pixels from the bottom left.
    engine::Image* MakeBox(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h) {
        engine::Image* img = engine::UIBuild::CreatePanel(parent, name, {1, 1, 1, 1});
        img->Rect()->SetAnchors({0, 0}, {0, 0}).SetPivot({0, 0}).SetAnchoredPosition({x, y}).SetSizeDelta({w, h});
        return img;
    }
    // One frame of pointer input.
    void Pointer(glm::vec2 pos, bool down) {
        engine::Input::FeedPointer(pos);
        engine::Input::FeedMouseButton(engine::MouseButton::Left, down);
        engine::Input::BeginFrame();
        engine::UISystem::ProcessInput(scene);
    }
    engine::Scene scene;
};
