/*
 * Builds rotations and reads them back, and eases, wraps and clamps scalars, angles and vectors.
 * The functions keep no state of their own; SmoothDamp carries its speed between calls in the
 * caller's variable. LerpAngle rests on DeltaAngle, and that on Repeat, so a change to the
 * wrapping reaches them all. Near-zero lengths are caught before a division, which would otherwise
 * give NaN.
 */
#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::quat Euler(const glm::vec3& d) {
    glm::vec3 r = d * (kDeg2Rad * 0.5f);
    glm::quat qx(std::cos(r.x), std::sin(r.x), 0, 0);
    glm::quat qy(std::cos(r.y), 0, std::sin(r.y), 0);
    glm::quat qz(std::cos(r.z), 0, 0, std::sin(r.z));
    // Quaternion products apply from right to left: Z, then X, then Y. EulerAngles reads its
    // matrix on the same assumption, so the two must change together.
    return qy * qx * qz;
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Adding 360 to a tiny negative such as -1e-9 rounds to exactly 360, which this brings back to
    // 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

glm::vec3 EulerAngles(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    // Rotation matrix of q = Ry * Rx * Rz; read the angles back from it.
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    float sx = -m[2][1];  // row 1, col 2
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near 90 degrees of pitch cos(x) vanishes and takes both arguments of each atan2 below with
    // it, so yaw and roll can no longer be told apart.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    float len = glm::length(axis);
    if (len < 1e-8f) return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-8f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight up or down: pick any right axis.
        r = glm::cross(glm::vec3(0, 0, 1), f);
        // Reached when forward lies along Z and up gave no usable axis either.
        if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    }
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-8f || lt < 1e-8f) return glm::quat(1, 0, 0, 0);
    glm::vec3 a = from / lf, b = to / lt;
    float d = glm::dot(a, b);
    if (d > 0.999999f) return glm::quat(1, 0, 0, 0);
    // For opposite directions both 1 + d and the cross product vanish, so this makes a half turn
    // about a perpendicular axis: from X first, or from Y when a itself lies along X.
    if (d < -0.999999f) {
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), a);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    glm::vec3 c = glm::cross(a, b);
    // Normalising this yields the half angle: at 90 degrees d is 0 and c has length 1, so w
    // becomes 0.707, the cosine of 45 degrees.
    glm::quat q(1.0f + d, c.x, c.y, c.z);
    return glm::normalize(q);
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped to measure the
    // shorter way.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle < 1e-4f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3; the min keeps a large step from passing
    // the target.
    return glm::normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / angle)));
}

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float DeltaAngle(float current, float target) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 is over 180 and becomes -20.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Keep one velocity per followed value and pass it back on each step. The factor e approximates
// exp(-x) and shrinks towards 0 as dt grows, so a long frame settles on the target instead of
// blowing up.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0.0f;
    }
    return out;
}

float Repeat(float t, float length) {
    if (length <= 0) return 0.0f;
    // Floor wraps negatives upwards, where fmod would keep the sign: t = -30 with length 360 gives
    // 330. The clamp absorbs rounding at the ends.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 gives 3 - |4 - 3| = 2, on the way back down.
    return length - std::fabs(t - length);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    glm::vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len < 1e-8f) return target;
    return current + d / len * maxDelta;
}

glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) {
    float len = glm::length(v);
    if (len > maxLength && len > 0) return v / len * maxLength;
    return v;
}

float Angle(const glm::vec3& a, const glm::vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-8f || lb < 1e-8f) return 0.0f;
    float d = Clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(d) * kRad2Deg;
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHtmlColor(const std::string& text, glm::vec4& out) {
    size_t start = (!text.empty() && text[0] == '#') ? 1 : 0;
    size_t n = text.size() - start;
    if (n != 6 && n != 8) return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = HexDigit(text[start + 2 * i]), lo = HexDigit(text[start + 2 * i + 1]);
        // out is assigned only after every digit has passed, so a failed parse leaves it
        // untouched.
        if (hi < 0 || lo < 0) return false;
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool RayPlaneY(const Ray& ray, float height, glm::vec3& hit, float* distance) {
    if (std::fabs(ray.direction.y) < 1e-6f) return false;
    // From y = 10 with direction.y = -0.5 and height 0, t is 20. It is a true distance only while
    // the direction has unit length.
    float t = (height - ray.origin.y) / ray.direction.y;
    if (t < 0) return false;
    hit = ray.At(t);
    if (distance) *distance = t;
    return true;
}

}  // namespace engine
