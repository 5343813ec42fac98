#pragma once
// JSON of plain records, fields in declaration order.
//
// A record lists its fields once, in declaration order:
//
//   struct Cost {
//       double wood = 0, scrap = 0;
//       template <class V> void Fields(V& v) { v("wood", wood); v("scrap", scrap); }
//   };
//
// ToJson writes them in that order (compact with Dump); FromJson reads them
// back: a missing key, or a value of the wrong type, keeps the field's
// construction default (so does a number out of the field's range),
// unknown keys are ignored, and null where a list is
// expected reads as an empty list. Floats are written as their shortest
// decimal so they read back bit-identical; 64-bit integers stay exact;
// enumerations are written as their integer values. Non-finite numbers are
// written as 0, since JSON has no spelling for them.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// Arrays and objects nested deeper than this are refused by ParseJson.
inline constexpr int kMaxJsonDepth = 512;
// Parses text; false with a message (no exception) on malformed input,
// which includes nesting deeper than kMaxJsonDepth.
bool ParseJson(const std::string& text, Json& out, std::string* error = nullptr);
// Compact text of a value.
std::string DumpJson(const Json& j);
// The double whose shortest decimal is the float's shortest decimal, so that
// writing it and reading it back as float gives the same float.
double FloatForJson(float f);

class JsonWriter;
class JsonReader;

template <class T>
concept JsonRecord = requires(T& t, JsonWriter& w) { t.Fields(w); };

// Value conversion used by the writer.
template <class T>
Json ToJsonValue(const T& v);

// Reads j into v when the type fits; false (v untouched) otherwise. When
// `misfits` is given it counts every value inside j that did not fit and
// kept its default (fields of records, elements of lists), so a caller can
// tell a clean read from a repaired one.
template <class T>
bool FromJsonValue(const Json& j, T& v, int* misfits = nullptr);

class JsonWriter {
public:
    explicit JsonWriter(Json& j) : j_(j) {}
    template <class T>
    void operator()(const char* key, T& value) {
        j_[key] = ToJsonValue(value);
    }

private:
    Json& j_;
};

class JsonReader {
public:
    explicit JsonReader(const Json& j, int* misfits = nullptr) : j_(j), misfits_(misfits) {}
    template <class T>
    void operator()(const char* key, T& value) {
        auto it = j_.find(key);
        if (it == j_.end()) return;
        if (!FromJsonValue(*it, value, misfits_) && misfits_) ++*misfits_;
    }

private:
    const Json& j_;
    int* misfits_;
};

template <JsonRecord T>
Json ToJson(const T& record) {
    Json j = Json::object();
    JsonWriter w(j);
    const_cast<T&>(record).Fields(w);
    return j;
}

// Reads a record; false when j is not an object (record left untouched).
template <JsonRecord T>
bool FromJson(const Json& j, T& record, int* misfits = nullptr) {
    if (!j.is_object()) return false;
    JsonReader r(j, misfits);
    record.Fields(r);
    return true;
}

template <class T>
Json ToJsonValue(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return Json(v);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(v)));
    } else if constexpr (std::is_same_v<T, float>) {
        return std::isfinite(v) ? Json(FloatForJson(v)) : Json(0.0);
    } else if constexpr (std::is_floating_point_v<T>) {
        return std::isfinite(v) ? Json(static_cast<double>(v)) : Json(0.0);
    } else if constexpr (std::is_integral_v<T>) {
        return Json(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(v);
    } else if constexpr (JsonRecord<T>) {
        return ToJson(v);
    } else {
        // std::vector<E>
        Json a = Json::array();
        for (const auto& e : v) a.push_back(ToJsonValue(e));
        return a;
    }
}

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
}  // namespace detail

template <class T>
bool FromJsonValue(const Json& j, T& v, int* misfits) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return false;
        v = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        U u{};
        if (!FromJsonValue(j, u)) return false;
        v = static_cast<T>(u);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return false;
        double d = j.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            // From halfway past the largest float on, a double no longer rounds to a finite float.
            constexpr double kLimit = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
            if (std::fabs(d) >= kLimit) return false;
        }
        v = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        // A number the field cannot hold keeps the field as it was.
        if (j.is_number_unsigned()) {
            uint64_t u = j.get<uint64_t>();
            if (!std::in_range<T>(u)) return false;
            v = static_cast<T>(u);
            return true;
        }
        if (j.is_number_integer()) {
            int64_t i = j.get<int64_t>();
            if (!std::in_range<T>(i)) return false;
            v = static_cast<T>(i);
            return true;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            if (!std::isfinite(d) || d != std::floor(d)) return false;
            // Out of the field's range the cast would be undefined.
            if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
                d >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
                return false;
            v = static_cast<T>(d);
            return true;
        }
        return false;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return false;
        v = j.get<std::string>();
        return true;
    } else if constexpr (JsonRecord<T>) {
        return FromJson(j, v, misfits);
    } else {
        static_assert(detail::IsVector<T>::value, "unsupported JSON field type");
        if (j.is_null()) {
            v.clear();
            return true;
        }
        if (!j.is_array()) return false;
        v.clear();
        v.reserve(j.size());
        for (const auto& e : j) {
            typename T::value_type item{};
            if (FromJsonValue(e, item, misfits)) {
                v.push_back(std::move(item));
            } else {
                v.push_back(typename T::value_type{});
                if (misfits) ++*misfits;
            }
        }
        return true;
    }
}

}  // namespace engine
