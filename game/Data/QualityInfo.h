#pragma once
// QualityInfo: names and colours of the item qualities.
//
// Hex is the authored rich-text colour (six hex digits, no '#'); Rich wraps
// a text in it. Values outside the enumeration read as Legendary.

#include <string>

#include <glm/vec4.hpp>

#include "Data/Enums.h"

namespace game {

class QualityInfo {
public:
    // "普通", "优良", "稀有", "史诗", "传说".
    static std::string Name(ItemQuality q);
    static glm::vec4 Color(ItemQuality q);
    // "DDE1E6", "6BDB5C", "4D9EFF", "BD6BFF", "FFBD33".
    static std::string Hex(ItemQuality q);
    // "<color=#" + Hex + ">" + text + "</color>".
    static std::string Rich(ItemQuality q, const std::string& text);
};

}  // namespace game
