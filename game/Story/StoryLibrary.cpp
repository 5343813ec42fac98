/*
 * Turns the text of the story file into speakers and chapters and finds them again by linear
 * search. Load reads the file and passes the text to Parse, which walks the JSON with a Reader;
 * its typed methods copy a key into a field that already holds its default. A value that does not
 * fit is added to one shared problem list under its key path, and reading goes on. Speakers are
 * read before chapters, because the speaker of a shot is looked up among those already stored.
 */
#include "Story/StoryLibrary.h"

#include <cmath>
#include <functional>
#include <set>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace game {

namespace {

using engine::Json;

// Walks one file, collecting problems under their key paths.
class Reader {
public:
    // The problem list is held by reference, so it must outlive the Reader; messages land directly
    // in the caller's list.
    Reader(std::string file, std::vector<std::string>& problems) : file_(std::move(file)), problems_(problems) {}

    void Problem(const std::string& path, const std::string& message) {
        problems_.push_back(file_ + ": " + path + ": " + message);
    }

    // Reports keys an object does not know (comments excepted).
    void Unknown(const Json& obj, const std::string& path, std::initializer_list<const char*> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            const std::string& k = it.key();
            if (!k.empty() && k[0] == '_') continue;
            bool ok = false;
            for (const char* n : known) ok = ok || k == n;
            if (!ok) Problem(Join(path, k), "unknown key");
        }
    }

    static std::string Join(const std::string& path, const std::string& key) {
        // The root has an empty path, which must not leave a leading dot: "" with "speakers" gives
        // "speakers", while "speakers[0]" with "id" gives "speakers[0].id".
        return path.empty() ? key : path + "." + key;
    }

    void String(const Json& obj, const std::string& path, const char* key, std::string& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        // An explicit null counts as not given and keeps the default without a message. Bool,
        // Float and Int report null instead.
        if (it->is_string()) out = it->get<std::string>();
        else if (!it->is_null()) Problem(Join(path, key), "expected a string");
    }

    void Bool(const Json& obj, const std::string& path, const char* key, bool& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (it->is_boolean()) out = it->get<bool>();
        else Problem(Join(path, key), "expected true or false");
    }

