/*
 * Switches set pieces by child name, building a missing one on demand.
 */
#include "Story/CutsceneStage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void CutsceneStage::Awake() { gameObject().SetActive(false); }

void CutsceneStage::Show(const std::string& set) {
    shown_ = set;
    engine::Transform& t = transform();
    // Building comes before the loop so the new child is activated too; a failed name stays in
    // asked_.
    if (buildSet && !set.empty() && !t.Find(set) && asked_.insert(set).second) buildSet(scene(), gameObject(), set);
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        engine::GameObject& child = t.Child(i)->gameObject();
        child.SetActive(child.Name() == set);
    }
}

}  // namespace game
