/*
 * Looks up a build tab's name by enum value, sending out-of-range values to index 5.
 */
#include "Data/BuildCategoryInfo.h"

namespace game {

std::string BuildCategoryInfo::Name(BuildCategory c) {
    static const char* const kNames[] = {"生产", "居住", "防御", "工业科研", "远航", "装饰"};
    int i = static_cast<int>(c);
    return kNames[(i >= 0 && i < 6) ? i : 5];
}

}  // namespace game
