#include "Core/SaveSystem.h"

#include <ctime>

#include "Data/GameConfig.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

namespace {

// "20261226T031500Z" for a UTC Unix time.
std::string UtcStamp(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return std::to_string(unixSeconds);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Moves an unreadable save out of the way; returns where it went ("" when
// it could not be moved).
std::string KeepAside(const std::string& path) {
    std::string base = path + ".bad-" + UtcStamp(engine::Time::WallClock());
    std::string target = base;
    for (int n = 1; engine::Files::Exists(target) && n < 100; ++n) target = base + "-" + std::to_string(n);
    std::string error;
    if (!engine::Files::Rename(path, target, &error)) {
        engine::Log::Warning("Could not keep the unreadable save aside: " + error);
        return "";
    }
    return target;
}

}  // namespace

std::string& SaveSystem::FileNameRef() {
    static std::string name = kDefaultFileName;
    return name;
}

const std::string& SaveSystem::FileName() { return FileNameRef(); }

void SaveSystem::SetFileName(const std::string& name) { FileNameRef() = name.empty() ? kDefaultFileName : name; }

std::string SaveSystem::FilePath() { return engine::Files::DataPath(FileName()); }

bool SaveSystem::Parse(const std::string& text, SaveData& out, std::string* error) {
    engine::Json j;
    std::string err;
    if (!engine::ParseJson(text, j, &err)) {
        if (error) *error = err;
        return false;
    }
    if (!j.is_object()) {
        if (error) *error = "the save is not a JSON object";
        return false;
    }
    SaveData s;
    engine::FromJson(j, s);
    out = std::move(s);
    return true;
}

std::string SaveSystem::Serialize(const SaveData& data) { return engine::DumpJson(engine::ToJson(data)); }

std::optional<SaveData> SaveSystem::Load() {
    const std::string path = FilePath();
    if (!engine::Files::Exists(path)) return std::nullopt;
    std::string text, error;
    if (!engine::Files::ReadAll(path, text, &error)) {
        KeepAside(path);
        engine::Log::Warning("Save file unreadable, starting fresh: " + error);
        return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    SaveData s;
    if (!Parse(text, s, &error)) {
        std::string kept = KeepAside(path);
        engine::Log::Warning("Save file unreadable, starting fresh: " + error);
        if (!kept.empty()) engine::Log::Info("The unreadable save was kept as " + kept);
        return std::nullopt;
    }
    return s;
}

bool SaveSystem::Save(SaveData& data) {
    data.lastSaveUnix = engine::Time::WallClock();
    std::string error;
    if (!engine::Files::WriteAtomic(FilePath(), Serialize(data), &error)) {
        engine::Log::Warning("Save failed: " + error);
        return false;
    }
    return true;
}

bool SaveSystem::Delete() {
    const std::string path = FilePath();
    if (!engine::Files::Exists(path)) return true;
    std::string error;
    if (!engine::Files::Delete(path, &error)) {
        engine::Log::Warning("Delete save failed: " + error);
        return false;
    }
    return true;
}

SaveData SaveSystem::NewGame(const GameConfig& config) {
    SaveData s;
    s.raftLevel = 1;
    s.resources = config.startResources;
    const int r = config.startRadius;
    for (int i = -r; i <= r; ++i)
        for (int j = -r; j <= r; ++j) s.tiles.push_back({i, j});
    s.lastSaveUnix = 0;
    return s;
}

void SaveSystem::Migrate(SaveData& s) {
    if (s.nextSurvivorId <= 0) s.nextSurvivorId = 1;
    if (s.nextFishUid <= 0) s.nextFishUid = 1;
    s.saveVersion = 2;
}

}  // namespace game
