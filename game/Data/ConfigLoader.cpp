/*
 * Builds a GameConfig from the JSON files under config/, gathering problems as text instead of
 * stopping at the first. Loading opens each file and hands its records to a Reader, which picks a
 * method by field type, while ObjectVisitor pairs a record's Fields with the JSON keys. References
 * to items and techs may name entries of files not yet read, so each is queued as a fixup and
 * filled in by Resolve after the last file. Until then the memory holding those pointers must stay
 * where it is.
 */
#include "Data/ConfigLoader.h"

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <type_traits>

#include <glm/vec2.hpp>

#include "Data/EnumNames.h"
#include "Data/GameConfig.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace game {

namespace {

using engine::Json;

// Compile-time test by which Reader::Read tells lists from other types.
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsReference : std::false_type {};
// Matches pointers to const only; such a field is read as an id and resolved later.
template <class T>
struct IsReference<const T*> : std::true_type {};

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// An empty path yields the bare key, so a top-level field is reported as "key" and not ".key".
std::string JoinKey(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

std::string TypeName(const Json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a boolean";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "an array";
    return "an object";
}

// Declared ahead because the two classes need each other: the visitor calls Reader, and Reader
// creates visitors. The visitor's bodies therefore come after Reader.
class Reader;

// Visits the Fields of one record against one JSON object.
class ObjectVisitor {
public:
    ObjectVisitor(Reader& r, const Json& j, std::string path) : r_(r), j_(j), path_(std::move(path)) {}
    template <class T>
    void operator()(const char* key, T& field);
    // Reports the keys of the object that no field took.
    void ReportUnknownKeys();

private:
    // Borrowed, like the JSON object below, for the length of one ReadRecord call.
    Reader& r_;
    const Json& j_;
    std::string path_;
    // Every key Fields asked for, whether or not the object has it.
    std::set<std::string> known_;
};

// Reads values of every field type into place, collecting problems and
// the references to resolve later.
class Reader {
public:
    Reader(std::string file, std::vector<std::string>& problems,
           std::vector<std::function<void(const GameConfig&)>>& fixups)
        : file_(std::move(file)), problems_(problems), fixups_(fixups) {}

    // Gives lines such as: config/items.json: items[3].id: missing id. With an empty path the
    // middle part drops out.
    void Problem(const std::string& path, const std::string& message) {
        problems_.push_back(file_ + ": " + (path.empty() ? "" : path + ": ") + message);
    }

    template <class T>
    void ReadRecord(const Json& j, T& record, const std::string& path) {
        if (!j.is_object()) {
            Problem(path, "expected an object, found " + TypeName(j));
            return;
        }
        ObjectVisitor v(*this, j, path);
        record.Fields(v);
        // Has to follow the visit, which is what fills the set of known keys.
        v.ReportUnknownKeys();
    }

    // Chooses the method from the field's type at compile time, recursing through lists and nested
    // records. Order matters: bool is also an integral type, so it must be tested before the
    // integers. A type that no branch claims is taken for a record and needs a Fields method.
    template <class T>
    void Read(const Json& j, T& v, const std::string& path) {
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean()) v = j.get<bool>();
            else Expected(path, "true or false", j);
        } else if constexpr (std::is_enum_v<T>) {
            ReadEnum(j, v, path);
        } else if constexpr (std::is_integral_v<T>) {
            ReadInt(j, v, path);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (j.is_number()) v = static_cast<T>(j.get<double>());
            else Expected(path, "a number", j);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (j.is_string()) v = j.get<std::string>();
            else Expected(path, "a string", j);
        } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::ivec2>) {
            ReadPair(j, v, path);
        } else if constexpr (IsReference<T>::value) {
            ReadReference(j, v, path);
        } else if constexpr (IsVector<T>::value) {
            ReadList(j, v, path);
        } else {
            ReadRecord(j, v, path);
        }
    }

