#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <tuple>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/audio/Biquad.h"
#include "engine/audio/SynthReverb.h"
#include "engine/core/Random.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;

// A broken recipe: thrown inside the renderer only, caught by Render.
// Thrown when the caller cancels a render (not a std::exception, so no
// recipe error handler takes it for a broken recipe).
struct Cancelled {};

struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Square, Saw, Triangle, Pulse, White, Pink, Brown };

struct Env {
    float a = 0.005f, d = 0.1f, s = 1.0f, r = 0.05f;
};

struct Tone {
    Wave wave = Wave::Sine;
    float freq = 440.0f;
    float freqEnd = 0.0f;  // <= 0: no sweep
    float sweepTime = 0.0f;  // <= 0: over the whole sound
    bool sweepExp = true;
    float duty = 0.5f;
    int unison = 1;
    float detune = 0.0f;
    std::vector<std::pair<float, float>> partials;
    bool fm = false;
    float fmRatio = 1, fmIndex = 0, fmIndexEnd = -1, fmTime = 0;
    Env env;
    bool filter = false;
    FilterType filterType = FilterType::LowPass;
    float filterFreq = 1000, filterEnd = 0, filterQ = 0.707f;
    float vibRate = 0, vibDepth = 0, vibDelay = 0;
    float tremRate = 0, tremDepth = 0;
    float drive = 0;
    float gain = 1;
    float pan = 0;
    bool wide = false;
};

// Typed field access that names the field on failure.
float Num(const Json& j, const char* key, float def) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return def;
    if (!it->is_number()) throw RecipeError(std::string("\"") + key + "\" must be a number");
    double v = it->get<double>();
    if (!std::isfinite(v)) throw RecipeError(std::string("\"") + key + "\" must be finite");
    return float(v);
}

float NumRange(const Json& j, const char* key, float def, float lo, float hi) {
    float v = Num(j, key, def);
    if (v < lo || v > hi)
        throw RecipeError(std::string("\"") + key + "\" must be between " + std::to_string(lo) + " and " + std::to_string(hi));
    return v;
}

bool Flag(const Json& j, const char* key, bool def) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return def;
    if (!it->is_boolean()) throw RecipeError(std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
}

std::string Text(const Json& j, const char* key, const std::string& def) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return def;
    if (!it->is_string()) throw RecipeError(std::string("\"") + key + "\" must be a string");
    return it->get<std::string>();
}

const Json* Obj(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return nullptr;
    if (!it->is_object()) throw RecipeError(std::string("\"") + key + "\" must be an object");
    return &*it;
}

float NoteOrHz(const Json& v, const std::string& where) {
    if (v.is_number()) {
        float hz = v.get<float>();
        if (!(hz > 0 && hz < 24000)) throw RecipeError(where + ": frequency out of range");
        return hz;
    }
    if (v.is_string()) {
        float hz;
        if (!SoundSynth::NoteFrequency(v.get<std::string>(), hz)) throw RecipeError(where + ": bad note \"" + v.get<std::string>() + "\"");
        return hz;
    }
    throw RecipeError(where + ": expected a note name or a frequency");
}

Wave ParseWave(const std::string& w) {
    static const std::pair<const char*, Wave> names[] = {
        {"sine", Wave::Sine}, {"square", Wave::Square}, {"saw", Wave::Saw}, {"triangle", Wave::Triangle},
        {"pulse", Wave::Pulse}, {"white", Wave::White}, {"pink", Wave::Pink}, {"brown", Wave::Brown},
    };
    for (auto& [n, v] : names)
        if (w == n) return v;
    throw RecipeError("unknown wave \"" + w + "\"");
}

