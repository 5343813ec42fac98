#pragma once
// Vector and rotation helpers over glm.
//
// World conventions: +Y is up, +Z is forward, +X is right; a camera facing
// +Z sees +X on the right of the screen. Euler angles are in degrees and
// applied Z first, then X, then Y (yaw last), so Euler(pitch, yaw, 0) is a
// camera's pitch and yaw. Rotations about +Y turn +Z towards +X.

#include <cstdint>
#include <string>

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// Rotations.
glm::quat Euler(const glm::vec3& degrees);
inline glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }
// Euler angles in degrees, each in [0, 360).
glm::vec3 EulerAngles(const glm::quat& q);
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// Rotation whose forward (+Z) points along dir with up as close to up as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
// Shortest rotation taking direction from onto direction to.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
// Spherical interpolation with t clamped to [0, 1].
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
// Turn from towards to by at most maxDegrees.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
// Angle between two rotations in degrees.
float Angle(const glm::quat& a, const glm::quat& b);

// Scalars.
inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
// Angle difference in degrees wrapped to (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
// Smooth Hermite step between 0 and 1.
float SmoothStep(float from, float to, float t);
// Critically damped follow, as used by cameras.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
// Value that goes 0 -> length -> 0 as t grows.
float PingPong(float t, float length);
float Repeat(float t, float length);

// Float to integer without undefined behaviour: NaN gives 0, values past
// the target's range give its nearest end (2^62 seconds for durations, so
// adding one to a Unix time cannot overflow either). Truncates toward 0.
inline int64_t SecondsToInt64(double seconds) {
    constexpr double kLimit = 4611686018427387904.0;  // 2^62
    if (!(seconds == seconds)) return 0;
    if (seconds >= kLimit) return static_cast<int64_t>(kLimit);
    if (seconds <= -kLimit) return -static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(seconds);
}
inline int ClampToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

// Vectors.
inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);
// Angle between two directions in degrees.
float Angle(const glm::vec3& a, const glm::vec3& b);
// Colour lerp (vec4 as RGBA).
inline glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * Clamp01(t); }

// "#RRGGBB" or "#RRGGBBAA" (with or without '#', either case) to RGBA in 0..1.
bool ParseHtmlColor(const std::string& text, glm::vec4& out);

// A ray with a normalised direction.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0, 0, 1};
    glm::vec3 At(float t) const { return origin + direction * t; }
};

// Where a ray meets the horizontal plane y = height; false when it never does
// (parallel, or the plane lies behind the origin).
bool RayPlaneY(const Ray& ray, float height, glm::vec3& hit, float* distance = nullptr);

}  // namespace engine
