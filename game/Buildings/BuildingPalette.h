/*
 * These are compile-time RGBA values with channels from 0 to 1 and an alpha of 1 throughout. The
 * sources that draw buildings bring them in with a using directive, so a new name here must not
 * clash with theirs, and changing a value recolours bodies and parts together.
 */
#pragma once
// BuildingPalette: the colours the building models and their moving parts
// share, so a part always matches the body it sits on.

#include <glm/vec4.hpp>

namespace game::palette {

inline constexpr glm::vec4 kWood{0.62f, 0.42f, 0.24f, 1};
inline constexpr glm::vec4 kDarkWood{0.42f, 0.27f, 0.15f, 1};
inline constexpr glm::vec4 kLightWood{0.80f, 0.64f, 0.42f, 1};
inline constexpr glm::vec4 kCanvas{0.93f, 0.88f, 0.74f, 1};
inline constexpr glm::vec4 kRed{0.86f, 0.27f, 0.22f, 1};
inline constexpr glm::vec4 kGreen{0.36f, 0.68f, 0.30f, 1};
inline constexpr glm::vec4 kLeaf{0.22f, 0.55f, 0.26f, 1};
inline constexpr glm::vec4 kSoil{0.36f, 0.24f, 0.15f, 1};
inline constexpr glm::vec4 kSteel{0.58f, 0.62f, 0.66f, 1};
inline constexpr glm::vec4 kDarkSteel{0.30f, 0.33f, 0.37f, 1};
// Panes are told apart by their pale blue, since the alpha is as opaque as that of the wood.
inline constexpr glm::vec4 kGlass{0.62f, 0.86f, 0.95f, 1};
inline constexpr glm::vec4 kGold{0.98f, 0.78f, 0.24f, 1};
inline constexpr glm::vec4 kWhite{0.95f, 0.95f, 0.93f, 1};
inline constexpr glm::vec4 kBlue{0.25f, 0.50f, 0.85f, 1};
inline constexpr glm::vec4 kLamp{1.0f, 0.92f, 0.55f, 1};
inline constexpr glm::vec4 kStone{0.72f, 0.70f, 0.66f, 1};
inline constexpr glm::vec4 kOrange{0.95f, 0.55f, 0.20f, 1};
inline constexpr glm::vec4 kPurple{0.62f, 0.40f, 0.78f, 1};
inline constexpr glm::vec4 kNet{0.55f, 0.62f, 0.52f, 1};

}  // namespace game::palette