// Applies the fields present in j over t (so instruments can be overridden).
void ApplyTone(const Json& j, Tone& t) {
    if (!j.is_object()) throw RecipeError("a tone must be an object");
    if (j.contains("wave")) t.wave = ParseWave(Text(j, "wave", "sine"));
    if (j.contains("note")) t.freq = NoteOrHz(j["note"], "\"note\"");
    t.freq = NumRange(j, "freq", t.freq, 1.0f, 22000.0f);
    if (j.contains("freqEnd")) t.freqEnd = NoteOrHz(j["freqEnd"], "\"freqEnd\"");
    t.sweepTime = NumRange(j, "sweepTime", t.sweepTime, 0.0f, 120.0f);
    if (j.contains("sweep")) {
        std::string s = Text(j, "sweep", "exp");
        if (s != "exp" && s != "lin") throw RecipeError("\"sweep\" must be exp or lin");
        t.sweepExp = s == "exp";
    }
    t.duty = NumRange(j, "duty", t.duty, 0.01f, 0.99f);
    t.unison = int(NumRange(j, "unison", float(t.unison), 1.0f, 8.0f));
    t.detune = NumRange(j, "detune", t.detune, 0.0f, 100.0f);
    if (auto it = j.find("partials"); it != j.end()) {
        if (!it->is_array()) throw RecipeError("\"partials\" must be a list of [ratio, gain]");
        t.partials.clear();
        for (const Json& p : *it) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                throw RecipeError("\"partials\" must be a list of [ratio, gain]");
            t.partials.emplace_back(p[0].get<float>(), p[1].get<float>());
        }
    }
    if (const Json* fm = Obj(j, "fm")) {
        t.fm = true;
        t.fmRatio = NumRange(*fm, "ratio", t.fmRatio, 0.01f, 32.0f);
        t.fmIndex = NumRange(*fm, "index", t.fmIndex, 0.0f, 50.0f);
        t.fmIndexEnd = NumRange(*fm, "indexEnd", t.fmIndexEnd, -1.0f, 50.0f);
        t.fmTime = NumRange(*fm, "time", t.fmTime, 0.0f, 60.0f);
    }
    if (const Json* e = Obj(j, "env")) {
        t.env.a = NumRange(*e, "a", t.env.a, 0.0f, 60.0f);
        t.env.d = NumRange(*e, "d", t.env.d, 0.0f, 60.0f);
        t.env.s = NumRange(*e, "s", t.env.s, 0.0f, 1.0f);
        t.env.r = NumRange(*e, "r", t.env.r, 0.0f, 60.0f);
    }
    if (const Json* f = Obj(j, "filter")) {
        t.filter = true;
        std::string type = Text(*f, "type", "lowpass");
        if (type == "lowpass") t.filterType = FilterType::LowPass;
        else if (type == "highpass") t.filterType = FilterType::HighPass;
        else if (type == "bandpass") t.filterType = FilterType::BandPass;
        else throw RecipeError("unknown filter type \"" + type + "\"");
        t.filterFreq = NumRange(*f, "freq", t.filterFreq, 10.0f, 22000.0f);
        t.filterEnd = NumRange(*f, "freqEnd", t.filterEnd, 0.0f, 22000.0f);
        t.filterQ = NumRange(*f, "q", t.filterQ, 0.1f, 30.0f);
    }
    if (const Json* v = Obj(j, "vibrato")) {
        t.vibRate = NumRange(*v, "rate", t.vibRate, 0.0f, 60.0f);
        t.vibDepth = NumRange(*v, "depth", t.vibDepth, 0.0f, 24.0f);
        t.vibDelay = NumRange(*v, "delay", t.vibDelay, 0.0f, 60.0f);
    }
    if (const Json* v = Obj(j, "tremolo")) {
        t.tremRate = NumRange(*v, "rate", t.tremRate, 0.0f, 100.0f);
        t.tremDepth = NumRange(*v, "depth", t.tremDepth, 0.0f, 1.0f);
    }
    t.drive = NumRange(j, "drive", t.drive, 0.0f, 50.0f);
    t.gain = NumRange(j, "gain", t.gain, 0.0f, 16.0f);
    t.pan = NumRange(j, "pan", t.pan, -1.0f, 1.0f);
    t.wide = Flag(j, "wide", t.wide);
}

float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Sine of a phase in cycles [0, 1), from a table with linear interpolation
// (error far below audibility, and several times faster than std::sin).
float FastSin(float ph) {
    constexpr int kSize = 4096;
    // Never destroyed: a process that exits without the audio system's
    // shutdown may still have the sound bank's worker rendering.
    static const std::vector<float>& table = *new std::vector<float>([] {
        std::vector<float> t(kSize + 1);
        for (int i = 0; i <= kSize; ++i) t[size_t(i)] = float(std::sin(2.0 * 3.14159265358979323846 * i / kSize));
        return t;
    }());
    float x = ph * kSize;
    int i = int(x);
    if (i < 0) i = 0;
    if (i >= kSize) i = kSize - 1;
    float f = x - float(i);
    return table[size_t(i)] + (table[size_t(i) + 1] - table[size_t(i)]) * f;
}

float Osc(Wave w, float ph, float dt, float duty) {
    switch (w) {
        case Wave::Sine: return FastSin(ph);
        case Wave::Saw: return 2.0f * ph - 1.0f - PolyBlep(ph, dt);
        case Wave::Triangle: return ph < 0.5f ? 4.0f * ph - 1.0f : 3.0f - 4.0f * ph;
        case Wave::Square: duty = 0.5f; [[fallthrough]];
        case Wave::Pulse: {
            float s = ph < duty ? 1.0f : -1.0f;
            s += PolyBlep(ph, dt);
            float t2 = ph - duty + (ph < duty ? 1.0f : 0.0f);
            s -= PolyBlep(t2, dt);
            return s;
        }
        default: return 0.0f;
    }
}

float EnvAt(const Env& e, float t, float gate) {
    auto held = [&](float x) {
        if (x < e.a) return e.a > 0 ? x / e.a : 1.0f;
        float td = x - e.a;
        return e.d > 0 ? e.s + (1.0f - e.s) * std::exp(-td * 5.0f / e.d) : e.s;
    };
    if (t < gate) return held(t);
    float tr = t - gate;
    if (e.r <= 0 || tr >= e.r) return 0.0f;
    return held(gate) * std::exp(-tr * 4.0f / e.r) * (1.0f - tr / e.r);
}

float Wrap(float p) { return p - std::floor(p); }

// Frames in one sounding of a tone: gate seconds, then its release.
size_t SoundingFrames(const Tone& t, float gate, int rate) {
    return size_t(std::ceil((std::max(0.0f, gate) + t.env.r) * float(rate)));
}

