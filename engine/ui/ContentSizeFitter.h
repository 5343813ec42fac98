#pragma once
// ContentSizeFitter: resizes its element to its preferred size (the layout
// group or text label on the same object) along the chosen axes, keeping
// the anchors and pivot; e.g. scroll content that grows with its rows.

#include "engine/core/Component.h"

namespace engine {

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;
};

}  // namespace engine
