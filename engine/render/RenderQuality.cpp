/*
 * Holds the one process-wide settings object, built on first use.
 */
#include "engine/render/RenderQuality.h"

namespace engine {

RenderQuality& RenderQuality::I() {
    static RenderQuality q;
    return q;
}

}  // namespace engine
