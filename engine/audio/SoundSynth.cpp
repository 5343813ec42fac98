#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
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

// Renders one sounding of a tone (gate seconds, then its release) into a
// mono buffer, which it resizes.
void RenderTone(const Tone& t, float freq, float gate, float gain, uint64_t seed, int rate, std::vector<float>& out) {
    const float total = std::max(0.0f, gate) + t.env.r;
    const size_t n = size_t(std::ceil(total * float(rate)));
    out.assign(n, 0.0f);
    if (n == 0) return;
    Rng rng(seed);
    const bool noise = t.wave == Wave::White || t.wave == Wave::Pink || t.wave == Wave::Brown;
    const int voices = std::max(1, t.unison);
    std::vector<float> phase(static_cast<size_t>(voices)), ratio(static_cast<size_t>(voices));
    for (int u = 0; u < voices; ++u) {
        float cents = voices > 1 ? t.detune * (2.0f * float(u) / float(voices - 1) - 1.0f) : 0.0f;
        ratio[size_t(u)] = std::pow(2.0f, cents / 1200.0f);
        phase[size_t(u)] = voices > 1 ? float(rng.NextDouble()) : 0.0f;
    }
    std::vector<float> partialPhase(t.partials.size(), 0.0f);
    float modPhase = 0.0f;
    float pb0 = 0, pb1 = 0, pb2 = 0, brown = 0;
    Biquad filter;
    const float sweepT = t.sweepTime > 0 ? t.sweepTime : total;
    const float filterT = total;
    const float freqEnd = t.freqEnd > 0 ? t.freqEnd * (freq / std::max(1.0f, t.freq)) : 0.0f;
    const float driveNorm = t.drive > 0 ? 1.0f / std::tanh(t.drive) : 1.0f;
    const float invRate = 1.0f / float(rate);
    const float unisonNorm = 1.0f / std::sqrt(float(voices));
    if (t.filter) filter.Set(t.filterType, t.filterFreq, t.filterQ, float(rate));
    // Pitch, loudness, modulation depth and filter move at a control rate
    // (every kControl samples); loudness is interpolated in between so
    // envelopes stay smooth.
    constexpr size_t kControl = 16;
    auto ampAt = [&](float time) {
        float a = EnvAt(t.env, time, gate) * gain * t.gain;
        if (t.tremDepth > 0) a *= 1.0f - t.tremDepth * 0.5f * (1.0f - std::cos(kTwoPi * t.tremRate * time));
        return a;
    };
    float amp0 = ampAt(0.0f);
    for (size_t b = 0; b < n; b += kControl) {
        const size_t bn = std::min(kControl, n - b);
        const float time = float(b) * invRate;
        const float amp1 = ampAt(float(b + bn) * invRate);
        float f = freq;
        if (freqEnd > 0) {
            float k = std::min(1.0f, time / sweepT);
            f = t.sweepExp ? freq * std::pow(freqEnd / freq, k) : freq + (freqEnd - freq) * k;
        }
        if (t.vibDepth > 0 && time >= t.vibDelay) {
            float fade = std::min(1.0f, (time - t.vibDelay) / 0.3f);
            f *= std::exp2(fade * t.vibDepth / 12.0f * std::sin(kTwoPi * t.vibRate * time));
        }
        float idx = t.fmIndex;
        if (t.fm && t.fmIndexEnd >= 0) {
            float span = t.fmTime > 0 ? t.fmTime : total;
            idx = t.fmIndex + (t.fmIndexEnd - t.fmIndex) * std::min(1.0f, time / span);
        }
        if (t.filter && t.filterEnd > 0)
            filter.Set(t.filterType, t.filterFreq * std::pow(t.filterEnd / t.filterFreq, std::min(1.0f, time / filterT)), t.filterQ,
                       float(rate));
        const float modStep = f * t.fmRatio * invRate;
        for (size_t j = 0; j < bn; ++j) {
            float s = 0.0f;
            if (noise) {
                float w = float(rng.NextDouble()) * 2.0f - 1.0f;
                if (t.wave == Wave::White) {
                    s = w;
                } else if (t.wave == Wave::Pink) {
                    pb0 = 0.99765f * pb0 + w * 0.0990460f;
                    pb1 = 0.96300f * pb1 + w * 0.2965164f;
                    pb2 = 0.57000f * pb2 + w * 1.0526913f;
                    s = (pb0 + pb1 + pb2 + w * 0.1848f) * 0.25f;
                } else {
                    brown = (brown + 0.02f * w) / 1.02f;
                    s = brown * 3.5f;
                }
            } else {
                float mod = 0.0f;
                if (t.fm) {
                    modPhase = Wrap(modPhase + modStep);
                    mod = idx * FastSin(modPhase) / kTwoPi;
                }
                for (int u = 0; u < voices; ++u) {
                    float dt = f * ratio[size_t(u)] * invRate;
                    float& ph = phase[size_t(u)];
                    ph = Wrap(ph + dt);
                    s += Osc(t.wave, Wrap(ph + mod), std::min(0.5f, dt), t.duty);
                }
                s *= unisonNorm;
                for (size_t k = 0; k < t.partials.size(); ++k) {
                    float& pp = partialPhase[k];
                    pp = Wrap(pp + f * t.partials[k].first * invRate);
                    s += t.partials[k].second * FastSin(pp);
                }
            }
            if (t.filter) s = filter.Process(s);
            if (t.drive > 0) s = std::tanh(s * t.drive) * driveNorm;
            out[b + j] = s * (amp0 + (amp1 - amp0) * float(j) / float(bn));
        }
        amp0 = amp1;
    }
}

