/*
 * Holds the settings as one JSON object in memory, backed by a file. Access goes through Values(),
 * which loads the file on first use; getters look keys up with Find, setters go through Put, and
 * changes raise a dirty flag. Save writes only while that flag is up and lowers it on success.
 * Loading lowers it too, so call Values() before raising it, or the first load would wipe the
 * mark.
 */
#include "engine/core/Prefs.h"

#include <cmath>
#include <limits>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct PrefsState {
    Json values = Json::object();
    bool loaded = false;
    bool dirty = false;
};

PrefsState& State() {
    static PrefsState s;
    return s;
}

// Moves an unusable file out of the way so the next Save cannot destroy it.
void SetAside(const std::string& path, const std::string& why) {
    std::string bad = path + ".bad";
    std::string err;
    // Only the latest bad file is kept; the older one goes first so that the rename has a free
    // target.
    Files::Delete(bad);
    if (Files::Rename(path, bad, &err))
        Log::Warning("Prefs file unreadable, set aside as " + bad + ": " + why);
    else
        Log::Warning("Prefs file unreadable (" + why + ") and could not be set aside: " + err);
}

Json& Values() {
    PrefsState& s = State();
    if (s.loaded) return s.values;
    // Set before reading, so a failed load leaves an empty store and is not tried again on each
    // access.
    s.loaded = true;
    s.dirty = false;
    s.values = Json::object();
    std::string path = Prefs::FilePath();
    if (!Files::Exists(path)) return s.values;
    std::string text, err;
    if (!Files::ReadAll(path, text, &err)) {
        SetAside(path, err);
        return s.values;
    }
    Json j;
    if (!ParseJson(text, j, &err)) {
        SetAside(path, err);
        return s.values;
    }
    if (!j.is_object()) {
        SetAside(path, "not a JSON object");
        return s.values;
    }
    s.values = std::move(j);
    return s.values;
}

// The pointer reaches into the store itself, so use it before the next change or Reload.
const Json* Find(const std::string& key) {
    Json& v = Values();
    auto it = v.find(key);
    return it == v.end() ? nullptr : &*it;
}

void Put(const std::string& key, Json value) {
    Json& v = Values();
    auto it = v.find(key);
    if (it != v.end() && *it == value) return;
    v[key] = std::move(value);
    State().dirty = true;
}

}  // namespace

std::string Prefs::FilePath() { return Files::DataPath("prefs.json"); }

// A stored float answers the default, even a whole one such as 3.0; nothing is rounded.
int Prefs::GetInt(const std::string& key, int defaultValue) {
    const Json* j = Find(key);
    if (!j) return defaultValue;
    if (j->is_number_integer()) {
        int64_t v = j->get<int64_t>();
        // 3000000000 fits int64_t but not int, so it answers the default instead of a cut-down
        // number.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return defaultValue;
        return static_cast<int>(v);
    }
    if (j->is_number_unsigned()) {
        uint64_t v = j->get<uint64_t>();
        return v > static_cast<uint64_t>(std::numeric_limits<int>::max()) ? defaultValue : static_cast<int>(v);
    }
    return defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) { Put(key, Json(value)); }

// Integers count as numbers here, so a stored 2 reads as 2.0.
float Prefs::GetFloat(const std::string& key, float defaultValue) {
    const Json* j = Find(key);
    if (!j || !j->is_number()) return defaultValue;
    double d = j->get<double>();
    return std::isfinite(d) ? static_cast<float>(d) : defaultValue;
}

// JSON has no form for infinity or NaN, so those are stored as 0.0.
void Prefs::SetFloat(const std::string& key, float value) {
    // Stored as a JSON float (never an integer) so the key keeps its kind.
    Put(key, std::isfinite(value) ? Json(FloatForJson(value)) : Json(0.0));
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    const Json* j = Find(key);
    if (!j || !j->is_string()) return defaultValue;
    return j->get<std::string>();
}

void Prefs::SetString(const std::string& key, const std::string& value) { Put(key, Json(value)); }

bool Prefs::HasKey(const std::string& key) { return Find(key) != nullptr; }

void Prefs::DeleteKey(const std::string& key) {
    if (Values().erase(key) > 0) State().dirty = true;
}

// The file keeps its old contents until the next Save.
void Prefs::DeleteAll() {
    Json& v = Values();
    if (v.empty()) return;
    v = Json::object();
    State().dirty = true;
}

bool Prefs::Save() {
    Json& v = Values();
    PrefsState& s = State();
    if (!s.dirty) return true;
    std::string err;
    if (!Files::WriteAtomic(FilePath(), DumpJson(v), &err)) {
        Log::Warning("Prefs save failed: " + err);
        // The dirty flag stays up, so a later Save tries again.
        return false;
    }
    s.dirty = false;
    return true;
}

void Prefs::Reload() {
    // Lowering this flag is enough: Values() then resets the store and the dirty flag before it
    // reads.
    State().loaded = false;
    Values();
}

}  // namespace engine