    // A finite number; `valid` (if given) must hold too, else the default stays.
    void Float(const Json& obj, const std::string& path, const char* key, float& out,
               const std::function<bool(double)>& valid = {}, const char* rule = nullptr) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_number()) {
            Problem(Join(path, key), "expected a number");
            return;
        }
        const double d = it->get<double>();
        // The finite test runs before `valid`, so a rule never sees NaN or infinity. The 1e30
        // limit keeps the cast below within the range of float, which ends near 3.4e38.
        if (!std::isfinite(d) || std::fabs(d) > 1e30 || (valid && !valid(d))) {
            // With a rule text, a fov of 200 reads "out of range (1 to 179 degrees)"; without one
            // the brackets are left off.
            Problem(Join(path, key), std::string("out of range") + (rule ? std::string(" (") + rule + ")" : ""));
            return;
        }
        out = static_cast<float>(d);
    }

    void Int(const Json& obj, const std::string& path, const char* key, int& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        // A number written as 2.0 is stored as floating point and is refused here, and 3000000000
        // is refused because it does not fit an int.
        if (!it->is_number_integer() || !std::in_range<int>(it->get<int64_t>())) {
            Problem(Join(path, key), "expected a whole number");
            return;
        }
        out = static_cast<int>(it->get<int64_t>());
    }

    // {x, y, z}; a missing component reads as 0.
    void Vec3(const Json& obj, const std::string& path, const char* key, glm::vec3& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_object()) {
            Problem(Join(path, key), "expected {x, y, z}");
            return;
        }
        // Components go into a fresh zero vector, not into `out`, so {"y": 2} gives (0, 2, 0)
        // whatever default the field had. A component that is reported as bad stays 0, and the
        // rest still count.
        glm::vec3 v(0.0f);
        const std::string p = Join(path, key);
        Float(*it, p, "x", v.x);
        Float(*it, p, "y", v.y);
        Float(*it, p, "z", v.z);
        Unknown(*it, p, {"x", "y", "z"});
        out = v;
    }

    // {r, g, b, a} in [0, 1]; a missing alpha reads as 1.
    void Color(const Json& obj, const std::string& path, const char* key, glm::vec4& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_object()) {
            Problem(Join(path, key), "expected {r, g, b, a}");
            return;
        }
        // As with Vec3, the field's default is replaced as a whole: {"r": 1} gives opaque red. A
        // component out of range keeps its value from this line, so a bad alpha reads as 1.
        glm::vec4 c(0.0f, 0.0f, 0.0f, 1.0f);
        const std::string p = Join(path, key);
        auto unit = [](double d) { return d >= 0.0 && d <= 1.0; };
        Float(*it, p, "r", c.r, unit, "0 to 1");
        Float(*it, p, "g", c.g, unit, "0 to 1");
        Float(*it, p, "b", c.b, unit, "0 to 1");
        Float(*it, p, "a", c.a, unit, "0 to 1");
        Unknown(*it, p, {"r", "g", "b", "a"});
        out = c;
    }

    // A mood by name ("Dawn") or by number (2).
    void Mood(const Json& obj, const std::string& path, CutsceneMood& out) {
        auto it = obj.find("mood");
        if (it == obj.end()) return;
        // The index of a name is cast to CutsceneMood, so the order here must follow the numbering
        // of that enum. A new mood also needs the loop bound and the upper limit of the numeric
        // form below raised.
        static const char* const kNames[] = {"Day", "Storm", "Dawn", "Night", "Underwater"};
        if (it->is_string()) {
            // The comparison is exact, so "dawn" is reported as unknown.
            const std::string s = it->get<std::string>();
            for (int i = 0; i < 5; ++i)
                if (s == kNames[i]) {
                    out = static_cast<CutsceneMood>(i);
                    return;
                }
            Problem(Join(path, "mood"), "unknown mood \"" + s + "\"");
        } else if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 4) {
            out = static_cast<CutsceneMood>(it->get<int64_t>());
        } else {
            // Reached by a number outside 0 to 4 and by other types such as true or null; the mood
            // keeps its default.
            Problem(Join(path, "mood"), "expected a mood name");
        }
    }

    CutsceneShot Shot(const Json& j, const std::string& path) {
        CutsceneShot s;
        String(j, path, "stage", s.stage);
        Vec3(j, path, "camFrom", s.camFrom);
        Vec3(j, path, "camTo", s.camTo);
        Vec3(j, path, "lookFrom", s.lookFrom);
        Vec3(j, path, "lookTo", s.lookTo);
        // Both ends are excluded: a value of exactly 1 or 179 is reported and the default stays.
        Float(j, path, "fov", s.fov, [](double d) { return d > 1.0 && d < 179.0; }, "1 to 179 degrees");
        // Zero is refused because StoryManager divides the elapsed time by the duration; 600 is
        // the longest value accepted.
        Float(j, path, "duration", s.duration, [](double d) { return d > 0.0 && d <= 600.0; }, "above 0 s");
        String(j, path, "speaker", s.speaker);
        String(j, path, "text", s.text);
        Mood(j, path, s.mood);
        Bool(j, path, "fadeIn", s.fadeIn);
        Bool(j, path, "fadeOut", s.fadeOut);
        Float(j, path, "shake", s.shake, [](double d) { return d >= 0.0 && d <= 10.0; }, "0 to 10");
        String(j, path, "sfx", s.sfx);
        // A key read above must also stand in this list, or a correct file would be reported for
        // using it.
        Unknown(j, path,
                {"stage", "camFrom", "camTo", "lookFrom", "lookTo", "fov", "duration", "speaker", "text", "mood",
                 "fadeIn", "fadeOut", "shake", "sfx"});
        return s;
    }

    CutsceneDefinition Cutscene(const Json& j, const std::string& path) {
        CutsceneDefinition c;
        String(j, path, "id", c.id);
        String(j, path, "title", c.title);
        String(j, path, "music", c.music);
        auto it = j.find("shots");
        if (it != j.end()) {
            const std::string p = Join(path, "shots");
            if (!it->is_array()) {
                Problem(p, "expected a list");
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    // The index counts entries as they stand in the file, including ones left out,
                    // so the message points at the right place.
                    const std::string ip = p + "[" + std::to_string(i) + "]";
                    if (!(*it)[i].is_object()) Problem(ip, "expected an object");
                    else c.shots.push_back(Shot((*it)[i], ip));
                }
            }
        }
        Unknown(j, path, {"id", "title", "music", "shots"});
        return c;
    }

    // Reads an object list under `key`, one entry at a time.
    template <class F>
    void List(const Json& root, const char* key, F&& each) {
        // A missing list is no problem and leaves the library's list empty. Otherwise `each` gets
        // the object entries in file order, with a path such as "chapters[2]"; returning early
        // from it drops only that entry.
        auto it = root.find(key);
        if (it == root.end()) return;
        if (!it->is_array()) {
            Problem(key, "expected a list");
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const std::string p = std::string(key) + "[" + std::to_string(i) + "]";
            if (!(*it)[i].is_object()) Problem(p, "expected an object");
            else each((*it)[i], p);
        }
    }

private:
    std::string file_;
    std::vector<std::string>& problems_;
};

}  // namespace

const Speaker* StoryLibrary::GetSpeaker(const std::string& id) const {
    // The result points into the vector, so it holds only as long as `speakers` is neither changed
    // nor destroyed.
    for (const Speaker& s : speakers)
        if (s.id == id) return &s;
    return nullptr;
}

