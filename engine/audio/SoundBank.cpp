#include "engine/audio/SoundBank.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/audio/SoundCache.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Parses a recipe file; false with the reason in errors.
bool ParseRecipes(const std::string& text, const std::string& fileLabel, Json& doc, std::vector<std::string>& errors) {
    std::string error;
    if (!ParseJson(text, doc, &error) || !doc.is_object()) {
        errors.push_back(fileLabel + ": sound recipes are not a JSON object" + (error.empty() ? "" : ": " + error));
        return false;
    }
    auto sounds = doc.find("sounds");
    if (sounds == doc.end() || !sounds->is_object()) {
        errors.push_back(fileLabel + ": \"sounds\" is missing or not an object");
        return false;
    }
    return true;
}

const Json* Instruments(const Json& doc, const std::string& fileLabel, std::vector<std::string>& errors) {
    auto it = doc.find("instruments");
    if (it == doc.end()) return nullptr;
    if (it->is_object()) return &*it;
    errors.push_back(fileLabel + ": \"instruments\" is not an object; recipes that use one will fail");
    return nullptr;
}

// Roles of a recipe file, in file order ("_comment" and the like skipped).
std::vector<std::pair<std::string, const Json*>> Recipes(const Json& doc) {
    std::vector<std::pair<std::string, const Json*>> out;
    const Json& sounds = doc["sounds"];
    for (auto it = sounds.begin(); it != sounds.end(); ++it)
        if (it.key().empty() || it.key()[0] != '_') out.emplace_back(it.key(), &it.value());
    return out;
}

}  // namespace

// --- The background worker ---------------------------------------------------

// Owns the parsed recipes, the deferred clips it still has to fill and the
// thread that fills them. Clips reach it through weak references, so a clip
// that outlives it simply stays as it was left (filled, or filled empty).
class SoundBank::Worker : public std::enable_shared_from_this<Worker> {
public:
    static constexpr size_t kNone = size_t(-1);

    Worker(Json doc, std::string fileLabel) : doc_(std::move(doc)), label_(std::move(fileLabel)), t0_(Clock::now()) {
        instruments_ = Instruments(doc_, label_, errors_);
    }
    ~Worker() { Abandon(); }

    const Json& Doc() const { return doc_; }
    void SetCache(std::unique_ptr<SoundCache> cache) { cache_ = std::move(cache); }

    // A deferred clip for one recipe (before Start).
    AudioClipPtr AddJob(const std::string& role, const Json* recipe) {
        auto job = std::make_unique<Job>();
        job->role = role;
        job->recipe = recipe;
        job->cost = SoundSynth::Cost(*recipe);
        size_t index = jobs_.size();
        std::weak_ptr<Worker> self = weak_from_this();
        job->clip = AudioClip::Deferred(
            role, AudioClip::kDefaultSampleRate,
            [self, index] {
                if (auto w = self.lock()) w->Demand(index);
            },
            [self, index] {
                if (auto w = self.lock()) w->Urgent(index);
            });
        AudioClipPtr clip = job->clip;
        jobs_.push_back(std::move(job));
        return clip;
    }

    size_t Jobs() const { return jobs_.size(); }

    // Orders the jobs (see SoundBank::Background) and starts the thread.
    void Start(const std::vector<std::string>& first, const std::vector<std::string>& next) {
        remaining_ = jobs_.size();
        auto queued = [&](size_t i) { return std::find(order_.begin(), order_.end(), i) != order_.end(); };
        auto named = [&](const std::vector<std::string>& roles) {
            for (const std::string& role : roles)
                for (size_t i = 0; i < jobs_.size(); ++i)
                    if (jobs_[i]->role == role && !queued(i)) order_.push_back(i);
        };
        auto cheapest = [&](bool shortOnly) {
            std::vector<size_t> add;
            for (size_t i = 0; i < jobs_.size(); ++i)
                if (!queued(i) && (!shortOnly || jobs_[i]->cost < kShortCost)) add.push_back(i);
            std::stable_sort(add.begin(), add.end(), [&](size_t a, size_t b) { return jobs_[a]->cost < jobs_[b]->cost; });
            order_.insert(order_.end(), add.begin(), add.end());
        };
        named(first);
        cheapest(true);
        named(next);
        cheapest(false);
        if (!jobs_.empty()) thread_ = std::thread([this] { Run(); });
    }

