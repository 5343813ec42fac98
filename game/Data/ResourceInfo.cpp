/*
 * Maps a resource to its name, text colour and sprite key through four-row tables in the numeric
 * order of ResourceType. IconTag wraps the key in a sprite tag.
 */
#include "Data/ResourceInfo.h"

namespace game {

namespace {
// Values outside 0..3 take row 3, so no table is read out of bounds.
int Row(ResourceType t) {
    int i = static_cast<int>(t);
    return (i >= 0 && i < 4) ? i : 3;
}
}  // namespace

std::string ResourceInfo::Name(ResourceType t) {
    static const char* const kNames[] = {"木材", "废料", "食物", "金币"};
    return kNames[Row(t)];
}

glm::vec4 ResourceInfo::TextColor(ResourceType t) {
    static const glm::vec4 kColors[] = {
        {1.00f, 0.82f, 0.55f, 1}, {0.78f, 0.90f, 1.00f, 1}, {1.00f, 0.70f, 0.50f, 1}, {1.00f, 0.88f, 0.25f, 1}};
    return kColors[Row(t)];
}

std::string ResourceInfo::Key(ResourceType t) {
    // These are lookup keys for the icon sprites, not display text, so they must match the sprite
    // names.
    static const char* const kKeys[] = {"wood", "scrap", "food", "gold"};
    return kKeys[Row(t)];
}

std::string ResourceInfo::IconTag(ResourceType t) { return "<sprite name=\"" + Key(t) + "\">"; }

}  // namespace game
