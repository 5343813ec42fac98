/*
 * Maps a quality to its name, colour and hex code through parallel five-row tables that share one
 * index function. The rows must follow the numeric order of ItemQuality.
 */
#include "Data/QualityInfo.h"

namespace game {

namespace {
// Keeps every table read in bounds: -1 and 7 both become 4, the last row.
int Row(ItemQuality q) {
    int i = static_cast<int>(q);
    return (i >= 0 && i < 5) ? i : 4;
}
}  // namespace

std::string QualityInfo::Name(ItemQuality q) {
    static const char* const kNames[] = {"普通", "优良", "稀有", "史诗", "传说"};
    return kNames[Row(q)];
}

glm::vec4 QualityInfo::Color(ItemQuality q) {
    static const glm::vec4 kColors[] = {{0.86f, 0.88f, 0.90f, 1},
                                        {0.42f, 0.86f, 0.36f, 1},
                                        {0.30f, 0.62f, 1.00f, 1},
                                        {0.74f, 0.42f, 1.00f, 1},
                                        {1.00f, 0.74f, 0.20f, 1}};
    return kColors[Row(q)];
}

std::string QualityInfo::Hex(ItemQuality q) {
    // Written out separately from the table in Color, so changing one leaves the other as it was.
    static const char* const kHex[] = {"DDE1E6", "6BDB5C", "4D9EFF", "BD6BFF", "FFBD33"};
    return kHex[Row(q)];
}

std::string QualityInfo::Rich(ItemQuality q, const std::string& text) {
    return "<color=#" + Hex(q) + ">" + text + "</color>";
}

}  // namespace game