private:
    void Expected(const std::string& path, const std::string& what, const Json& j) {
        Problem(path, "expected " + what + ", found " + TypeName(j));
    }

    // Works through a double so that both 3 and 3.0 are accepted while 3.5 is refused. The field
    // is written only after every test has passed, so a bad number leaves its default.
    template <class T>
    void ReadInt(const Json& j, T& v, const std::string& path) {
        double d = 0;
        if (j.is_number_integer()) d = static_cast<double>(j.get<int64_t>());
        else if (j.is_number_unsigned()) d = static_cast<double>(j.get<uint64_t>());
        else if (j.is_number_float()) d = j.get<double>();
        else return Expected(path, "a whole number", j);
        if (d != std::floor(d)) return Problem(path, "expected a whole number, found " + j.dump());
        // Comes before the cast, since converting a double that does not fit the integer type is
        // undefined behaviour. For a 32-bit int, 3000000000 stops here.
        if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d > static_cast<double>(std::numeric_limits<T>::max()))
            return Problem(path, "number out of range: " + j.dump());
        v = static_cast<T>(d);
    }

    template <class E>
    bool ParseOne(const Json& j, E& out, const std::string& path) {
        if (!j.is_string()) {
            Expected(path, "a name", j);
            return false;
        }
        const std::string name = j.get<std::string>();
        if (!ParseEnumName(name, out)) {
            Problem(path, "unknown name " + Quote(name));
            return false;
        }
        return true;
    }

    template <class E>
    void ReadEnum(const Json& j, E& v, const std::string& path) {
        if constexpr (kIsFlagEnum<E>) {
            // A list of names combined, or a single name.
            if (j.is_string()) {
                // Parsed into a local and copied only on success, so an unknown name leaves the
                // field's default.
                E one{};
                if (ParseOne(j, one, path)) v = one;
                return;
            }
            if (!j.is_array()) return Expected(path, "a list of names", j);
            // Values are combined with OR: names worth 1 and 4 give 5, and an empty list gives 0.
            int32_t bits = 0;
            bool ok = true;
            for (size_t i = 0; i < j.size(); ++i) {
                E one{};
                if (ParseOne(j[i], one, path + "[" + std::to_string(i) + "]")) bits |= static_cast<int32_t>(one);
                else ok = false;
            }
            // One bad name keeps the whole field at its old value, yet the loop has gone on to
            // report every other bad name.
            if (ok) v = static_cast<E>(bits);
        } else {
            E one{};
            if (ParseOne(j, one, path)) v = one;
        }
    }

    template <class P>
    void ReadPair(const Json& j, P& v, const std::string& path) {
        using C = std::remove_reference_t<decltype(v.x)>;
        // Starting from the current values lets an object that gives only x keep the default y. A
        // component of the wrong type likewise keeps its own.
        C x = v.x, y = v.y;
        if (j.is_array()) {
            if (j.size() != 2) return Problem(path, "expected two numbers [x, y]");
            Read(j[0], x, path + "[0]");
            Read(j[1], y, path + "[1]");
        } else if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (it.key() == "x") Read(it.value(), x, path + ".x");
                else if (it.key() == "y") Read(it.value(), y, path + ".y");
                else if (it.key().empty() || it.key()[0] != '_') Problem(JoinKey(path, it.key()), "unknown key");
            }
        } else {
            return Expected(path, "[x, y]", j);
        }
        v.x = x;
        v.y = y;
    }

    template <class T>
    void ReadReference(const Json& j, const T*& ref, const std::string& path) {
        // Cleared first, so unlike a number or string, a reference of the wrong type ends as none
        // and not as its earlier value.
        ref = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) return Expected(path, "an id", j);
        std::string id = j.get<std::string>();
        if (id.empty()) return;
        std::string where = path;
        // The field's address is kept, not its value, so whatever contains the field must not move
        // or be destroyed before Resolve.
        const T** slot = &ref;
        // The Reader is gone by the time the fixup runs, so the file name is copied. The problem
        // list belongs to the caller of the load and can be held by address.
        std::string file = file_;
        std::vector<std::string>* problems = &problems_;
        fixups_.push_back([slot, id, where, file, problems](const GameConfig& cfg) {
            const char* kind = "item";
            if constexpr (std::is_same_v<T, TechDefinition>) {
                *slot = cfg.GetTech(id);
                kind = "tech";
            } else {
                // A new kind of reference needs its own branch above, or the build stops here.
                static_assert(std::is_same_v<T, ItemDefinition>, "no catalogue for this reference");
                *slot = cfg.GetAnyItem(id);
            }
            if (!*slot) problems->push_back(file + ": " + where + ": unknown " + kind + " " + Quote(id));
        });
    }

    template <class E>
    void ReadList(const Json& j, std::vector<E>& list, const std::string& path) {
        // An explicit null empties the list, whereas an absent key or a wrong type leaves its
        // default contents.
        if (j.is_null()) {
            list.clear();
            return;
        }
        if (!j.is_array()) return Expected(path, "a list", j);
        // Sized first so that references recorded into elements stay put.
        list.clear();
        list.resize(j.size());
        // An element that cannot be read is reported but stays in the list with default values, so
        // indices match the file.
        for (size_t i = 0; i < j.size(); ++i) Read(j[i], list[i], path + "[" + std::to_string(i) + "]");
    }

    std::string file_;
    std::vector<std::string>& problems_;
    std::vector<std::function<void(const GameConfig&)>>& fixups_;
};

