/*
 * Loads the store settings from JSON and shares one parsed copy through the static pointer behind
 * Loaded(). Load() fills that pointer only after the file has been read and Parse() has succeeded,
 * so a failure leaves it empty.
 */
#include "Platform/TapTapSettings.h"

#include <memory>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace game {

namespace {
std::unique_ptr<TapTapSettings>& Loaded() {
    static std::unique_ptr<TapTapSettings> loaded;
    return loaded;
}
}  // namespace

bool TapTapSettings::Parse(const std::string& text, TapTapSettings& out, std::string* error) {
    engine::Json j;
    if (!engine::ParseJson(text, j, error)) return false;
    if (!j.is_object()) {
        if (error) *error = "the settings are not a JSON object";
        return false;
    }
    // Filling a local first means text that does not parse, or is no object, leaves the caller's
    // settings untouched.
    TapTapSettings s;
    engine::FromJson(j, s);
    out = std::move(s);
    return true;
}

const TapTapSettings* TapTapSettings::Load() {
    auto& loaded = Loaded();
    if (loaded) return loaded.get();
    std::string path = engine::Files::ContentPath(std::string(ResourcePath) + ".json");
    if (!engine::Files::Exists(path)) return nullptr;
    std::string text, error;
    if (!engine::Files::ReadAll(path, text, &error)) {
        engine::Log::Error("[TapTap] cannot read " + path + ": " + error);
        return nullptr;
    }
    auto s = std::make_unique<TapTapSettings>();
    if (!Parse(text, *s, &error)) {
        engine::Log::Error("[TapTap] broken settings " + path + ": " + error);
        return nullptr;
    }
    loaded = std::move(s);
    return loaded.get();
}

// Pointers handed out by earlier Load() calls dangle after this, so callers must fetch again.
void TapTapSettings::Unload() { Loaded().reset(); }

}  // namespace game
