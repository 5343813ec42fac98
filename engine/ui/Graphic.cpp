/*
 * Looks up the object's RectTransform on request and combines colour, tint and group alpha without
 * premultiplying RGB.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::Rect() const { return gameObject().GetComponent<RectTransform>(); }

glm::vec4 Graphic::FinalColor(float groupAlpha) const {
    glm::vec4 c = color_ * tint_;
    c.w *= groupAlpha;
    return c;
}

}  // namespace engine