template <class T>
void ObjectVisitor::operator()(const char* key, T& field) {
    known_.insert(key);
    auto it = j_.find(key);
    // An absent key is no problem; the field keeps its default.
    if (it == j_.end()) return;
    r_.Read(*it, field, JoinKey(path_, key));
}

void ObjectVisitor::ReportUnknownKeys() {
    for (auto it = j_.begin(); it != j_.end(); ++it) {
        const std::string& k = it.key();
        // Keys beginning with an underscore may hold notes in the data and pass unreported.
        if (!k.empty() && k[0] == '_') continue;
        if (!known_.count(k)) r_.Problem(JoinKey(path_, k), "unknown key");
    }
}

// The unique key of a catalogue entry: its id, or for upgrades its type.
template <class T>
bool KeyOf(const T& rec, std::string& key, const char*& field) {
    if constexpr (std::is_same_v<T, UpgradeDefinition>) {
        key = std::string(EnumName(rec.type));
        field = "type";
        return true;
    } else if constexpr (requires { rec.id; }) {
        key = rec.id;
        field = "id";
        return true;
    } else {
        // Record types with neither key skip the checks for missing and duplicate keys.
        return false;
    }
}

// Carries the folder, the problem list and one queue of fixups across all files of a load, which
// lets a reference in one file find its target in another. Every catalogue has to be read before
// Resolve is called.
class Loading {
public:
    Loading(std::string dir, std::vector<std::string>& problems) : dir_(std::move(dir)), problems_(problems) {}

    // Parses config/<name>.json; false (with a problem) when unreadable.
    bool ReadFile(const std::string& name, Json& out) {
        // Messages carry this short label; the full path appears only when the file is missing.
        const std::string label = "config/" + name + ".json";
        const std::string path = engine::Files::Join(engine::Files::Join(dir_, "config"), name + ".json");
        std::string text, error;
        if (!engine::Files::Exists(path)) {
            problems_.push_back(label + ": missing file (looked in " + path + ")");
            return false;
        }
        if (!engine::Files::ReadAll(path, text, &error)) {
            problems_.push_back(label + ": cannot read: " + error);
            return false;
        }
        if (!engine::ParseJson(text, out, &error)) {
            problems_.push_back(label + ": bad JSON: " + error);
            return false;
        }
        return true;
    }

    // Treats the whole config as one record whose Fields take the file's top-level keys. If the
    // file cannot be read, those fields keep their defaults.
    void Balance(GameConfig& cfg) {
        Json j;
        if (!ReadFile("balance", j)) return;
        Reader r("config/balance.json", problems_, fixups_);
        r.ReadRecord(j, cfg, "");
    }

    // A catalogue of values (levels, achievements).
    template <class T>
    void Values(const std::string& file, const std::string& key, std::vector<T>& out) {
        // Each record is moved into the vector after reading, so a fixup on one of its direct
        // members would point at the old object. Types loaded this way must therefore have no
        // reference members of their own.
        Catalogue<T>(file, key, [&](T&& rec) { out.push_back(std::move(rec)); }, [&] { out.clear(); });
    }

    // A catalogue of shared definitions (stable addresses for references).
    template <class T>
    void Shared(const std::string& file, const std::string& key, std::vector<std::shared_ptr<T>>& out) {
        Catalogue<T>(file, key, nullptr, [&] { out.clear(); }, &out);
    }

