#pragma once
// SaveSystem: the save file boundary — load, write and delete
// "brinevale_save.json" (or the file name set) in the private data folder,
// plus the state of a new game and the repair of older files.
//
// The file is the compact JSON of SaveData. Writes go through "<file>.tmp",
// flushed, then renamed over the old file, so either the old or the new
// complete file is always in place. This is the only place where file
// errors are caught; they become warnings:
//   "Save file unreadable, starting fresh: <error>"
//   "Save failed: <error>"
//   "Delete save failed: <error>"
// A file that exists but cannot be read or parsed is moved aside to
// "<file>.bad-<UTC yyyymmddThhmmssZ>" before the game starts fresh, so the
// next save cannot overwrite the player's only copy.

#include <optional>
#include <string>

#include "Core/SaveData.h"

namespace game {

class GameConfig;

class SaveSystem {
public:
    static constexpr const char* kDefaultFileName = "brinevale_save.json";

    // The save file's name inside the data folder; a setting (the
    // automation runner uses its own file).
    static const std::string& FileName();
    static void SetFileName(const std::string& name);
    // engine::Files::DataDir() joined with FileName().
    static std::string FilePath();

    // The saved state, or nothing when there is no file, it is empty, or it
    // cannot be read (then it is moved aside and a warning logged).
    static std::optional<SaveData> Load();
    // Stamps lastSaveUnix with the wall clock and writes the file.
    static bool Save(SaveData& data);
    // Removes the file (no file is fine).
    static bool Delete();

    // Parses save text; false with a message when it is not a JSON object.
    static bool Parse(const std::string& text, SaveData& out, std::string* error = nullptr);
    // The compact JSON text of a record.
    static std::string Serialize(const SaveData& data);

    // A new game: construction defaults, the configured start resources,
    // and a (2r + 1)² square of ground tiles listed row by row (i outer,
    // j inner, both from −r to r); lastSaveUnix 0 so no offline reward.
    static SaveData NewGame(const GameConfig& config);
    // Repairs a loaded or new record in place: non-positive next ids become
    // 1 and saveVersion becomes 2 (lists and strings can never be absent
    // here; a null list in the file already reads as empty).
    static void Migrate(SaveData& s);

private:
    static std::string& FileNameRef();
};

}  // namespace game
