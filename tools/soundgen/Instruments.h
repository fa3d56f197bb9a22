#pragma once

#include <functional>

#include "Dsp.h"

namespace quarzo::soundgen {

struct NoteSpec {
    double freq;
    double length;  // seconds the note is held; the instrument adds its own release
    double velocity;
};

// An instrument renders one note, tail included, as mono.
using Instrument = std::function<Signal(const NoteSpec&, Random&)>;

namespace instruments {

Signal kick(const NoteSpec& note, Random& random);
Signal snare(const NoteSpec& note, Random& random);
Signal clap(const NoteSpec& note, Random& random);
Signal closedHat(const NoteSpec& note, Random& random);
Signal openHat(const NoteSpec& note, Random& random);
Signal shaker(const NoteSpec& note, Random& random);
Signal roundBass(const NoteSpec& note, Random& random);    // warm, for the menu
Signal drivingBass(const NoteSpec& note, Random& random);  // saw with a snappy filter
Signal electricPiano(const NoteSpec& note, Random& random);
Signal pad(const NoteSpec& note, Random& random);
Signal pluck(const NoteSpec& note, Random& random);
Signal stab(const NoteSpec& note, Random& random);
Signal softLead(const NoteSpec& note, Random& random);
Signal brightLead(const NoteSpec& note, Random& random);

}  // namespace instruments
}  // namespace quarzo::soundgen
