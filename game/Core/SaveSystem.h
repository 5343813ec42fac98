#pragma once
// SaveSystem: the save file boundary — load, write and delete
// "brinevale_save.json" (or the file name set) in the private data folder,
// plus the state of a new game and the repair of older files.
//
// The file is the compact JSON of SaveData. Writes go through "<file>.tmp",
// flushed, then renamed over the old file, so either the old or the new
// complete file is always in place. The game's save points serialise on
// the main thread and leave the flushed write to engine::BackgroundWriter
// (SaveInBackground): the newest state is always the one written, two
// writes never race, and reading, deleting or a direct Save wait for the
// writes asked for before them. This is the only place where file errors
// are caught; they become warnings:
//   "Save file unreadable, starting fresh: <error>"
//   "Save failed: <error>"
//   "Delete save failed: <error>"
// A file that exists but cannot be read or parsed is moved aside to
// "<file>.bad-<UTC yyyymmddThhmmssZ>" before the game starts fresh, so the
// next save cannot overwrite the player's only copy.
//
// A file that parses but had to be repaired while loading (a value of the
// wrong type or out of range, a key this build does not know, a negative
// amount, or entries the raft or the roster could not take back) is kept
// too: before the first write its original bytes are copied to
// "<file>.repaired-<UTC stamp>" and one warning names the keys:
//   "Save file repaired while loading (<keys>); the original was kept as <path>"

#include <optional>
#include <string>
#include <vector>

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
    // Stamps lastSaveUnix with the wall clock and writes the file now.
    static bool Save(SaveData& data);
    // The same, but the file is written on the writer's thread; a failure
    // is reported later by ReportWriteFailures or FinishWrites.
    static void SaveInBackground(SaveData& data);
    // Waits until every save asked for is on disk (a failed one is tried
    // once more); logs the failures; false when the last state of a file
    // could not be written.
    static bool FinishWrites();
    // Logs the background writes that failed since the last call (the
    // hub calls it every frame, so the warning comes on the main thread).
    static void ReportWriteFailures();
    // Removes the file (no file is fine).
    static bool Delete();

    // Parses save text; false with a message when it is not a JSON object.
    // `repaired` (when given) receives each top-level key whose value did
    // not fit in full, and each key this build does not know.
    static bool Parse(const std::string& text, SaveData& out, std::string* error = nullptr,
                      std::vector<std::string>* repaired = nullptr);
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
    // Clamps what a file may hold but play never makes: negative balances,
    // research points, counters, stacks and statistics become 0 (stacks of
    // nothing are dropped). Adds the key of each change to `repaired`.
    static void ClampAmounts(SaveData& s, std::vector<std::string>& repaired);

    // Repairs of the file loaded last. The managers that rebuild the world
    // from the record note what they had to drop or change.
    static void NoteRepair(const std::string& key);
    static const std::vector<std::string>& RepairedKeys();
    // When the loaded file was repaired: copies its original bytes aside
    // (once per load) and logs the warning naming the keys; keys noted
    // after the copy get a warning of their own. Save calls it before
    // writing; the hub calls it once the world is rebuilt. Returns where
    // the copy is ("" when there is none).
    static std::string KeepRepairedOriginal();

private:
    static std::string& FileNameRef();
};

}  // namespace game
