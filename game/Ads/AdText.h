#pragma once
// AdText: rewrites the player-facing wording about ads into wording of
// free rewards, since ads are switched off in this build.
//
// Rules() is an ordered table of (find, replace) pairs; Fix applies every
// row in order, each replacing all occurrences, so the longer phrases are
// rewritten before the last row replaces any remaining bare "广告".

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

class AdText {
public:
    using Rule = std::pair<std::string, std::string>;
    static const std::vector<Rule>& Rules();

    // The rewritten text; a text without "广告" comes back unchanged.
    static std::string Fix(const std::string& s);
    // True when Fix would change the text.
    static bool NeedsFix(const std::string& s);
    // Rewrites every text label of the scene, inactive ones included.
    // Returns how many labels changed.
    static int FixScene(engine::Scene& scene);
};

}  // namespace game