// One sounding of a tone (gate seconds, then its release), rendered on
// demand in consecutive runs, so a long tone is never held whole: a clip
// is mixed a piece at a time and each sounding carries on where the last
// piece left it. The tone must outlive the voice.
class Voice {
public:
    Voice(const Tone& t, float freq, float gate, float gain, uint64_t seed, int rate)
        : t_(t), freq_(freq), gate_(gate), gain_(gain), total_(std::max(0.0f, gate) + t.env.r),
          n_(SoundingFrames(t, gate, rate)), rng_(seed), invRate_(1.0f / float(rate)), rate_(float(rate)) {
        if (n_ == 0) return;
        noise_ = t.wave == Wave::White || t.wave == Wave::Pink || t.wave == Wave::Brown;
        const int voices = std::max(1, t.unison);
        phase_.resize(size_t(voices));
        ratio_.resize(size_t(voices));
        for (int u = 0; u < voices; ++u) {
            float cents = voices > 1 ? t.detune * (2.0f * float(u) / float(voices - 1) - 1.0f) : 0.0f;
            ratio_[size_t(u)] = std::pow(2.0f, cents / 1200.0f);
            phase_[size_t(u)] = voices > 1 ? float(rng_.NextDouble()) : 0.0f;
        }
        partialPhase_.assign(t.partials.size(), 0.0f);
        sweepT_ = t.sweepTime > 0 ? t.sweepTime : total_;
        freqEnd_ = t.freqEnd > 0 ? t.freqEnd * (freq / std::max(1.0f, t.freq)) : 0.0f;
        driveNorm_ = t.drive > 0 ? 1.0f / std::tanh(t.drive) : 1.0f;
        unisonNorm_ = 1.0f / std::sqrt(float(voices));
        if (t.filter) filter_.Set(t.filterType, t.filterFreq, t.filterQ, rate_);
        amp1_ = AmpAt(0.0f);
    }

    size_t Frames() const { return n_; }

    // Renders the next count frames (no further than the end) into out.
    void Render(float* out, size_t count) {
        const Tone& t = t_;
        size_t done = 0;
        while (done < count && pos_ < n_) {
            if (j_ == bn_) StartBlock();
            const size_t run = std::min(bn_ - j_, count - done);
            for (size_t k = 0; k < run; ++k) {
                const size_t j = j_ + k;
                float s = 0.0f;
                if (noise_) {
                    float w = float(rng_.NextDouble()) * 2.0f - 1.0f;
                    if (t.wave == Wave::White) {
                        s = w;
                    } else if (t.wave == Wave::Pink) {
                        pb0_ = 0.99765f * pb0_ + w * 0.0990460f;
                        pb1_ = 0.96300f * pb1_ + w * 0.2965164f;
                        pb2_ = 0.57000f * pb2_ + w * 1.0526913f;
                        s = (pb0_ + pb1_ + pb2_ + w * 0.1848f) * 0.25f;
                    } else {
                        brown_ = (brown_ + 0.02f * w) / 1.02f;
                        s = brown_ * 3.5f;
                    }
                } else {
                    float mod = 0.0f;
                    if (t.fm) {
                        modPhase_ = Wrap(modPhase_ + modStep_);
                        mod = idx_ * FastSin(modPhase_) / kTwoPi;
                    }
                    for (size_t u = 0; u < phase_.size(); ++u) {
                        float dt = f_ * ratio_[u] * invRate_;
                        float& ph = phase_[u];
                        ph = Wrap(ph + dt);
                        s += Osc(t.wave, Wrap(ph + mod), std::min(0.5f, dt), t.duty);
                    }
                    s *= unisonNorm_;
                    for (size_t q = 0; q < t.partials.size(); ++q) {
                        float& pp = partialPhase_[q];
                        pp = Wrap(pp + f_ * t.partials[q].first * invRate_);
                        s += t.partials[q].second * FastSin(pp);
                    }
                }
                if (t.filter) s = filter_.Process(s);
                if (t.drive > 0) s = std::tanh(s * t.drive) * driveNorm_;
                out[done + k] = s * (amp0_ + (amp1_ - amp0_) * float(j) / float(bn_));
            }
            j_ += run;
            pos_ += run;
            done += run;
        }
    }

private:
    // Pitch, loudness, modulation depth and filter move at a control rate
    // (every kControl frames); loudness is interpolated in between so
    // envelopes stay smooth.
    static constexpr size_t kControl = 16;

    float AmpAt(float time) const {
        float a = EnvAt(t_.env, time, gate_) * gain_ * t_.gain;
        if (t_.tremDepth > 0) a *= 1.0f - t_.tremDepth * 0.5f * (1.0f - std::cos(kTwoPi * t_.tremRate * time));
        return a;
    }

    void StartBlock() {
        const Tone& t = t_;
        const size_t b = pos_;
        bn_ = std::min(kControl, n_ - b);
        j_ = 0;
        const float time = float(b) * invRate_;
        amp0_ = amp1_;
        amp1_ = AmpAt(float(b + bn_) * invRate_);
        float f = freq_;
        if (freqEnd_ > 0) {
            float k = std::min(1.0f, time / sweepT_);
            f = t.sweepExp ? freq_ * std::pow(freqEnd_ / freq_, k) : freq_ + (freqEnd_ - freq_) * k;
        }
        if (t.vibDepth > 0 && time >= t.vibDelay) {
            float fade = std::min(1.0f, (time - t.vibDelay) / 0.3f);
            f *= std::exp2(fade * t.vibDepth / 12.0f * std::sin(kTwoPi * t.vibRate * time));
        }
        idx_ = t.fmIndex;
        if (t.fm && t.fmIndexEnd >= 0) {
            float span = t.fmTime > 0 ? t.fmTime : total_;
            idx_ = t.fmIndex + (t.fmIndexEnd - t.fmIndex) * std::min(1.0f, time / span);
        }
        if (t.filter && t.filterEnd > 0)
            filter_.Set(t.filterType, t.filterFreq * std::pow(t.filterEnd / t.filterFreq, std::min(1.0f, time / total_)),
                        t.filterQ, rate_);
        f_ = f;
        modStep_ = f * t.fmRatio * invRate_;
    }