uint64_t Hash(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Float samples that end up, rounded to 16 bits in place, as a clip's
// samples: a long music loop is never held as floats and as 16-bit at once.
// From calloc, so a large block comes as fresh zero pages.
class FloatSamples {
public:
    explicit FloatSamples(size_t n) : data_(static_cast<float*>(std::calloc(std::max<size_t>(n, 1), sizeof(float)))), size_(n) {
        if (!data_) throw std::bad_alloc();
    }
    ~FloatSamples() { std::free(data_); }
    FloatSamples(const FloatSamples&) = delete;
    FloatSamples& operator=(const FloatSamples&) = delete;

    float& operator[](size_t i) { return data_[i]; }
    float* Data() { return data_; }
    size_t size() const { return size_; }
    float* begin() { return data_; }
    float* end() { return data_ + size_; }
    // Keeps the first n samples.
    void Cut(size_t n) { size_ = std::min(size_, n); }

    // Rounds every sample to 16 bits where it lies (sample i's two bytes
    // land on floats already read), gives the block back down to that size
    // and hands it to the clip; this buffer is empty afterwards.
    AudioClipPtr ToClip(const std::string& name, int channels, int rate) {
        const size_t n = size_ / size_t(channels) * size_t(channels);
        auto* bytes = reinterpret_cast<unsigned char*>(data_);
        for (size_t i = 0; i < n; ++i) {
            float f;
            std::memcpy(&f, bytes + i * sizeof(float), sizeof f);
            const int16_t q = QuantiseSample(f);
            std::memcpy(bytes + i * sizeof(int16_t), &q, sizeof q);
        }
        if (void* shrunk = std::realloc(data_, std::max<size_t>(n, 1) * sizeof(int16_t))) data_ = static_cast<float*>(shrunk);
        std::shared_ptr<const void> keeper(static_cast<const void*>(data_), [](const void* p) { std::free(const_cast<void*>(p)); });
        data_ = nullptr;
        size_ = 0;
        return std::make_shared<AudioClip>(name, channels, rate, static_cast<const int16_t*>(keeper.get()),
                                           int64_t(n / size_t(channels)), keeper);
    }

private:
    float* data_;
    size_t size_;
};

// The buffer a clip is rendered into, interleaved.
struct Canvas {
    int channels;
    int rate;
    size_t frames;
    FloatSamples data;

    Canvas(int ch, int r, double seconds)
        : channels(ch), rate(r), frames(size_t(std::max(0.0, seconds) * r)), data(frames * size_t(ch)) {}
    // Adds mono samples from startFrame with a constant-power pan (centre = 1
    // in each channel); right, when given, goes to the right channel as is.
    void Add(const std::vector<float>& mono, int64_t startFrame, float pan, const std::vector<float>* right = nullptr) {
        float gl = 1, gr = 1;
        if (channels == 2 && !right) {
            float a = (pan + 1.0f) * kPi / 4.0f;
            gl = std::cos(a) * std::sqrt(2.0f);
            gr = std::sin(a) * std::sqrt(2.0f);
        }
        for (size_t i = 0; i < mono.size(); ++i) {
            int64_t f = startFrame + int64_t(i);
            if (f < 0) continue;
            if (size_t(f) >= frames) break;
            if (channels == 1) {
                data[size_t(f)] += mono[i];
            } else {
                data[size_t(f) * 2] += mono[i] * gl;
                data[size_t(f) * 2 + 1] += right ? (*right)[i] : mono[i] * gr;
            }
        }
    }
};

class Renderer {
public:
    Renderer(const Json* instruments, int rate, const std::string& key, const std::atomic<bool>* cancel)
        : instruments_(instruments), rate_(rate), key_(key), cancel_(cancel) {}

    AudioClipPtr Run(const Json& recipe) {
        if (!recipe.is_object()) throw RecipeError("a recipe must be an object");
        const Json* music = Obj(recipe, "music");
        bool loop = music ? true : Flag(recipe, "loop", false);
        int channels = Flag(recipe, "stereo", music != nullptr) ? 2 : 1;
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
        length_ = length;
        Canvas canvas(channels, rate_, length + tail);
        if (music) RenderMusic(*music, canvas, length);
        else RenderLayers(recipe, canvas, length + (loop ? tail : 0.0));

        CheckCancel();
        if (const Json* e = Obj(recipe, "echo")) Echo(*e, canvas);
        if (const Json* r = Obj(recipe, "reverb")) {
            SynthReverb rev(rate_, NumRange(*r, "size", 0.6f, 0, 1), NumRange(*r, "damp", 0.4f, 0, 1));
            rev.Process(canvas.data.Data(), canvas.data.size(), channels, NumRange(*r, "mix", 0.25f, 0, 2));
        }
        // Folded and cut in place: a long music loop is never held twice.
        size_t loopFrames = size_t(length * rate_);
        if (loop) Fold(canvas, loopFrames, addFold);
        canvas.data.Cut(loopFrames * size_t(channels));
        Normalise(recipe, canvas.data, channels, loop);
        return canvas.data.ToClip(key_, channels, rate_);
    }

private:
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

    uint64_t Seed() { return Hash(key_) + 0x9E3779B97F4A7C15ull * ++seedCount_; }

    void CheckCancel() const {
        if (cancel_ && cancel_->load(std::memory_order_relaxed)) throw Cancelled{};
    }

    void Sound(Canvas& c, const Tone& t, float freq, double start, float gate, float gain) {
        CheckCancel();
        RenderTone(t, freq, gate, gain, Seed(), rate_, mono_);
        int64_t at = int64_t(std::llround(start * rate_));
        if (c.channels == 2 && t.wide) {
            RenderTone(t, freq, gate, gain, Seed(), rate_, right_);
            c.Add(mono_, at, 0, &right_);
        } else {
            c.Add(mono_, at, t.pan);
        }
    }

    void RenderLayers(const Json& recipe, Canvas& c, double span) {
        auto it = recipe.find("layers");
        if (it == recipe.end() || !it->is_array() || it->empty()) throw RecipeError("\"layers\" must be a non-empty list");
        for (size_t li = 0; li < it->size(); ++li) {
            const Json& layer = (*it)[li];
            try {
                Layer(layer, c, span);
            } catch (const RecipeError& e) {
                throw RecipeError("layers[" + std::to_string(li) + "]: " + e.what());
            }
        }
    }

    void Layer(const Json& layer, Canvas& c, double span) {
        Tone t = ToneFor(layer);
        float start = NumRange(layer, "start", 0, 0, 600);
        float defGate = float(std::max(0.0, span - start - t.env.r));
        float gate = NumRange(layer, "dur", defGate, 0, 600);
        if (auto seq = layer.find("seq"); seq != layer.end()) {
            if (!seq->is_array()) throw RecipeError("\"seq\" must be a list");
            float step = NumRange(layer, "step", 0.1f, 0.001f, 60);
            if (!layer.contains("dur")) gate = step;
            for (size_t i = 0; i < seq->size(); ++i) {
                const Json& n = (*seq)[i];
                if (n.is_null()) continue;
                Sound(c, t, NoteOrHz(n, "seq[" + std::to_string(i) + "]"), start + step * float(i), gate, 1.0f);
            }
            return;
        }
        const Json* g = Obj(layer, "grains");
        if (!g && layer.contains("inst")) g = Obj((*instruments_)[Text(layer, "inst", "")], "grains");
        if (g) {
            float grainRate = NumRange(*g, "rate", 10, 0, 2000);
            float fmin = NumRange(*g, "freqMin", t.freq, 1, 22000);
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
                Tone gt = t;
                if (c.channels == 2) gt.pan = std::clamp(t.pan + float(rng.NextDouble() * 1.4 - 0.7), -1.0f, 1.0f);
                Sound(c, gt, f, at, gdur, gn);
            }
            return;
        }
        Sound(c, t, t.freq, start, gate, 1.0f);
    }

    void RenderMusic(const Json& music, Canvas& c, double length) {
        auto it = music.find("tracks");
        if (it == music.end() || !it->is_array() || it->empty()) throw RecipeError("\"music.tracks\" must be a non-empty list");
        for (size_t ti = 0; ti < it->size(); ++ti) {
            try {
                Track((*it)[ti], c, length);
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

    void Track(const Json& tr, Canvas& c, double length) {
        Tone t = ToneFor(tr);
        float step = NumRange(tr, "step", 1, 0.0625f, 64);
        float gateFrac = NumRange(tr, "gate", 0.9f, 0.01f, 16);
        float octave = NumRange(tr, "octave", 0, -4, 4);
        double startBeat = NumRange(tr, "startBeat", 0, 0, 1024);
        std::string pattern = Text(tr, "pattern", "");
        std::vector<Event> events = ParsePattern(pattern, step, octave, t.freq);
        double patternBeats = 0;
        for (const Event& e : events) patternBeats += e.beats;
        if (patternBeats <= 0) throw RecipeError("\"pattern\" is empty");
        double totalBeats = length / beat_;
        double b = startBeat;
        // Patterns repeat, so each distinct note is rendered once and added
        // wherever it sounds; this keeps long loops quick to build. Notes
        // take their seeds in the order they first sound, and only one is
        // held at a time.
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
        std::vector<float> sound;
        for (const Note& n : notes) {
            CheckCancel();
            RenderTone(t, n.freq, n.gate, n.accent, n.seed, rate_, sound);
            for (int64_t start : n.starts) c.Add(sound, start, t.pan);
        }
    }

    void Echo(const Json& e, Canvas& c) {
        double delay = e.contains("beats") && beat_ > 0 ? Num(e, "beats", 0.5f) * beat_ : Num(e, "time", 0.25f);
        if (!(delay > 0.001 && delay < 10)) throw RecipeError("echo delay out of range");
        float fb = NumRange(e, "feedback", 0.35f, 0, 0.95f);
        float mix = NumRange(e, "mix", 0.3f, 0, 2);
        size_t d = size_t(delay * rate_);
        size_t ch = size_t(c.channels);
        if (d == 0 || d >= c.frames) return;
        // The repeats are fed from the dry signal d frames back, so only the
        // last d frames of dry and wet are kept (rings), not a second copy
        // of the whole clip.
        std::vector<float> dry(d * ch, 0.0f), wet(d * ch, 0.0f);
        for (size_t f = 0; f < c.frames; ++f) {
            size_t r = (f % d) * ch;  // holds frame f - d, becomes frame f
            float* x = &c.data[f * ch];
            if (ch == 1) {
                float w = f >= d ? dry[r] + fb * wet[r] : 0.0f;
                dry[r] = x[0];
                wet[r] = w;
                x[0] += w * mix;
            } else {
                // Ping-pong: the first repeat is on the left, each later one crosses over.
                float wl = 0.0f, wr = 0.0f;
                if (f >= d) {
                    float mid = 0.5f * (dry[r] + dry[r + 1]);
                    wl = mid + fb * wet[r + 1];
                    wr = fb * wet[r];
                }
                dry[r] = x[0];
                dry[r + 1] = x[1];
                wet[r] = wl;
                wet[r + 1] = wr;
                x[0] += wl * mix;
                x[1] += wr * mix;
            }
        }
    }

    // Folds the tail past loopFrames onto the loop's start, in place (the
    // tail is never longer than the loop, so it is only read).
    void Fold(Canvas& c, size_t loopFrames, bool add) {
        size_t ch = size_t(c.channels);
        FloatSamples& out = c.data;
        size_t tailFrames = c.frames - loopFrames;
        if (add) {
            for (size_t f = 0; f < tailFrames; ++f)
                for (size_t k = 0; k < ch; ++k) out[(f % loopFrames) * ch + k] += c.data[(loopFrames + f) * ch + k];
        } else {
            // Equal-power cross-fade: the loop's start blends from what
            // follows its end into its own start.
            for (size_t f = 0; f < tailFrames; ++f) {
                float a = float(f) / float(tailFrames) * kPi / 2.0f;
                for (size_t k = 0; k < ch; ++k)
                    out[f * ch + k] = out[f * ch + k] * std::sin(a) + c.data[(loopFrames + f) * ch + k] * std::cos(a);
            }
        }
    }

    void Normalise(const Json& recipe, FloatSamples& out, int channels, bool loop) {
        float peak = 0;
        for (float s : out) peak = std::max(peak, std::fabs(s));
        if (!(peak > 1e-5f)) throw RecipeError("renders silent");
        float target = NumRange(recipe, "peak", 0.8f, 0.01f, 0.99f);
        float k = target / peak;
        for (float& s : out) s *= k;
        if (!loop) {
            // Last few milliseconds fade to zero so a cut-off tail never clicks.
            size_t frames = out.size() / size_t(channels);
            size_t fade = std::min(frames, size_t(rate_ / 200));
            for (size_t f = 0; f < fade; ++f) {
                float g = float(f) / float(fade);
                for (int ch = 0; ch < channels; ++ch) out[(frames - 1 - f) * size_t(channels) + size_t(ch)] *= g;
            }
        }
    }

    const Json* instruments_;
    int rate_;
    std::string key_;
    const std::atomic<bool>* cancel_;
    double beat_ = 0;
    double length_ = 0;
    uint64_t seedCount_ = 0;
    std::vector<float> mono_, right_;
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