    void Resolve(const GameConfig& cfg) {
        // Each fixup looks its id up in the full catalogues, writes the pointer and reports an id
        // it cannot find.
        for (auto& f : fixups_) f(cfg);
        fixups_.clear();
    }

private:
    // Reads a catalogue file entry by entry; entries that are not objects
    // are left out, and keys must be present and unique (messages name the
    // entry's place in the file). Values are handed to `keep`; shared
    // definitions are read in place on the heap so references into them
    // stay valid.
    template <class T, class Keep>
    void Catalogue(const std::string& file, const std::string& key, Keep keep, std::function<void()> clear,
                   std::vector<std::shared_ptr<T>>* shared = nullptr) {
        Json j;
        if (!ReadFile(file, j)) return;
        Reader r("config/" + file + ".json", problems_, fixups_);
        if (!j.is_array()) return r.Problem("", "expected a list of " + key + " records, found " + TypeName(j));
        // Runs only once the file has proved to be a list, so a missing or malformed file leaves
        // the old contents.
        clear();
        // Keys met so far with their index in the file, which still counts entries that were left
        // out.
        std::vector<std::pair<std::string, size_t>> seen;
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string path = key + "[" + std::to_string(i) + "]";
            if (!j[i].is_object()) {
                r.Problem(path, "expected an object, found " + TypeName(j[i]) + "; entry left out");
                continue;
            }
            std::shared_ptr<T> rec = std::make_shared<T>();
            r.ReadRecord(j[i], *rec, path);
            std::string id;
            const char* field = "id";
            if (KeyOf(*rec, id, field)) {
                if (id.empty()) {
                    // Only reported: an entry with a missing or duplicate key is still added to
                    // the catalogue.
                    r.Problem(path + "." + field, "missing " + std::string(field));
                } else {
                    // Stops at the first match, so with one id at 0, 2 and 5 both later entries
                    // name 0.
                    for (const auto& [other, at] : seen) {
                        if (other == id) {
                            r.Problem(path + "." + field, "duplicate " + std::string(field) + " " + Quote(id) +
                                                              " (first at " + key + "[" + std::to_string(at) + "])");
                            break;
                        }
                    }
                    seen.emplace_back(id, i);
                }
            }
            // Moving the shared_ptr leaves the record at its heap address, so queued fixups stay
            // valid. For shared catalogues Keep is nullptr_t, and the call to keep is compiled
            // out.
            if (shared) shared->push_back(std::move(rec));
            else if constexpr (!std::is_same_v<Keep, std::nullptr_t>) keep(std::move(*rec));
        }
    }

    std::string dir_;
    std::vector<std::string>& problems_;
    std::vector<std::function<void(const GameConfig&)>> fixups_;
};

}  // namespace

// Hands back a config even when files are missing or wrong, so callers must look at the problems
// to judge it. Problems are appended to the caller's list, whose earlier entries stay; with no
// list given they are logged as warnings.
GameConfig ConfigLoader::Load(const std::string& contentDir, std::vector<std::string>* problemsOut) {
    std::vector<std::string> local;
    std::vector<std::string>& problems = problemsOut ? *problemsOut : local;
    const size_t before = problems.size();

    GameConfig cfg;
    // An empty folder name means the engine's own content folder.
    Loading l(contentDir.empty() ? engine::Files::ContentDir() : contentDir, problems);
    l.Balance(cfg);
    l.Values("levels", "levels", cfg.levels);
    l.Shared("buildings", "buildings", cfg.buildings);
    l.Shared("floating_items", "floatingItems", cfg.floatingItems);
    l.Shared("items", "items", cfg.items);
    l.Shared("fish", "fish", cfg.fish);
    l.Shared("baits", "baits", cfg.baits);
    l.Shared("rods", "rods", cfg.rods);
    l.Shared("relics", "relics", cfg.relics);
    l.Shared("techs", "techs", cfg.techs);
    l.Shared("upgrades", "upgrades", cfg.upgrades);
    l.Shared("regions", "regions", cfg.regions);
    l.Values("achievements", "achievements", cfg.achievements.list);
    // Placed after the last catalogue because, for example, a building's requiredTech is found
    // only once techs is loaded. It also has to run while cfg is in place, before any return could
    // move it.
    l.Resolve(cfg);

    // The reward item is kept as an id; it must still name an item.
    for (size_t i = 0; i < cfg.achievements.list.size(); ++i) {
        const std::string& id = cfg.achievements.list[i].reward.itemId;
        if (!id.empty() && !cfg.GetAnyItem(id))
            problems.push_back("config/achievements.json: achievements[" + std::to_string(i) +
                               "].reward.itemId: unknown item " + Quote(id));
    }

    if (!problemsOut) {
        for (size_t i = before; i < problems.size(); ++i) engine::Log::Warning("Content: " + problems[i]);
    }
    // Pointers to shared definitions survive a move of the config, because those definitions live
    // on the heap and only their owners move.
    return cfg;
}

}  // namespace game
