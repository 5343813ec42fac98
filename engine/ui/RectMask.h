#pragma once
// RectMask: clips the drawing and the pointer hits of everything below the
// element to its rectangle (scroll viewports). Clipping is by the
// rectangle's screen bounding box.

#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
