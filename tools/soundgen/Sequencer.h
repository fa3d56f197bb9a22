#pragma once

#include <string>
#include <vector>

#include "Dsp.h"
#include "Instruments.h"

namespace quarzo::soundgen {

// Positions and lengths count sixteenth notes from the start of the loop.
struct NoteEvent {
    double step;
    double steps;
    double pitch;  // MIDI number (drums ignore it)
    double velocity;
};

struct Part {
    Instrument instrument;
    std::vector<NoteEvent> notes;
    double gain = 1.0;
    double pan = 0.0;    // -1 left, 1 right
    double width = 0.0;  // 0 mono; up to 1 delays one side a little (Haas) for a wide part
    double reverbSend = 0.0;
    double echoSend = 0.0;
    bool ducked = false;  // dips after every kick, which gives the in-game loop its pump
};

struct Song {
    double bpm = 120.0;
    int bars = 8;
    std::vector<Part> parts;
    std::vector<double> kickSteps;  // where the ducking is triggered
    double duckDepth = 0.0;
    double echoSteps = 3.0;  // a dotted eighth
    double echoFeedback = 0.35;
    double roomSize = 0.8;
    double roomDamping = 0.4;
    std::uint64_t seed = 1;
};

// Renders exactly one loop. Note tails that run past the end are folded into the start, and the
// effects are run over two passes with only the second kept, so the end joins the start seamlessly.
Stereo renderLoop(const Song& song);

// "A4/2 C5/2 r/4 E5/8": note or rest "r", then its length in sixteenths; starts at `step`.
std::vector<NoteEvent> phrase(double step, const std::string& text, double velocity);

// One bar of hits on a 16-step grid: 'X' accent, 'x' normal, 'o' soft, '-' holds the previous
// hit, anything else is a rest. Every hit plays `pitch`.
std::vector<NoteEvent> pattern(int bar, const std::string& grid, double pitch);

// Like `pattern`, but each hit plays every pitch of `chord`.
std::vector<NoteEvent> chordPattern(int bar, const std::string& grid,
                                    const std::vector<double>& chord);

void append(std::vector<NoteEvent>& to, const std::vector<NoteEvent>& events);

}  // namespace quarzo::soundgen