    // The order the thread makes the clips in (roles).
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (size_t i : order_) out.push_back(jobs_[i]->role);
        return out;
    }

    // Until the last clip is made and the cache written.
    bool Loading() const { return !jobs_.empty() && !finished_.load(); }

    // Ends the thread after the clip it is making; unclaimed clips can still
    // be made on demand.
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        // The clip being made is given up at its next note, so quitting
        // soon after start-up does not wait for a long piece of music.
        cancel_.store(true);
        if (thread_.joinable()) thread_.join();
        cancel_.store(false);
    }

    // Stop, and every clip not made yet is left without samples.
    void Abandon() {
        Stop();
        for (auto& job : jobs_) {
            int expected = kQueued;
            if (job->state.compare_exchange_strong(expected, kDone)) job->clip->FillEmpty();
        }
    }

    // Makes the clip now on the calling thread unless someone already is.
    void Demand(size_t i) {
        if (Claim(i)) Make(i);
    }

    // Moves the clip to the front of the queue.
    void Urgent(size_t i) {
        std::lock_guard<std::mutex> lock(mutex_);
        urgent_.push_back(i);
    }

    // Errors (and cache notes) not reported yet; all errors so far.
    void TakeNew(std::vector<std::string>& errors, std::vector<std::string>& notes) {
        std::lock_guard<std::mutex> lock(mutex_);
        errors.assign(errors_.begin() + std::ptrdiff_t(reportedErrors_), errors_.end());
        reportedErrors_ = errors_.size();
        notes.swap(notes_);
    }
    std::vector<std::string> Errors() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return errors_;
    }
    double Seconds() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return seconds_;
    }

private:
    enum : int { kQueued = 0, kMaking = 1, kDone = 2 };
    struct Job {
        std::string role;
        const Json* recipe = nullptr;
        double cost = 0;
        std::shared_ptr<AudioClip> clip;
        std::atomic<int> state{kQueued};
    };

    bool Claim(size_t i) {
        if (i >= jobs_.size()) return false;
        int expected = kQueued;
        return jobs_[i]->state.compare_exchange_strong(expected, kMaking);
    }

    size_t Next() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) return kNone;
        while (!urgent_.empty()) {
            size_t i = urgent_.front();
            urgent_.pop_front();
            if (jobs_[i]->state.load() == kQueued) return i;
        }
        while (next_ < order_.size()) {
            size_t i = order_[next_++];
            if (jobs_[i]->state.load() == kQueued) return i;
        }
        return kNone;
    }

    void Run() {
        // Below the main thread, so the first frames are not slowed by
        // sounds nobody is hearing yet.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
        for (size_t i; (i = Next()) != kNone;)
            if (Claim(i)) Make(i);
    }

    void Make(size_t i) {
        Job& job = *jobs_[i];
        std::string error;
        SoundSynth synth(instruments_);
        AudioClipPtr made = synth.Render(job.role, *job.recipe, &error, &cancel_);
        if (!made && cancel_.load()) {
            job.state.store(kQueued);  // given up, not broken: made on demand or filled empty later
            return;
        }
        if (!made) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                errors_.push_back(label_ + ": sound \"" + job.role + "\": " + error);
            }
            job.clip->FillEmpty();
        } else {
            const int16_t* data = nullptr;
            std::shared_ptr<const void> keeper;
            // Stored in the cache, the samples are read back from the file
            // and this copy goes; otherwise the clip keeps it.
            if (cache_ && cache_->Store(job.role, made->Channels(), made->Data(), made->Frames(), &data, &keeper))
                job.clip->Fill(made->Channels(), data, made->Frames(), std::move(keeper));
            else
                job.clip->Fill(made->Channels(), made->Data(), made->Frames(), made);
        }
        job.state.store(kDone);
        if (remaining_.fetch_sub(1) == 1) Finished();
    }

    void Finished() {
        // The render buffers were freed into this thread's malloc arena;
        // hand them back to the system rather than keep them resident.
        malloc_trim(0);
        std::string note, error;
        if (cache_) {
            if (cache_->Finish(&error)) note = "Sound: cache written";
            else note = "Sound: cache not written: " + error;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        seconds_ = SecondsSince(t0_);
        notes_.push_back("Sound: " + std::to_string(jobs_.size()) + " clips made in " +
                         std::to_string(int(seconds_ * 1000)) + " ms");
        if (!note.empty()) notes_.push_back(note);
        finished_.store(true);
        finishedCv_.notify_all();
    }

public:
    // Blocks until Finished has run (every clip is made by then or soon).
    void WaitFinished() {
        std::unique_lock<std::mutex> lock(mutex_);
        finishedCv_.wait(lock, [this] { return jobs_.empty() || finished_.load(); });
    }

private:

    Json doc_;
    std::string label_;
    const Json* instruments_ = nullptr;
    Clock::time_point t0_;
    std::unique_ptr<SoundCache> cache_;
    std::vector<std::unique_ptr<Job>> jobs_;
    std::vector<size_t> order_;
    std::atomic<size_t> remaining_{0};
    std::atomic<bool> finished_{false};
    std::atomic<bool> cancel_{false};
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable finishedCv_;
    std::deque<size_t> urgent_;
    size_t next_ = 0;
    bool stop_ = false;
    std::vector<std::string> errors_;
    size_t reportedErrors_ = 0;
    std::vector<std::string> notes_;
    double seconds_ = 0;
};

