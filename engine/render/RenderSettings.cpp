/*
 * Returns the single shared look, constructed when first asked for.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

RenderSettings& RenderSettings::I() {
    static RenderSettings s;
    return s;
}

}  // namespace engine