const StoryChapter* StoryLibrary::FindChapter(const std::string& id) const {
    for (const StoryChapter& c : chapters)
        if (c.id == id) return &c;
    return nullptr;
}

const StoryChapter* StoryLibrary::Prologue() const {
    // A chapter whose triggerLevel is missing or bad keeps the default 1 and so counts here, which
    // makes the order of the chapters matter.
    for (const StoryChapter& c : chapters)
        if (c.triggerLevel == 1) return &c;
    return nullptr;
}

StoryLibrary StoryLibrary::Parse(const std::string& text, const std::string& file, std::vector<std::string>& problems) {
    StoryLibrary lib;
    Reader r(file, problems);
    Json root;
    std::string err;
    // Text that does not parse yields this one problem and an empty library.
    if (!engine::ParseJson(text, root, &err)) {
        problems.push_back(file + ": bad JSON: " + err);
        return lib;
    }
    if (!root.is_object()) {
        problems.push_back(file + ": expected an object with \"speakers\" and \"chapters\"");
        return lib;
    }
    r.Unknown(root, "", {"speakers", "chapters"});

    std::set<std::string> speakerIds;
    r.List(root, "speakers", [&](const Json& j, const std::string& p) {
        Speaker s;
        r.String(j, p, "id", s.id);
        r.String(j, p, "displayName", s.displayName);
        r.String(j, p, "portrait", s.portrait);
        r.Color(j, p, "nameColor", s.nameColor);
        r.Unknown(j, p, {"id", "displayName", "portrait", "nameColor"});
        // Tested only after the other fields are read, so their problems are reported even for a
        // speaker that is then dropped.
        if (s.id.empty()) {
            r.Problem(p + ".id", "missing; speaker left out");
            return;
        }
        // A duplicate is reported but still stored. GetSpeaker returns the first match, so the
        // later one is not reachable by id.
        if (!speakerIds.insert(s.id).second) r.Problem(p + ".id", "duplicate id \"" + s.id + "\"");
        lib.speakers.push_back(std::move(s));
    });

    std::set<std::string> chapterIds;
    r.List(root, "chapters", [&](const Json& j, const std::string& p) {
        StoryChapter c;
        r.String(j, p, "id", c.id);
        r.Int(j, p, "triggerLevel", c.triggerLevel);
        auto it = j.find("cutscene");
        // A null cutscene is treated like an absent one: the chapter is kept, with nothing to
        // play.
        if (it != j.end() && !it->is_null()) {
            if (it->is_object()) c.cutscene = r.Cutscene(*it, p + ".cutscene");
            else r.Problem(p + ".cutscene", "expected an object");
        }
        r.Unknown(j, p, {"id", "triggerLevel", "cutscene"});
        // Speakers named by shots must exist; an unknown one plays as narration.
        if (c.cutscene)
            for (size_t si = 0; si < c.cutscene->shots.size(); ++si) {
                // The speakers list is complete by now, so the order of the two keys in the file
                // does not matter.
                const std::string& sp = c.cutscene->shots[si].speaker;
                if (!sp.empty() && !lib.GetSpeaker(sp))
                    r.Problem(p + ".cutscene.shots[" + std::to_string(si) + "].speaker",
                              "unknown speaker \"" + sp + "\" (shown as narration)");
            }
        // Comes after the cutscene checks, so a chapter without an id still has its shots'
        // problems listed.
        if (c.id.empty()) {
            r.Problem(p + ".id", "missing; chapter left out");
            return;
        }
        // Both chapters stay in the list, but FindChapter, and with it PlayById, reaches only the
        // first.
        if (!chapterIds.insert(c.id).second) r.Problem(p + ".id", "duplicate id \"" + c.id + "\"");
        lib.chapters.push_back(std::move(c));
    });

    return lib;
}

StoryLibrary StoryLibrary::Load(const std::string& contentDir, std::vector<std::string>* problems) {
    std::vector<std::string> local;
    // One list serves both cases: the caller's, which keeps what it already held, or a local one
    // that is logged at the end.
    std::vector<std::string>& out = problems ? *problems : local;
    const std::string dir = contentDir.empty() ? engine::Files::ContentDir() : contentDir;
    const std::string path = dir + "/" + kFileName;
    std::string text, err;
    StoryLibrary lib;
    if (!engine::Files::ReadAll(path, text, &err)) out.push_back(std::string(kFileName) + ": cannot read: " + err);
    else lib = Parse(text, kFileName, out);
    // Logged only when nobody asked for the list; a caller that passes one has to show it itself.
    if (!problems)
        for (const std::string& p : local) engine::Log::Warning("Content: " + p);
    return lib;
}

}  // namespace game
