/*
 * Applies graphics options during each scene's Awake.
 */
#include "Core/GraphicsBoot.h"

#include "Core/GraphicsOptions.h"

namespace game {

void GraphicsBoot::Awake() {
    // Boot() is called every time; true skips the separate apply.
    if (!GraphicsOptions::Boot()) GraphicsOptions::ApplyQuality();
}

}  // namespace game
