#pragma once
// Ease: the easing curves a tween can run on.
//
// EvaluateEase maps a progress value t (the runner passes it clamped to
// [0, 1]) to the eased value handed to a tween's step. The "Out" curves are
// fast at first and slow at the end, the "In" curves the reverse. OutBack,
// InBack and OutElastic overshoot outside [0, 1] on the way; every curve
// starts at 0 and ends at 1. Values outside the enumeration run as Linear.

#include <cstdint>

namespace game {

enum class Ease : int32_t {
    Linear = 0,
    OutQuad = 1,
    InQuad = 2,
    InOutQuad = 3,
    OutBack = 4,
    OutElastic = 5,
    OutBounce = 6,
    InBack = 7,
    OutCubic = 8,
};

// The eased value of progress t (single precision, allocation-free).
float EvaluateEase(Ease e, float t);

}  // namespace game