    const Tone& t_;
    float freq_, gate_, gain_, total_;
    size_t n_;
    Rng rng_;
    float invRate_, rate_;
    bool noise_ = false;
    std::vector<float> phase_, ratio_, partialPhase_;
    float sweepT_ = 0, freqEnd_ = 0, driveNorm_ = 1, unisonNorm_ = 1;
    Biquad filter_;
    float modPhase_ = 0, pb0_ = 0, pb1_ = 0, pb2_ = 0, brown_ = 0;
    // The control block being rendered: its length, the frame in it, the
    // loudness at its ends, its pitch and modulation.
    size_t pos_ = 0, bn_ = 0, j_ = 0;
    float amp0_ = 0, amp1_ = 0, f_ = 0, idx_ = 0, modStep_ = 0;
};

uint64_t Hash(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// A clip's samples rounded to 16 bits, from calloc (a large block comes as
// fresh zero pages that become resident only as they are written) and
// handed to the clip without a copy.
class ClipSamples {
public:
    explicit ClipSamples(size_t n) : data_(static_cast<int16_t*>(std::calloc(std::max<size_t>(n, 1), sizeof(int16_t)))) {
        if (!data_) throw std::bad_alloc();
    }
    ~ClipSamples() { std::free(data_); }
    ClipSamples(const ClipSamples&) = delete;
    ClipSamples& operator=(const ClipSamples&) = delete;

    int16_t* Data() { return data_; }
    // This buffer is empty afterwards.
    AudioClipPtr ToClip(const std::string& name, int channels, int rate, size_t frames) {
        std::shared_ptr<const void> keeper(static_cast<const void*>(data_), [](const void* p) { std::free(const_cast<void*>(p)); });
        data_ = nullptr;
        return std::make_shared<AudioClip>(name, channels, rate, static_cast<const int16_t*>(keeper.get()), int64_t(frames),
                                           keeper);
    }

private:
    int16_t* data_;
};

// One sounding placed in a clip: a tone at a pitch from a frame on, with
// its seed (and the right channel's, for a wide tone in stereo).
struct Sounding {
    const Tone* tone;
    float freq, gate, gain, pan;
    uint64_t seed, rightSeed;
    bool wide;
    int64_t start;
    size_t frames;
    int note = -1;  // the repeated note it is one of (music), or -1
};

// The echo's repeats are fed from the dry signal d frames back, so only the
// last d frames of dry and wet are kept (rings), not a second copy of the
// clip; it runs over consecutive pieces.
class EchoLine {
public:
    EchoLine(size_t delayFrames, int channels, float feedback, float mix)
        : d_(delayFrames), ch_(size_t(channels)), fb_(feedback), mix_(mix), dry_(d_ * ch_, 0.0f), wet_(d_ * ch_, 0.0f) {}

    void Process(float* data, size_t frames) {
        for (size_t i = 0; i < frames; ++i, ++f_) {
            size_t r = (f_ % d_) * ch_;  // holds frame f - d, becomes frame f
            float* x = data + i * ch_;
            if (ch_ == 1) {
                float w = f_ >= d_ ? dry_[r] + fb_ * wet_[r] : 0.0f;
                dry_[r] = x[0];
                wet_[r] = w;
                x[0] += w * mix_;
            } else {
                // Ping-pong: the first repeat is on the left, each later one crosses over.
                float wl = 0.0f, wr = 0.0f;
                if (f_ >= d_) {
                    float mid = 0.5f * (dry_[r] + dry_[r + 1]);
                    wl = mid + fb_ * wet_[r + 1];
                    wr = fb_ * wet_[r];
                }
                dry_[r] = x[0];
                dry_[r + 1] = x[1];
                wet_[r] = wl;
                wet_[r + 1] = wr;
                x[0] += wl * mix_;
                x[1] += wr * mix_;
            }
        }
    }

private:
    size_t d_, ch_;
    float fb_, mix_;
    std::vector<float> dry_, wet_;
    size_t f_ = 0;
};

class Renderer {
public:
    Renderer(const Json* instruments, int rate, const std::string& key, const std::atomic<bool>* cancel)
        : instruments_(instruments), rate_(rate), key_(key), cancel_(cancel) {}

    AudioClipPtr Run(const Json& recipe) {
        if (!recipe.is_object()) throw RecipeError("a recipe must be an object");
        const Json* music = Obj(recipe, "music");
        bool loop = music ? true : Flag(recipe, "loop", false);
        channels_ = Flag(recipe, "stereo", music != nullptr) ? 2 : 1;
        double length = 0, tail = 0;
        bool addFold = music != nullptr;
        if (music) {
            float tempo = NumRange(*music, "tempo", 100, 20, 300);
            float bars = NumRange(*music, "bars", 8, 1, 256);
            float bpb = NumRange(*music, "beatsPerBar", 4, 1, 16);
            beat_ = 60.0 / tempo;
            length = double(bars) * bpb * beat_;
            tail = NumRange(recipe, "tail", 4.0f, 0.0f, 30.0f);
        } else {
            length = NumRange(recipe, "length", 0, 0, 600);
            if (length <= 0) throw RecipeError("\"length\" is missing or not positive");
            if (loop) {
                addFold = Text(recipe, "fold", "crossfade") == "add";
                tail = NumRange(recipe, "crossfade", float(std::min(1.0, length / 4)), 0.0f, float(length));
            }
        }
        if (loop) tail = std::min(tail, length);
        frames_ = size_t(std::max(0.0, length + tail) * rate_);
        if (music) RenderMusic(*music, length);
        else RenderLayers(recipe, length + (loop ? tail : 0.0));

        CheckCancel();
        std::unique_ptr<EchoLine> echo;
        if (const Json* e = Obj(recipe, "echo")) {
            double delay = e->contains("beats") && beat_ > 0 ? Num(*e, "beats", 0.5f) * beat_ : Num(*e, "time", 0.25f);
            if (!(delay > 0.001 && delay < 10)) throw RecipeError("echo delay out of range");
            float fb = NumRange(*e, "feedback", 0.35f, 0, 0.95f);
            float mix = NumRange(*e, "mix", 0.3f, 0, 2);
            size_t d = size_t(delay * rate_);
            if (d > 0 && d < frames_) echo = std::make_unique<EchoLine>(d, channels_, fb, mix);
        }
        std::unique_ptr<SynthReverb> reverb;
        float reverbMix = 0;
        if (const Json* r = Obj(recipe, "reverb")) {
            reverb = std::make_unique<SynthReverb>(rate_, NumRange(*r, "size", 0.6f, 0, 1), NumRange(*r, "damp", 0.4f, 0, 1));
            reverbMix = NumRange(*r, "mix", 0.25f, 0, 2);
        }
        const float target = NumRange(recipe, "peak", 0.8f, 0.01f, 0.99f);
        return Mix(size_t(length * rate_), loop, addFold, target, echo.get(), reverb.get(), reverbMix);
    }

private:
    // Clips are mixed a piece of this many seconds at a time, so a long
    // loop is never held whole as floats, only as its 16-bit samples.
    static constexpr double kPieceSeconds = 2.0;
    // Rendered notes kept for reuse while a music loop is mixed.
    static constexpr size_t kKeptNoteBytes = 2u << 20;

    // Kept frames rounded to 16 bits at their own scale (their peak at the
    // target level), brought to the clip's once its peak is known.
    struct Span {
        size_t begin, end;  // frames
        float peak;
    };

    // Mixes the soundings a piece at a time: the effects run over it, then
    // its frames go to the head (the frames a loop's tail folds onto, kept
    // as floats until the tail is mixed), to the 16-bit samples, or, past
    // the loop's end, onto the head.
    AudioClipPtr Mix(size_t keepFrames, bool loop, bool addFold, float target, EchoLine* echo, SynthReverb* reverb,
                     float reverbMix) {
        if (keepFrames == 0) throw RecipeError("renders silent");  // shorter than a sample
        const size_t ch = size_t(channels_);
        const size_t tailFrames = loop ? frames_ - keepFrames : 0;
        const size_t headFrames = std::min(tailFrames, keepFrames);
        const size_t fadeFrames = loop ? 0 : std::min(keepFrames, size_t(rate_ / 200));
        const size_t pieceFrames = std::max<size_t>(1, size_t(kPieceSeconds * rate_));
        std::vector<float> head(headFrames * ch, 0.0f), piece;
        ClipSamples out(keepFrames * ch);
        std::vector<Span> runs;
        voices_.clear();
        voices_.resize(soundings_.size());
        KeepNotes();
        size_t firstLive = 0;  // the soundings before it have sounded out

        for (size_t p0 = 0; p0 < frames_; p0 += pieceFrames) {
            CheckCancel();
            const size_t p1 = std::min(frames_, p0 + pieceFrames);
            const size_t n = p1 - p0;
            piece.assign(n * ch, 0.0f);
            // Each frame sums its soundings in the order they were placed.
            while (firstLive < soundings_.size() && EndOf(soundings_[firstLive]) <= int64_t(p0))
                ++firstLive;
            for (size_t i = firstLive; i < soundings_.size(); ++i) AddSounding(i, p0, p1, piece);
            if (echo) echo->Process(piece.data(), n);
            if (reverb) reverb->Process(piece.data(), piece.size(), channels_, reverbMix);

            const size_t headEnd = std::clamp(headFrames, p0, p1), keepEnd = std::clamp(keepFrames, p0, p1);
            if (headEnd > p0)
                std::copy(piece.begin(), piece.begin() + std::ptrdiff_t((headEnd - p0) * ch), head.begin() + std::ptrdiff_t(p0 * ch));
            if (headEnd < keepEnd) {
                Span r{headEnd, keepEnd, 0.0f};
                const float* from = &piece[(headEnd - p0) * ch];
                for (size_t i = 0; i < (keepEnd - headEnd) * ch; ++i) r.peak = std::max(r.peak, std::fabs(from[i]));
                Quantise(from, r, r.peak > 0 ? target / r.peak : 0.0f, keepFrames, fadeFrames, out.Data());
                runs.push_back(r);
            }
            for (size_t f = keepEnd; f < p1; ++f) {
                const size_t tf = f - keepFrames;  // frame of the tail
                const float* x = &piece[(f - p0) * ch];
                if (addFold) {
                    // Notes ringing over the loop's end go on after the wrap.
                    float* h = &head[(tf % keepFrames) * ch];
                    for (size_t k = 0; k < ch; ++k) h[k] += x[k];
                } else if (tf < headFrames) {
                    // Equal-power cross-fade: the loop's start blends from
                    // what follows its end into its own start.
                    float a = float(tf) / float(tailFrames) * kPi / 2.0f;
                    float* h = &head[tf * ch];
                    for (size_t k = 0; k < ch; ++k) h[k] = h[k] * std::sin(a) + x[k] * std::cos(a);
                }
            }
        }

        float peak = 0;
        for (float v : head) peak = std::max(peak, std::fabs(v));
        for (const Span& r : runs) peak = std::max(peak, r.peak);
        if (!(peak > 1e-5f)) throw RecipeError("renders silent");
        Quantise(head.data(), Span{0, headFrames, peak}, target / peak, keepFrames, fadeFrames, out.Data());
        // One more rounding brings a run to the clip's scale (within one
        // step of rounding once); the loudest run is there already.
        for (const Span& r : runs) {
            const float ratio = r.peak / peak;
            if (ratio == 1.0f) continue;
            int16_t* q = out.Data();
            for (size_t i = r.begin * ch; i < r.end * ch; ++i) q[i] = int16_t(std::lrint(float(q[i]) * ratio));
        }
        return out.ToClip(key_, channels_, rate_, keepFrames);
    }

    static int64_t EndOf(const Sounding& s) { return s.start + int64_t(s.frames); }

    // Adds the part of sounding i within frames [p0, p1) to the piece. Its
    // voice starts when it first sounds and goes when it has sounded out.
    void AddSounding(size_t i, size_t p0, size_t p1, std::vector<float>& piece) {
        const Sounding& s = soundings_[i];
        const int64_t from = std::max<int64_t>(s.start, int64_t(p0));
        const int64_t to = std::min<int64_t>(EndOf(s), int64_t(p1));
        if (from >= to) return;
        const size_t n = size_t(to - from);
        const bool right = s.wide;  // only ever set in stereo
        Note* kept = s.note >= 0 && notes_[size_t(s.note)].kept ? &notes_[size_t(s.note)] : nullptr;
        const float* src = nullptr;
        Voices& v = voices_[i];
        if (kept) {
            if (kept->samples.empty()) {
                CheckCancel();
                kept->samples.resize(s.frames);
                Voice(*s.tone, s.freq, s.gate, s.gain, s.seed, rate_).Render(kept->samples.data(), s.frames);
            }
            src = kept->samples.data() + (from - s.start);
        } else {
            if (!v.mono) {
                CheckCancel();
                v.mono = std::make_unique<Voice>(*s.tone, s.freq, s.gate, s.gain, s.seed, rate_);
                if (right) v.right = std::make_unique<Voice>(*s.tone, s.freq, s.gate, s.gain, s.rightSeed, rate_);
            }
            if (mono_.size() < n) mono_.resize(n);
            v.mono->Render(mono_.data(), n);
            if (right) {
                if (right_.size() < n) right_.resize(n);
                v.right->Render(right_.data(), n);
            }
            src = mono_.data();
        }
        float* dst = &piece[(size_t(from) - p0) * size_t(channels_)];
        if (channels_ == 1) {
            for (size_t j = 0; j < n; ++j) dst[j] += src[j];
        } else if (right) {
            for (size_t j = 0; j < n; ++j) {
                dst[j * 2] += src[j];
                dst[j * 2 + 1] += right_[j];
            }
        } else {
            // Constant-power pan (centre = 1 in each channel).
            const float a = (s.pan + 1.0f) * kPi / 4.0f;
            const float gl = std::cos(a) * std::sqrt(2.0f), gr = std::sin(a) * std::sqrt(2.0f);
            for (size_t j = 0; j < n; ++j) {
                dst[j * 2] += src[j] * gl;
                dst[j * 2 + 1] += src[j] * gr;
            }
        }
        if (to == EndOf(s)) {
            v = Voices{};
            if (kept && --kept->uses == 0) std::vector<float>().swap(kept->samples);
        }
    }

    // Keeps rendered the notes that save the most rendering for their
    // memory (those that sound most often), within kKeptNoteBytes; the
    // others are rendered each time they sound.
    void KeepNotes() {
        std::vector<size_t> order(notes_.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return notes_[a].uses > notes_[b].uses; });
        size_t bytes = 0;
        for (size_t i : order) {
            Note& n = notes_[i];
            if (n.uses < 2) break;
            if (bytes + n.frames * sizeof(float) > kKeptNoteBytes) continue;
            bytes += n.frames * sizeof(float);
            n.kept = true;
        }
    }

    // Rounds run r's frames (from src) to 16 bits at scale k into out; the
    // last fadeFrames of the clip fade to zero, so a cut-off tail never clicks.
    void Quantise(const float* src, const Span& r, float k, size_t keepFrames, size_t fadeFrames, int16_t* out) const {
        const size_t ch = size_t(channels_);
        for (size_t f = r.begin; f < r.end; ++f) {
            const size_t after = keepFrames - 1 - f;  // frames after this one
            for (size_t c = 0; c < ch; ++c) {
                float v = src[(f - r.begin) * ch + c] * k;
                if (after < fadeFrames) v *= float(after) / float(fadeFrames);
                out[f * ch + c] = QuantiseSample(v);
            }
        }
    }

    Tone ToneFor(const Json& j) {
        Tone t;
        if (j.contains("inst")) {
            std::string name = Text(j, "inst", "");
            if (!instruments_ || !instruments_->is_object() || !instruments_->contains(name))
                throw RecipeError("unknown instrument \"" + name + "\"");
            ApplyTone((*instruments_)[name], t);
        }
        ApplyTone(j, t);
        return t;
    }

    // Tones live as long as the render, so soundings can point at them.
    const Tone* Keep(Tone t) {
        tones_.push_back(std::move(t));
        return &tones_.back();
    }

    uint64_t Seed() { return Hash(key_) + 0x9E3779B97F4A7C15ull * ++seedCount_; }

    void CheckCancel() const {
        if (cancel_ && cancel_->load(std::memory_order_relaxed)) throw Cancelled{};
    }

    // Places one sounding of a tone, start seconds into the clip.
    void Sound(const Tone* t, float pan, float freq, double start, float gate, float gain) {
        Sounding s{t, freq, gate, gain, pan, Seed(), 0, false, int64_t(std::llround(start * rate_)), SoundingFrames(*t, gate, rate_)};
        if (channels_ == 2 && t->wide) {
            s.rightSeed = Seed();
            s.wide = true;
        }
        soundings_.push_back(s);
    }

    void RenderLayers(const Json& recipe, double span) {
        auto it = recipe.find("layers");
        if (it == recipe.end() || !it->is_array() || it->empty()) throw RecipeError("\"layers\" must be a non-empty list");
        for (size_t li = 0; li < it->size(); ++li) {
            const Json& layer = (*it)[li];
            try {
                Layer(layer, span);
            } catch (const RecipeError& e) {
                throw RecipeError("layers[" + std::to_string(li) + "]: " + e.what());
            }
        }
    }

    void Layer(const Json& layer, double span) {
        const Tone* t = Keep(ToneFor(layer));
        float start = NumRange(layer, "start", 0, 0, 600);
        float defGate = float(std::max(0.0, span - start - t->env.r));
        float gate = NumRange(layer, "dur", defGate, 0, 600);
        if (auto seq = layer.find("seq"); seq != layer.end()) {
            if (!seq->is_array()) throw RecipeError("\"seq\" must be a list");
            float step = NumRange(layer, "step", 0.1f, 0.001f, 60);
            if (!layer.contains("dur")) gate = step;
            for (size_t i = 0; i < seq->size(); ++i) {
                const Json& n = (*seq)[i];
                if (n.is_null()) continue;
                Sound(t, t->pan, NoteOrHz(n, "seq[" + std::to_string(i) + "]"), start + step * float(i), gate, 1.0f);
            }
            return;
        }
        const Json* g = Obj(layer, "grains");
        if (!g && layer.contains("inst")) g = Obj((*instruments_)[Text(layer, "inst", "")], "grains");
        if (g) {
            float grainRate = NumRange(*g, "rate", 10, 0, 2000);
            float fmin = NumRange(*g, "freqMin", t->freq, 1, 22000);
            float fmax = NumRange(*g, "freqMax", fmin, fmin, 22000);
            float gmin = NumRange(*g, "gainMin", 0.5f, 0, 4);
            float gmax = NumRange(*g, "gainMax", 1.0f, gmin, 4);
            float gdur = NumRange(*g, "dur", 0.03f, 0.001f, 10);
            Rng rng(Seed());
            int count = int(grainRate * gate);
            for (int i = 0; i < count; ++i) {
                double at = start + rng.NextDouble() * gate;
                float f = fmin * std::pow(fmax / fmin, float(rng.NextDouble()));
                float gn = gmin + (gmax - gmin) * float(rng.NextDouble());
                float pan = t->pan;
                if (channels_ == 2) pan = std::clamp(t->pan + float(rng.NextDouble() * 1.4 - 0.7), -1.0f, 1.0f);
                Sound(t, pan, f, at, gdur, gn);
            }
            return;
        }
        Sound(t, t->pan, t->freq, start, gate, 1.0f);
    }

    void RenderMusic(const Json& music, double length) {
        auto it = music.find("tracks");
        if (it == music.end() || !it->is_array() || it->empty()) throw RecipeError("\"music.tracks\" must be a non-empty list");
        for (size_t ti = 0; ti < it->size(); ++ti) {
            try {
                Track((*it)[ti], length);
            } catch (const RecipeError& e) {
                throw RecipeError("tracks[" + std::to_string(ti) + "]: " + e.what());
            }
        }
    }

    struct Event {
        std::vector<float> freqs;  // empty: rest
        double beats;
        float accent;
    };

    std::vector<Event> ParsePattern(const std::string& text, float step, float octave, float ownFreq) {
        std::vector<Event> events;
        size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '|')) ++i;
            if (i >= text.size()) break;
            size_t j = i;
            while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])) && text[j] != '|') ++j;
            std::string tok = text.substr(i, j - i);
            i = j;
            Event e{{}, step, 1.0f};
            while (!tok.empty() && (tok.back() == '!' || tok.back() == '?')) {
                e.accent *= tok.back() == '!' ? 1.3f : 0.55f;
                tok.pop_back();
            }
            if (auto colon = tok.find(':'); colon != std::string::npos) {
                std::string num = tok.substr(colon + 1);
                char* end = nullptr;
                double b = std::strtod(num.c_str(), &end);
                if (num.empty() || *end != '\0' || !(b >= 1.0 / 64 && b <= 256)) throw RecipeError("bad duration in \"" + tok + "\"");
                e.beats = b;
                tok = tok.substr(0, colon);
            }
            if (tok != "r") {
                size_t p = 0;
                while (p <= tok.size()) {
                    size_t q = tok.find('+', p);
                    if (q == std::string::npos) q = tok.size();
                    std::string name = tok.substr(p, q - p);
                    float hz;
                    if (name == "x") hz = ownFreq;
                    else if (!SoundSynth::NoteFrequency(name, hz)) throw RecipeError("bad note \"" + name + "\"");
                    e.freqs.push_back(hz * std::pow(2.0f, octave));
                    p = q + 1;
                }
            }
            events.push_back(std::move(e));
        }
        return events;
    }

    void Track(const Json& tr, double length) {
        const Tone* t = Keep(ToneFor(tr));
        float step = NumRange(tr, "step", 1, 0.0625f, 64);
        float gateFrac = NumRange(tr, "gate", 0.9f, 0.01f, 16);
        float octave = NumRange(tr, "octave", 0, -4, 4);
        double startBeat = NumRange(tr, "startBeat", 0, 0, 1024);
        std::string pattern = Text(tr, "pattern", "");
        std::vector<Event> events = ParsePattern(pattern, step, octave, t->freq);
        double patternBeats = 0;
        for (const Event& e : events) patternBeats += e.beats;
        if (patternBeats <= 0) throw RecipeError("\"pattern\" is empty");
        double totalBeats = length / beat_;
        double b = startBeat;
        // Patterns repeat, so the notes that sound most often are rendered
        // once and added wherever they sound (see KeepNotes); this keeps
        // long loops quick to build. Notes take their seeds in the order
        // they first sound.
        struct Note {
            float freq, gate, accent;
            uint64_t seed;
            std::vector<int64_t> starts;
        };
        std::vector<Note> notes;
        std::map<std::tuple<float, float, float>, size_t> index;
        while (b < totalBeats - 1e-6) {
            for (const Event& e : events) {
                if (b >= totalBeats - 1e-6) break;
                float gate = float(e.beats * beat_ * gateFrac);
                for (float f : e.freqs) {
                    auto key = std::make_tuple(f, gate, e.accent);
                    auto it = index.find(key);
                    if (it == index.end()) {
                        it = index.emplace(key, notes.size()).first;
                        notes.push_back({f, gate, e.accent, Seed(), {}});
                    }
                    notes[it->second].starts.push_back(int64_t(std::llround(b * beat_ * rate_)));
                }
                b += e.beats;
            }
        }
        for (const Note& n : notes) {
            const size_t frames = SoundingFrames(*t, n.gate, rate_);
            const int note = int(notes_.size());
            notes_.push_back({n.starts.size(), frames, false, {}});
            for (int64_t start : n.starts)
                soundings_.push_back({t, n.freq, n.gate, n.accent, t->pan, n.seed, 0, false, start, frames, note});
        }
    }

    const Json* instruments_;
    int rate_;
    std::string key_;
    const std::atomic<bool>* cancel_;
    double beat_ = 0;
    uint64_t seedCount_ = 0;
    int channels_ = 1;
    size_t frames_ = 0;  // rendered: a loop's length and its tail
    std::deque<Tone> tones_;
    std::vector<Sounding> soundings_;  // in the order they were placed
    // A music track's distinct note: how often it is still to sound, and
    // its samples while it is kept.
    struct Note {
        size_t uses, frames;
        bool kept;
        std::vector<float> samples;
    };
    std::vector<Note> notes_;
    // The voices of the soundings sounding now (a wide tone's right channel
    // has its own).
    struct Voices {
        std::unique_ptr<Voice> mono, right;
    };
    std::vector<Voices> voices_;
    std::vector<float> mono_, right_;  // one sounding's part of a piece
};

}  // namespace

