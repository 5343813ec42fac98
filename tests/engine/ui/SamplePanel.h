#pragma once
// The sample popup the screenshot tests draw: a rounded card with a soft
// shadow, a coloured header, rich body text with inline icons, a progress
// bar and a button, over a sea-coloured backdrop.

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

struct SamplePanel {
    engine::Image* panel = nullptr;
    engine::Image* bar = nullptr;
    engine::Button* button = nullptr;
    engine::TextLabel* title = nullptr;
    engine::Image* icon = nullptr;
};

SamplePanel BuildSample(engine::Scene& scene);
