/*
 * Looks up objects by name and collects text labels by forwarding to Transform::FindDeep and the
 * FindAll template.
 */
#include "engine/ui/UIQuery.h"

#include "engine/ui/TextLabel.h"

namespace engine {

GameObject* UIQuery::FindDeep(GameObject& root, const std::string& name) {
    Transform* t = root.transform().FindDeep(name);
    return t ? &t->gameObject() : nullptr;
}

void UIQuery::AllTextLabels(Scene& scene, std::vector<TextLabel*>& out) { FindAll<TextLabel>(scene, out, true); }

}  // namespace engine
