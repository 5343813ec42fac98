#include "Core/SaveSystem.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <type_traits>

#include "Data/DataCheck.h"
#include "Data/GameConfig.h"
#include "engine/core/BackgroundWriter.h"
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

// A free name "<path><suffix><stamp>[-n]" next to the save.
std::string AsideName(const std::string& path, const char* suffix) {
    std::string base = path + suffix + UtcStamp(engine::Time::WallClock());
    std::string target = base;
    for (int n = 1; engine::Files::Exists(target) && n < 100; ++n) target = base + "-" + std::to_string(n);
    return target;
}

// What the last Load read and repaired.
struct LoadRecord {
    std::string path;
    std::string original;  // the file's bytes; empty when nothing was loaded
    std::vector<std::string> repaired;
    size_t reported = 0;  // repaired keys already named in a warning
    std::string keptAs;
};

LoadRecord& Loaded() {
    static LoadRecord record;
    return record;
}

std::string JoinKeys(const std::vector<std::string>& keys, size_t from) {
    std::string out;
    for (size_t i = from; i < keys.size(); ++i) {
        if (!out.empty()) out += ", ";
        out += keys[i];
    }
    return out;
}

void AddKey(std::vector<std::string>& keys, const std::string& key) {
    for (const std::string& k : keys)
        if (k == key) return;
    keys.push_back(key);
}

// Moves an unreadable save out of the way; returns where it went ("" when
// it could not be moved).
std::string KeepAside(const std::string& path) {
    const std::string target = AsideName(path, ".bad-");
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

// Reads each field of the record and names the keys whose value did not
// fit in full.
class CheckingReader {
public:
    CheckingReader(const engine::Json& j, std::vector<std::string>& repaired) : j_(j), repaired_(repaired) {}
    template <class T>
    void operator()(const char* key, T& value) {
        auto it = j_.find(key);
        if (it == j_.end()) return;
        known_.push_back(key);
        int misfits = 0;
        if (!engine::FromJsonValue(*it, value, &misfits) || misfits > 0) AddKey(repaired_, key);
    }
    bool Knows(const std::string& key) const {
        for (const char* k : known_)
            if (key == k) return true;
        return false;
    }

private:
    const engine::Json& j_;
    std::vector<std::string>& repaired_;
    std::vector<const char*> known_;
};

bool SaveSystem::Parse(const std::string& text, SaveData& out, std::string* error,
                       std::vector<std::string>* repaired) {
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
    std::vector<std::string> keys;
    CheckingReader reader(j, keys);
    s.Fields(reader);
    // A key this build does not know would be gone after the next write: it
    // may come from a newer build, or be a known key with a damaged name.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!reader.Knows(it.key())) AddKey(keys, it.key());
    if (repaired)
        for (const std::string& k : keys) AddKey(*repaired, k);
    out = std::move(s);
    return true;
}

std::string SaveSystem::Serialize(const SaveData& data) { return engine::DumpJson(engine::ToJson(data)); }

std::optional<SaveData> SaveSystem::Load() {
    // A save still being written is the newest state.
    FinishWrites();
    const std::string path = FilePath();
    Loaded() = LoadRecord{};
    Loaded().path = path;
    if (!engine::Files::Exists(path)) return std::nullopt;
    std::string text, error;
    if (!engine::Files::ReadAll(path, text, &error)) {
        KeepAside(path);
        engine::Log::Warning("Save file unreadable, starting fresh: " + error);
        return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    SaveData s;
    std::vector<std::string> repaired;
    if (!Parse(text, s, &error, &repaired)) {
        std::string kept = KeepAside(path);
        engine::Log::Warning("Save file unreadable, starting fresh: " + error);
        if (!kept.empty()) engine::Log::Info("The unreadable save was kept as " + kept);
        return std::nullopt;
    }
    ClampAmounts(s, repaired);
    Loaded().original = std::move(text);
    Loaded().repaired = std::move(repaired);
    return s;
}

void SaveSystem::NoteRepair(const std::string& key) { AddKey(Loaded().repaired, key); }

const std::vector<std::string>& SaveSystem::RepairedKeys() { return Loaded().repaired; }

std::string SaveSystem::KeepRepairedOriginal() {
    LoadRecord& r = Loaded();
    // Only for the file that was loaded (the file name is a setting).
    if (r.original.empty() || r.path != FilePath() || r.reported >= r.repaired.size()) return r.keptAs;
    const std::string keys = JoinKeys(r.repaired, r.reported);
    r.reported = r.repaired.size();
    if (r.keptAs.empty()) {
        // The bytes as read, not the file as it is now: a copy made later
        // must still be the player's original.
        const std::string target = AsideName(r.path, ".repaired-");
        std::string error;
        if (!engine::Files::WriteAtomic(target, r.original, &error)) {
            engine::Log::Warning("Save file repaired while loading (" + keys +
                                 "); the original could not be kept: " + error);
            return "";
        }
        r.keptAs = target;
    }
    engine::Log::Warning("Save file repaired while loading (" + keys + "); the original was kept as " + r.keptAs);
    return r.keptAs;
}

namespace {

// What every write of a record starts with.
void PrepareWrite(SaveData& data) {
    // The player's file must survive a repair: the copy comes before the
    // first write.
    SaveSystem::KeepRepairedOriginal();
    // The offline reward is measured from this stamp, so it never moves
    // backwards: a clock set back and forth again must not pay twice.
    data.lastSaveUnix = std::max(data.lastSaveUnix, engine::Time::WallClock());
}

}  // namespace

bool SaveSystem::Save(SaveData& data) {
    PrepareWrite(data);
    // An older state still waiting must not land after this one.
    FinishWrites();
    std::string error;
    if (!engine::Files::WriteAtomic(FilePath(), Serialize(data), &error)) {
        engine::Log::Warning("Save failed: " + error);
        return false;
    }
    return true;
}

void SaveSystem::SaveInBackground(SaveData& data) {
    PrepareWrite(data);
    engine::BackgroundWriter::I().Write(FilePath(), Serialize(data));
}

void SaveSystem::ReportWriteFailures() {
    for (const engine::BackgroundWriter::Failure& f : engine::BackgroundWriter::I().TakeFailures())
        engine::Log::Warning("Save failed: " + f.error);
}

bool SaveSystem::FinishWrites() {
    const bool ok = engine::BackgroundWriter::I().Finish();
    ReportWriteFailures();
    return ok;
}

bool SaveSystem::Delete() {
    // A write asked for earlier must not bring the file back afterwards.
    FinishWrites();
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
    // Content checks refuse a larger radius; the clamp keeps a start from
    // making millions of tiles all the same.
    const int r = std::clamp(config.startRadius, 0, DataCheck::kMaxStartRadius);
    for (int i = -r; i <= r; ++i)
        for (int j = -r; j <= r; ++j) s.tiles.push_back({i, j});
    s.lastSaveUnix = 0;
    return s;
}

namespace {

// Sets a negative (or non-finite) amount to 0; true when it changed.
template <class T>
bool ClampNonNegative(T& v) {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isfinite(v) && v >= 0) return false;
    } else {
        if (v >= 0) return false;
    }
    v = 0;
    return true;
}

bool ClampCost(Cost& c) {
    bool changed = false;
    changed |= ClampNonNegative(c.wood);
    changed |= ClampNonNegative(c.scrap);
    changed |= ClampNonNegative(c.food);
    changed |= ClampNonNegative(c.gold);
    return changed;
}

}  // namespace

