#pragma once
// BuildCategoryInfo: the build panel's tabs in order and their names.

#include <array>
#include <string>

#include "Data/Enums.h"

namespace game {

class BuildCategoryInfo {
public:
    static constexpr std::array<BuildCategory, 6> All = {BuildCategory::Production, BuildCategory::Living,
                                                         BuildCategory::Defense,    BuildCategory::Industry,
                                                         BuildCategory::Transport,  BuildCategory::Decor};

    // "生产", "居住", "防御", "工业科研", "远航", and "装饰" for Decor and any other value.
    static std::string Name(BuildCategory c);
};

}  // namespace game