SoundSynth::SoundSynth(const Json* instruments, int sampleRate)
    : instruments_(instruments), sampleRate_(sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate) {}

AudioClipPtr SoundSynth::Render(const std::string& key, const Json& recipe, std::string* error,
                                const std::atomic<bool>* cancel) const {
    try {
        Renderer r(instruments_, sampleRate_, key, cancel);
        return r.Run(recipe);
    } catch (const Cancelled&) {
        if (error) *error = "cancelled";
    } catch (const RecipeError& e) {
        if (error) *error = e.what();
    } catch (const std::exception& e) {
        // nlohmann type errors from unexpected shapes end up here.
        if (error) *error = e.what();
    }
    return nullptr;
}

double SoundSynth::Cost(const Json& recipe) {
    if (!recipe.is_object()) return 0;
    auto m = recipe.find("music");
    if (m != recipe.end() && m->is_object()) {
        double tracks = m->contains("tracks") && (*m)["tracks"].is_array() ? double((*m)["tracks"].size()) : 1;
        auto b = m->find("bars");
        double bars = b != m->end() && b->is_number() ? b->get<double>() : 8.0;
        return 1000.0 + tracks * bars;
    }
    auto l = recipe.find("length");
    return l != recipe.end() && l->is_number() ? l->get<double>() : 0;
}

bool SoundSynth::NoteFrequency(const std::string& name, float& hz) {
    if (name.size() < 2) return false;
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char l = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (l < 'A' || l > 'G') return false;
    int semi = base[l - 'A'];
    size_t i = 1;
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        semi += name[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i >= name.size()) return false;
    std::string oct = name.substr(i);
    int octave = 0;
    if (oct == "-1") octave = -1;
    else if (oct.size() == 1 && std::isdigit(static_cast<unsigned char>(oct[0]))) octave = oct[0] - '0';
    else return false;
    int midi = (octave + 1) * 12 + semi;
    hz = 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
    return true;
}

}  // namespace engine
