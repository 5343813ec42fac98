#pragma once
// ResourceInfo: names, text colours and icon tags of the four resources.
//
// All is the order of every walk over the resources. Values outside the
// enumeration read as Gold.

#include <array>
#include <string>

#include <glm/vec4.hpp>

#include "Data/Enums.h"

namespace game {

class ResourceInfo {
public:
    static constexpr std::array<ResourceType, 4> All = {ResourceType::Wood, ResourceType::Scrap, ResourceType::Food,
                                                        ResourceType::Gold};

    // "木材", "废料", "食物", "金币".
    static std::string Name(ResourceType t);
    static glm::vec4 TextColor(ResourceType t);
    // The lower-case member name used by icon sprites: "wood", "scrap", "food", "gold".
    static std::string Key(ResourceType t);
    // The inline icon tag `<sprite name="wood">`.
    static std::string IconTag(ResourceType t);
};

}  // namespace game
