#pragma once
// SizedScreenGame: the real headless game scene on a screen of a chosen
// size, with the UI globals (open-popup count, links, screen size) clean
// before and after each test. The layout tests run it at several sizes.

#include <glm/vec2.hpp>

#include "HeadlessGame.h"
#include "UI/UILinks.h"
#include "UI/UIPopup.h"
#include "engine/core/Input.h"
#include "engine/ui/UIScreen.h"

namespace test {

class SizedScreenGame : public HeadlessGame {
public:
    explicit SizedScreenGame(glm::vec2 size) {
        game::UIPopup::SetOpenCount(0);
        engine::Input::SetScreenSize(size);
        engine::UIScreen::SetSize(size);
        engine::UIScreen::ClearSafeArea();
    }
    ~SizedScreenGame() {
        game::UIPopup::SetOpenCount(0);
        game::UILinks::Reset();
        engine::UIScreen::ClearSize();
    }
};

}  // namespace test
