#pragma once
// TextAnchor: where content sits in its box (text alignment, layout-group
// child alignment).

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// Horizontal fraction: 0 left, 0.5 centre, 1 right.
inline float AnchorX(TextAnchor a) { return (static_cast<int>(a) % 3) * 0.5f; }
// Vertical fraction from the top: 0 upper, 0.5 middle, 1 lower.
inline float AnchorYFromTop(TextAnchor a) { return (static_cast<int>(a) / 3) * 0.5f; }

}  // namespace engine
