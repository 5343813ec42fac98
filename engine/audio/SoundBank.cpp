#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {

SoundBank& SoundBank::I() {
    static SoundBank bank;
    return bank;
}

int SoundBank::LoadDefault() { return Load(Files::ContentPath("sounds.json")); }

int SoundBank::Load(const std::string& path) {
    std::string text, error;
    if (!Files::ReadAll(path, text, &error)) {
        errors_ = {path + ": cannot read sound recipes: " + error};
        Log::Error(errors_.back());
        return 0;
    }
    return LoadText(text, path);
}

int SoundBank::LoadText(const std::string& text, const std::string& fileLabel) {
    errors_.clear();
    Json doc;
    std::string error;
    if (!ParseJson(text, doc, &error) || !doc.is_object()) {
        errors_.push_back(fileLabel + ": sound recipes are not a JSON object" + (error.empty() ? "" : ": " + error));
        Log::Error(errors_.back());
        return 0;
    }
    const Json* instruments = nullptr;
    if (auto it = doc.find("instruments"); it != doc.end()) {
        if (it->is_object()) instruments = &*it;
        else errors_.push_back(fileLabel + ": \"instruments\" is not an object; recipes that use one will fail");
    }
    auto sounds = doc.find("sounds");
    if (sounds == doc.end() || !sounds->is_object()) {
        errors_.push_back(fileLabel + ": \"sounds\" is missing or not an object");
        Log::Error(errors_.back());
        return 0;
    }

    struct Job {
        std::string key;
        const Json* recipe;
        double cost;
        AudioClipPtr clip;
        std::string error;
    };
    std::vector<Job> jobs;
    for (auto it = sounds->begin(); it != sounds->end(); ++it) {
        if (!it.key().empty() && it.key()[0] == '_') continue;  // "_comment" and the like
        jobs.push_back({it.key(), &it.value(), SoundSynth::Cost(it.value()), nullptr, ""});
    }
    // Biggest first, so long music renders start at once and short effects
    // fill the gaps.
    std::vector<size_t> order(jobs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return jobs[a].cost > jobs[b].cost; });

    auto t0 = std::chrono::steady_clock::now();
    SoundSynth synth(instruments);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < order.size();) {
            Job& j = jobs[order[i]];
            j.clip = synth.Render(j.key, *j.recipe, &j.error);
        }
    };
    unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    size_t threads = std::min<size_t>({size_t(hw), size_t(8), jobs.size()});
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    lastLoadSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    int made = 0;
    for (Job& j : jobs) {
        if (j.clip) {
            clips_[j.key] = std::move(j.clip);
            ++made;
        } else {
            errors_.push_back(fileLabel + ": sound \"" + j.key + "\": " + j.error);
            Log::Error(errors_.back());
        }
    }
    return made;
}

AudioClipPtr SoundBank::Get(const std::string& role) const {
    auto it = clips_.find(role);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> SoundBank::Roles() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& [k, v] : clips_) out.push_back(k);
    return out;
}

void SoundBank::Add(const std::string& role, AudioClipPtr clip) {
    if (clip) clips_[role] = std::move(clip);
}

}  // namespace engine
