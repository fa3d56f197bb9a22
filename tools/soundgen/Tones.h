#pragma once

#include "Dsp.h"

namespace quarzo::soundgen {

struct ChipVoice {
    Oscillator::Shape shape = Oscillator::Shape::Square;
    double pulseWidth = 0.5;
    double attack = 0.003;
    double decay = 0.0;  // 0 holds the level; otherwise the 1/e time of its fall
    double release = 0.02;
    double vibratoSemitones = 0.0;  // depth of a 5.5 Hz vibrato that fades in after 120 ms
    double brightness = 6.0;        // low-pass cutoff as a multiple of the note frequency
};

// A game-console style tone: band-limited wave, low-passed, enveloped without clicks.
// `length` is the held part; the release follows it.
Signal chipTone(double freq, double length, const ChipVoice& voice);

// A small struck bar ("ding"): fundamental, octave and the bar's inharmonic partials.
Signal bellTone(double freq, double decay, double brightness);

// Scattered tiny high pings, the glitter on top of a reward sound.
Signal sparkle(Random& random, double length, double pingsPerSecond, double lowHz, double highHz);

// Plays `tone` at each of `notes` (MIDI numbers), `step` seconds apart, into one signal.
template <typename MakeTone>
Signal arpeggio(const std::vector<double>& notes, double step, MakeTone makeTone) {
    Signal out;
    for (std::size_t i = 0; i < notes.size(); ++i)
        mixInto(out, makeTone(midiToHz(notes[i]), i), toFrames(step * double(i)), 1.0);
    return out;
}

}  // namespace quarzo::soundgen
