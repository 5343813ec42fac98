/*
 * Mixes a fixed table of voices into interleaved stereo floats. Control calls edit voices_ under
 * mutex_; MixBlock copies the table to work_, renders from the copy without the lock, then merges
 * the results back under it. Stops and seeks are therefore requests that a later block carries
 * out. A voice ends when the merge marks it finished, and its slot is freed by Collect or reused
 * by Start. work_, the bus gains and the limiter are used outside the lock, so only one thread at
 * a time may call Mix.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// Shared by all mixers, so a handle from one does not match a voice in another.
std::atomic<uint64_t> AudioMixer::nextGeneration_{1};

namespace {

// A gain that is not finite becomes silence, infinity included, while such a pitch falls back to
// normal speed. Pitch cannot be negative, so positions never run backwards; 0 holds a voice in
// place.
float CleanGain(float g) { return std::isfinite(g) ? std::clamp(g, 0.0f, 16.0f) : 0.0f; }
float CleanPitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.0f, 16.0f) : 1.0f; }

// A position inside a clip of n frames (n > 0).
double ClampPosition(double frame, double n, bool loop) {
    // With n = 1000, frame 2500 becomes 500 in a loop and 999 otherwise. The result must stay
    // below n because MixVoice indexes the samples with it unchecked. Callers have already ruled
    // out negative frames.
    if (frame >= n) frame = loop ? std::fmod(frame, n) : n - 1;
    return frame;
}

constexpr float kSampleScale = 1.0f / AudioClip::kFullScale;

}  // namespace

// limiter_ is built from sampleRate_, so sampleRate_ has to be declared before it in the class.
AudioMixer::AudioMixer(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate), limiter_(sampleRate_) {}

// The caller holds mutex_. A finished voice is still found until its slot is freed or reused, so
// callers that care test finished themselves.
AudioMixer::Voice* AudioMixer::Find(VoiceHandle h) {
    if (h.slot < 0 || h.slot >= kMaxVoices) return nullptr;
    Voice& v = voices_[size_t(h.slot)];
    if (!v.active || v.generation != h.generation) return nullptr;
    return &v;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceHandle h) const {
    return const_cast<AudioMixer*>(this)->Find(h);
}

VoiceHandle AudioMixer::Start(const VoiceStart& s) {
    if (!s.clip) return {};
    // A clip still being made starts silent and sounds from its beginning
    // once it is ready; ask for it to be made next.
    ClipPcm pcm;
    // Done before taking mutex_, so the loader's request callback does not run under the mixer's
    // lock. A ready clip with no frames gets no voice.
    if (s.clip->TryPcm(pcm)) {
        if (pcm.frames == 0) return {};
    } else {
        s.clip->Request();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    int slot = -1;
    for (int i = 0; i < kMaxVoices; ++i) {
        const Voice& v = voices_[size_t(i)];
        // A finished slot can be reused before Collect sees it: the flag is set in the merge,
        // after rendering, so the mixer has stopped reading the old clip.
        if (!v.active || v.finished) {
            slot = i;
            break;
        }
    }
    // With all slots busy the new sound is dropped and not logged; no playing voice is cut off.
    if (slot < 0) return {};
    Voice v;
    v.clip = s.clip.get();
    v.generation = nextGeneration_.fetch_add(1);
    v.owner = s.owner;
    v.sourceVolume = CleanGain(s.sourceVolume);
    v.scale = CleanGain(s.volumeScale);
    v.pitch = CleanPitch(s.pitch);
    v.loop = s.loop;
    v.oneShot = s.oneShot;
    v.active = true;
    voices_[size_t(slot)] = v;
    // The voice holds a raw pointer and keep_ owns the reference. Copying the table in MixBlock
    // thus touches no reference counts, and rendering never frees a clip.
    keep_[size_t(slot)] = s.clip;

    PlayedSound p;
    p.clip = s.clip->Name();
    p.time = ClockSeconds();
    p.volume = v.scale * v.sourceVolume;
    p.pitch = v.pitch;
    p.loop = s.loop;
    p.oneShot = s.oneShot;
    p.source = s.owner;
    played_.push_back(std::move(p));
    while (played_.size() > kPlayedCapacity) played_.pop_front();
    return {slot, v.generation};
}

void AudioMixer::Stop(VoiceHandle h) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only a request: IsPlaying turns false at once, but ActiveVoices counts the voice until the
    // mixer has faded it out.
    if (Voice* v = Find(h)) v->stopRequested = true;
}

void AudioMixer::StopOwner(uint64_t owner) {
    // Owner 0 is ignored, so voices started with it cannot be stopped as a group.
    if (owner == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& v : voices_)
        if (v.active && v.owner == owner) v.stopRequested = true;
}

void AudioMixer::SetVolumeScale(VoiceHandle h, float scale) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = Find(h)) v->scale = CleanGain(scale);
}

void AudioMixer::SetOwnerVolume(uint64_t owner, float sourceVolume) {
    if (owner == 0) return;
    float vol = CleanGain(sourceVolume);
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& v : voices_)
        if (v.active && v.owner == owner) v.sourceVolume = vol;
}

void AudioMixer::SetPitch(VoiceHandle h, float pitch) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = Find(h)) v->pitch = CleanPitch(pitch);
}

void AudioMixer::SetLoop(VoiceHandle h, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = Find(h)) v->loop = loop;
}

bool AudioMixer::IsPlaying(VoiceHandle h) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = Find(h);
    return v && !v->finished && !v->stopRequested;
}

double AudioMixer::Position(VoiceHandle h) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = Find(h);
    return v && !v->finished ? v->pos : 0.0;
}

void AudioMixer::SetPosition(VoiceHandle h, double frame) {
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = Find(h);
    if (!v || v->finished) return;
    if (!std::isfinite(frame) || frame < 0) frame = 0;
    // The end of a clip still being made is not known yet: the mixer
    // brings the position into the clip when it applies it.
    ClipPcm pcm;
    if (v->clip->TryPcm(pcm)) frame = ClampPosition(frame, double(pcm.frames), v->loop);
    v->seekPos = frame;
    v->pos = frame;
    // Tells the merge that a block now being rendered has an outdated position, and tells the next
    // block to jump to seekPos.
    ++v->seekSeq;
}

int AudioMixer::ActiveVoices() const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const Voice& v : voices_)
        if (v.active && !v.finished) ++n;
    return n;
}

int AudioMixer::ActiveVoices(uint64_t owner) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const Voice& v : voices_)
        if (v.active && !v.finished && v.owner == owner) ++n;
    return n;
}

void AudioMixer::SetPaused(bool paused) { paused_.store(paused); }

void AudioMixer::SetMasterVolume(float volume) { masterVolume_.store(std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f); }

void AudioMixer::Collect() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int i = 0; i < kMaxVoices; ++i) {
        Voice& v = voices_[size_t(i)];
        // finished is set after the last read of the clip, so its reference can be dropped here.
        if (v.active && v.finished) {
            v.active = false;
            v.clip = nullptr;
        }
        if (!v.active) keep_[size_t(i)].reset();
    }
}

void AudioMixer::Mix(float* out, int frames) {
    while (frames > 0) {
        int n = std::min(frames, kBlockFrames);
        MixBlock(out, n);
        out += 2 * n;
        frames -= n;
    }
}

void AudioMixer::MixBlock(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * size_t(2 * frames));
    bool paused = paused_.load();
    // Voices still advance during the fade-out and freeze only after it. From then on MixVoice is
    // not run, so a stop or seek made meanwhile waits for the resume.
    if (paused && pauseGain_ <= 0.0f) {
        // Fully faded out: every voice stays where it is.
        framesMixed_.fetch_add(frames);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work_ = voices_;
    }
    for (Voice& v : work_)
        if (v.active && !v.finished) MixVoice(v, out, frames);

    // Bus: pause fade, then master volume (smoothed across the block), then the limiter.
    float master0 = masterGain_;
    float master1 = masterVolume_.load();
    float pauseStep = 1.0f / float(kPauseRampFrames);
    float peak = 0.0f;
    for (int i = 0; i < frames; ++i) {
        pauseGain_ = paused ? std::max(0.0f, pauseGain_ - pauseStep) : std::min(1.0f, pauseGain_ + pauseStep);
        // Reaches master1 exactly on the last frame: from 1 to 0.5 over 4 frames the factors are
        // 0.875, 0.75, 0.625 and 0.5.
        float g = pauseGain_ * (master0 + (master1 - master0) * float(i + 1) / float(frames));
        out[2 * i] *= g;
        out[2 * i + 1] *= g;
    }
    masterGain_ = master1;
    limiter_.Process(out, frames);
    for (int i = 0; i < 2 * frames; ++i) peak = std::max(peak, std::fabs(out[i]));
    float old = peak_.load();
    // Raises the stored peak to this block's if that is higher. A failed exchange reloads old, so
    // the comparison is repeated against the current value.
    while (peak > old && !peak_.compare_exchange_weak(old, peak)) {
    }
    framesMixed_.fetch_add(frames);

    std::lock_guard<std::mutex> lock(mutex_);
    // Copies back only what rendering changes. Volume, pitch, loop and stop requests belong to the
    // control calls and may have changed since the copy.
    for (int i = 0; i < kMaxVoices; ++i) {
        Voice& live = voices_[size_t(i)];
        const Voice& w = work_[size_t(i)];
        // Skips a slot that was given to a new voice during rendering.
        if (!w.active || !live.active || live.generation != w.generation) continue;
        // After a newer seek the rendered position is stale. appliedSeek then still differs from
        // seekSeq, so the next block performs the seek.
        if (live.seekSeq == w.seekSeq) live.pos = w.pos;
        live.appliedSeek = w.appliedSeek;
        live.gain = w.gain;
        live.ramp = w.ramp;
        live.fresh = w.fresh;
        live.finished = w.finished;
    }
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames) const {
    ClipPcm pcm;
    if (!v.clip->TryPcm(pcm)) {
        // Not made yet: the voice waits at its start (a stop ends it).
        if (v.stopRequested) v.finished = true;
        return;
    }
    if (pcm.frames == 0) {
        v.finished = true;
        return;
    }
    const int64_t n = pcm.frames;
    const int ch = pcm.channels;
    const int16_t* data = pcm.data;
    if (v.seekSeq != v.appliedSeek) {
        v.pos = ClampPosition(v.seekPos, double(n), v.loop);
        v.appliedSeek = v.seekSeq;
    }
    const float target = v.scale * v.sourceVolume;
    // A new voice starts at its target gain, leaving the fade-in to ramp alone; later blocks slide
    // from the previous gain to avoid a jump.
    const float g0 = v.fresh ? target : v.gain;
    v.fresh = false;
    // Clip frames per output frame: a 24000 Hz clip at pitch 1 in a 48000 Hz mixer steps by 0.5.
    const double step = double(v.pitch) * pcm.sampleRate / sampleRate_;
    const float startStep = 1.0f / float(kStartRampFrames);
    const float stopStep = 1.0f / float(kStopRampFrames);
    const double len = double(n);
    for (int i = 0; i < frames; ++i) {
        if (v.stopRequested) {
            // Fades from the current ramp, so a voice stopped halfway through its fade-in needs
            // only half of kStopRampFrames.
            v.ramp -= stopStep;
            if (v.ramp <= 0.0f) {
                v.ramp = 0.0f;
                v.finished = true;
                break;
            }
        } else if (v.ramp < 1.0f) {
            v.ramp = std::min(1.0f, v.ramp + startStep);
        }
        float g = (g0 + (target - g0) * float(i + 1) / float(frames)) * v.ramp * kSampleScale;
        // pos is below n on each pass, so i0 is a valid frame. At pos 10.25 the output is frame 10
        // plus a quarter of the way to frame 11.
        int64_t i0 = int64_t(v.pos);
        float f = float(v.pos - double(i0));
        int64_t i1 = i0 + 1;
        bool haveNext = true;
        if (i1 >= n) {
            if (v.loop) i1 = 0;
            else haveNext = false;  // past the last frame the clip is silent
        }
        if (ch == 1) {
            float a = float(data[i0]);
            float b = haveNext ? float(data[i1]) : 0.0f;
            float s = (a + (b - a) * f) * g;
            out[2 * i] += s;
            out[2 * i + 1] += s;
        } else {
            float al = float(data[2 * i0]), ar = float(data[2 * i0 + 1]);
            float bl = haveNext ? float(data[2 * i1]) : 0.0f, br = haveNext ? float(data[2 * i1 + 1]) : 0.0f;
            out[2 * i] += (al + (bl - al) * f) * g;
            out[2 * i + 1] += (ar + (br - ar) * f) * g;
        }
        v.pos += step;
        if (v.pos >= len) {
            if (v.loop) {
                // One step can exceed a short clip, so a single subtraction would not do: length
                // 3, position 2 and step 8 give 10, which wraps to 1.
                v.pos = std::fmod(v.pos, len);
            } else {
                v.finished = true;
                break;
            }
        }
    }
    v.gain = target;
}

}  // namespace engine
