#pragma once
// Input: pointer, touch and keyboard state for the current frame.
//
// The platform layer (or a test) feeds events between frames; BeginFrame
// turns them into "pressed this frame" / "released this frame" edges.
// Pointer positions are in screen pixels with the origin at the bottom left
// (y grows upwards), the convention the UI and the cameras share.

#include <array>
#include <cstdint>

#include "engine/core/MathUtil.h"

namespace engine {

enum class Key : uint8_t {
    Escape, Space, Enter, Left, Right, Up, Down, A, D, W, S, Tab, Backspace,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class MouseButton : uint8_t { Left = 0, Right = 1, Middle = 2 };

class Input {
public:
    // Queries for the current frame.
    static glm::vec2 PointerPosition() { return pointer_; }
    static bool GetMouseButton(MouseButton b) { return held_[Idx(b)]; }
    static bool GetMouseButtonDown(MouseButton b) { return down_[Idx(b)]; }
    static bool GetMouseButtonUp(MouseButton b) { return up_[Idx(b)]; }
    // Wheel steps this frame (positive away from the user).
    static float MouseWheel() { return wheel_; }
    // Touches in progress (0 with a mouse).
    static int TouchCount() { return touchCount_; }
    static glm::vec2 TouchPosition(int i) { return touches_[i < 0 ? 0 : (i > 9 ? 9 : i)]; }
    static bool GetKey(Key k) { return keyHeld_[KIdx(k)]; }
    static bool GetKeyDown(Key k) { return keyDown_[KIdx(k)]; }
    static bool GetKeyUp(Key k) { return keyUp_[KIdx(k)]; }
    // The screen size in pixels the pointer lives in.
    static glm::vec2 ScreenSize() { return screen_; }
    static float ScreenWidth() { return screen_.x; }
    static float ScreenHeight() { return screen_.y; }

    // Feeding (platform layer and tests).
    static void SetScreenSize(glm::vec2 size) { screen_ = size; }
    static void FeedPointer(glm::vec2 pos) { pointer_ = pos; }
    static void FeedMouseButton(MouseButton b, bool pressed);
    static void FeedWheel(float steps) { pendingWheel_ += steps; }
    static void FeedKey(Key k, bool pressed);
    static void FeedTouches(int count, const glm::vec2* positions);
    // Latches the fed events as this frame's state; call once per frame.
    static void BeginFrame();
    // Releases everything (focus lost, tests).
    static void Reset();

private:
    static constexpr int kButtons = 3;
    static constexpr int kKeys = static_cast<int>(Key::Count);
    static int Idx(MouseButton b) { return static_cast<int>(b); }
    static int KIdx(Key k) { return static_cast<int>(k); }

    static inline glm::vec2 pointer_{0.0f};
    static inline glm::vec2 screen_{1280.0f, 720.0f};
    static inline std::array<bool, kButtons> held_{}, down_{}, up_{}, pendDown_{}, pendUp_{}, pendHeld_{};
    static inline std::array<bool, kKeys> keyHeld_{}, keyDown_{}, keyUp_{}, kPendDown_{}, kPendUp_{}, kPendHeld_{};
    static inline float wheel_ = 0.0f, pendingWheel_ = 0.0f;
    static inline int touchCount_ = 0;
    static inline std::array<glm::vec2, 10> touches_{};
};

}  // namespace engine
