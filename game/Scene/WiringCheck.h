#pragma once
// WiringCheck: says which links the assembled scene left empty.
//
// On its first frame, once every component has set up (the managers that
// fill their own slots do so on Awake or Start), it logs one warning
// naming every slot SceneWiring::EmptySlots reports, and nothing when all
// are filled. Then it stays idle.

#include "engine/core/Component.h"

namespace game {

class WiringCheck : public engine::Component {
public:
    void Update() override;

private:
    bool checked_ = false;
};

}  // namespace game
