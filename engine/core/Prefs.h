#pragma once
// Prefs: the persistent key-value store for small settings (graphics
// options and the like).
//
// Values are ints, floats or strings under string keys. The store is read
// lazily from Files::DataPath("prefs.json") on first use; changes live in
// memory until Save(), which writes the whole store atomically (a crash
// mid-write leaves the previous file whole). A getter asked for a missing key,
// or for a key holding another kind of value, answers its default. A prefs
// file that cannot be read or parsed is logged as a warning and moved aside
// to "prefs.json.bad" (so it can be inspected, and is never overwritten by
// the next Save); the store then starts empty. Main thread only.

#include <string>

namespace engine {

class Prefs {
public:
    // Typed access; the default answers for a missing or mistyped key.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the store when it changed since it was read or last saved;
    // false (with a logged warning) when the write failed.
    static bool Save();
    // Drops unsaved changes and reads the file again (tests, data folder
    // switches).
    static void Reload();
    // The file the store lives in.
    static std::string FilePath();
};

}  // namespace engine