void SaveSystem::ClampAmounts(SaveData& s, std::vector<std::string>& repaired) {
    auto note = [&repaired](bool changed, const char* key) {
        if (changed) AddKey(repaired, key);
    };
    note(ClampCost(s.resources), "resources");
    note(ClampNonNegative(s.tech), "tech");
    note(ClampNonNegative(s.itemsCaught), "itemsCaught");
    note(ClampNonNegative(s.starveSeconds), "starveSeconds");
    note(ClampNonNegative(s.survivors), "survivors");
    note(ClampNonNegative(s.boughtTiles), "boughtTiles");
    note(ClampNonNegative(s.sharksKilled), "sharksKilled");
    note(ClampNonNegative(s.piratesKilled), "piratesKilled");
    note(ClampNonNegative(s.relicsFound), "relicsFound");
    note(ClampNonNegative(s.dives), "dives");
    note(ClampNonNegative(s.adsWatched), "adsWatched");
    note(ClampNonNegative(s.fishCaught), "fishCaught");
    note(ClampNonNegative(s.expeditionsDone), "expeditionsDone");
    note(ClampNonNegative(s.equippedRod), "equippedRod");
    bool changed = false;
    for (int& level : s.upgradeLevels) changed |= ClampNonNegative(level);
    note(changed, "upgradeLevels");
    changed = false;
    for (double& stat : s.achStats) changed |= ClampNonNegative(stat);
    note(changed, "achStats");
    // A stack of nothing (or less) is no stack.
    const size_t stacks = s.items.size();
    std::erase_if(s.items, [](const ItemStack& i) { return i.count <= 0; });
    note(s.items.size() != stacks, "items");
    changed = false;
    for (FishSave& f : s.fish) changed |= ClampNonNegative(f.weight);
    note(changed, "fish");
    changed = false;
    for (FishRecord& f : s.fishRecords) changed |= ClampNonNegative(f.count) | ClampNonNegative(f.best);
    note(changed, "fishRecords");
}

void SaveSystem::Migrate(SaveData& s) {
    if (s.nextSurvivorId <= 0) s.nextSurvivorId = 1;
    if (s.nextFishUid <= 0) s.nextFishUid = 1;
    s.saveVersion = 2;
}

}  // namespace game
