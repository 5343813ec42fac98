#pragma once
// SoundSynth: renders sound recipes (JSON) into clips.
//
// The game ships no recorded audio; every clip is built from a recipe at
// start-up. A recipe is one of two kinds:
//
//   Effect / ambience:  { "length": s, "layers": [tone, ...], "loop"?: bool }
//   Music loop:         { "music": { "tempo": bpm, "bars": n, "beatsPerBar"?: 4,
//                                    "tracks": [track, ...] } }
//
// Shared clip fields: "stereo" (music: true, else false), "peak" (level the
// clip is normalised to, default 0.8), "echo" {"time" s | "beats" b,
// "feedback", "mix"}, "reverb" {"size", "damp", "mix"}, "tail" (seconds
// rendered past a loop's end, default 4 for music), "crossfade" (seconds).
//
// A tone (an effect layer, a named instrument, or a track's instrument):
//   "wave" sine|square|saw|triangle|pulse|white|pink|brown, "duty" (pulse),
//   "freq" Hz or "note" "A4", "freqEnd" + "sweepTime" + "sweep" exp|lin
//   (pitch sweep), "unison" + "detune" cents, "partials" [[ratio, gain], ..],
//   "fm" {"ratio", "index", "indexEnd", "time"}, "env" {"a","d","s","r"},
//   "filter" {"type" lowpass|highpass|bandpass, "freq", "freqEnd", "q"},
//   "vibrato" {"rate","depth" semitones,"delay"}, "tremolo" {"rate","depth"},
//   "drive" (soft saturation), "gain", "pan" -1..1, "wide" (independent
//   noise per channel).
// An effect layer adds "start" and "dur" (gate seconds), and optionally
// "seq" [note | Hz | null, ...] with "step" seconds (a little melody), or
// "grains" {"rate", "freqMin", "freqMax", "gainMin", "gainMax", "dur"}
// (random short copies of the tone: rain drops, bubbles, sparkle).
// A layer or track may name an instrument of the file ("inst") and
// override any of its fields.
//
// A music track: "inst", "pattern" (tokens "C4", "C4+E4+G4" chords, "x" the
// instrument's own pitch, "r" rest, each with ":beats", and "!" accent /
// "?" soft; "|" is ignored), "step" (default beats per token, 1), "gate"
// (fraction of the step that sounds, 0.9), "octave", "gain", "pan",
// "startBeat". Patterns repeat to fill the loop.
//
// Loops are seamless by construction: they render past their end and fold
// the tail back onto the start (music adds it, so notes ringing over the
// bar line continue after the wrap; ambience cross-fades it).
// A clip is mixed a couple of seconds at a time, each tone rendered on as
// the mix moves on, so a long loop is never held whole as floats, only as
// its 16-bit samples.
// Rendering is deterministic (seeded by the key) and thread-safe.

#include <atomic>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Json.h"

namespace engine {

class SoundSynth {
public:
    // instruments: the file's "instruments" object (may be null or empty);
    // it must outlive the synth.
    explicit SoundSynth(const Json* instruments, int sampleRate = AudioClip::kDefaultSampleRate);

    // Renders the recipe into a clip named key; nullptr with a message
    // (naming the faulty field) when the recipe is broken or silent. A set
    // cancel flag (polled between notes) ends it early: nullptr, "cancelled".
    AudioClipPtr Render(const std::string& key, const Json& recipe, std::string* error,
                        const std::atomic<bool>* cancel = nullptr) const;

    // Estimated relative cost of rendering (to schedule the biggest first).
    static double Cost(const Json& recipe);

    // "A4" = 440 Hz; sharps "#", flats "b", octaves -1..9. False when malformed.
    static bool NoteFrequency(const std::string& name, float& hz);

private:
    const Json* instruments_;
    int sampleRate_;
};

}  // namespace engine