// --- The bank ------------------------------------------------------------------

SoundBank& SoundBank::I() {
    static SoundBank bank;
    return bank;
}

SoundBank::SoundBank() = default;

SoundBank::~SoundBank() { StopBackground(); }

void SoundBank::StopBackground() {
    if (!background_) return;
    background_->Abandon();
    Poll();
    background_.reset();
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
    StopBackground();
    errors_.clear();
    fromCache_ = 0;
    Json doc;
    if (!ParseRecipes(text, fileLabel, doc, errors_)) {
        Log::Error(errors_.back());
        return 0;
    }
    const Json* instruments = Instruments(doc, fileLabel, errors_);

    struct Job {
        std::string key;
        const Json* recipe;
        double cost;
        AudioClipPtr clip;
        std::string error;
    };
    std::vector<Job> jobs;
    for (const auto& [key, recipe] : Recipes(doc)) jobs.push_back({key, recipe, SoundSynth::Cost(*recipe), nullptr, ""});
    // Biggest first, so long music renders start at once and short effects
    // fill the gaps.
    std::vector<size_t> order(jobs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return jobs[a].cost > jobs[b].cost; });

    auto t0 = Clock::now();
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
    lastLoadSeconds_ = SecondsSince(t0);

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

int SoundBank::LoadInBackground(const std::string& path, const Background& options) {
    std::string text, error;
    if (!Files::ReadAll(path, text, &error)) {
        errors_ = {path + ": cannot read sound recipes: " + error};
        Log::Error(errors_.back());
        return 0;
    }
    return LoadInBackgroundText(text, path, options);
}

int SoundBank::LoadInBackgroundText(const std::string& text, const std::string& fileLabel, const Background& options) {
    StopBackground();
    errors_.clear();
    fromCache_ = 0;
    lastLoadSeconds_ = 0;
    Json doc;
    if (!ParseRecipes(text, fileLabel, doc, errors_)) {
        Log::Error(errors_.back());
        return 0;
    }
    auto worker = std::make_shared<Worker>(std::move(doc), fileLabel);
    const int rate = AudioClip::kDefaultSampleRate;
    const uint64_t key = SoundCache::Key(text, rate);
    std::map<std::string, AudioClipPtr> cached;
    std::string why;
    if (!options.cachePath.empty()) cached = SoundCache::Read(options.cachePath, key, rate, &why);

    auto recipes = Recipes(worker->Doc());
    for (const auto& [role, recipe] : recipes) {
        auto it = cached.find(role);
        if (it != cached.end()) {
            clips_[role] = it->second;
            ++fromCache_;
        } else {
            clips_[role] = worker->AddJob(role, recipe);
        }
    }
    // A cache is only written from a full render, so it always holds every
    // recipe that renders.
    if (!options.cachePath.empty() && fromCache_ == 0 && worker->Jobs() > 0)
        worker->SetCache(std::make_unique<SoundCache>(options.cachePath, key));
    if (fromCache_ > 0)
        Log::Info("Sound: " + std::to_string(fromCache_) + " clips from the cache");
    else if (!options.cachePath.empty())
        Log::Info("Sound: making " + std::to_string(worker->Jobs()) + " clips in the background (cache: " + why + ")");
    worker->Start(options.first, options.next);
    background_ = std::move(worker);
    Poll();
    return int(recipes.size());
}

bool SoundBank::Loading() const { return background_ && background_->Loading(); }

std::vector<std::string> SoundBank::MakingOrder() const {
    return background_ ? background_->Order() : std::vector<std::string>{};
}

void SoundBank::WaitUntilLoaded() {
    if (!background_) return;
    // Waiting for each clip also makes, here, any the thread has not reached.
    for (const auto& [role, clip] : clips_) clip->Wait();
    background_->WaitFinished();
    Poll();
}

void SoundBank::Poll() {
    if (!background_) return;
    std::vector<std::string> errors, notes;
    background_->TakeNew(errors, notes);
    for (const std::string& e : errors) Log::Error(e);
    for (const std::string& n : notes) Log::Info(n);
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

void SoundBank::Clear() {
    StopBackground();
    clips_.clear();
}

std::vector<std::string> SoundBank::Errors() const {
    std::vector<std::string> out = errors_;
    if (background_) {
        std::vector<std::string> more = background_->Errors();
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

double SoundBank::LastLoadSeconds() const { return background_ ? background_->Seconds() : lastLoadSeconds_; }

}  // namespace engine
