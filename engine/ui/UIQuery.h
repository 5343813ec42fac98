#pragma once
// UIQuery: scene-wide look-ups the UI code needs.

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class TextLabel;

class UIQuery {
public:
    // Descendant of `root` (depth first, any depth, active or not) with
    // this name, or nullptr; `root` itself is not matched.
    static GameObject* FindDeep(GameObject& root, const std::string& name);
    // Every component of type T in hierarchy order: roots in creation
    // order, each tree depth first with children in sibling order.
    template <class T>
    static void FindAll(Scene& scene, std::vector<T*>& out, bool includeInactive = true) {
        out.clear();
        for (GameObject* root : scene.Roots())
            if (!root->IsDestroyRequested()) root->GetComponentsInChildren<T>(out, includeInactive);
    }
    // Every text label, inactive ones included, in hierarchy order.
    static void AllTextLabels(Scene& scene, std::vector<TextLabel*>& out);
};

}  // namespace engine
