/*
 * Turns short text notations into timed note events and renders a song's parts into a stereo loop.
 * Positions and lengths are counted in sixteenth steps, 16 to a bar, and become seconds only in
 * renderLoop. There each part's notes are mixed onto a mono bus, ducked if requested, then panned
 * into the dry mix and fed to shared reverb and echo sends. The effects and master filters run
 * last, over the whole mix. One seeded Random serves the song's notes in part order, so reordering
 * parts can alter their random detail.
 */
#include "Sequencer.h"

#include <sstream>
#include <stdexcept>

#include "Effects.h"

namespace quarzo::soundgen {

namespace {

// Returns a MIDI note number: A4 gives 12 * 5 + 9 = 69, and Bb3 gives 12 * 4 + 10 = 58. The octave
// belongs to the letter, so Cb4 is 59, just below C4. A missing octave makes stoi throw.
double parsePitch(const std::string& name) {
    static const int pitchClass[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G')
        throw std::invalid_argument("note " + name);
    int value = pitchClass[name[0] - 'A'];
    std::size_t at = 1;
    if (at < name.size() && name[at] == '#')
        value += 1, ++at;
    else if (at < name.size() && name[at] == 'b')
        value -= 1, ++at;
    const int octave = std::stoi(name.substr(at));
    return 12.0 * (octave + 1) + value;
}

double velocityOf(char c) {
    return c == 'X' ? 1.0 : c == 'x' ? 0.72 : 0.45;
}

// Gain curve of the kick-triggered dip: fast down, smooth recovery, once per kick.
Signal duckingCurve(const Song& song, std::size_t frames, double stepSeconds) {
    Signal gain(frames, 1.0f);
    const std::size_t span = toFrames(0.25);
    for (double step : song.kickSteps) {
        const std::size_t start = toFrames(step * stepSeconds);
        for (std::size_t i = 0; i < span; ++i) {
            const double t = double(i) / kSampleRate;
            const double dip = std::min(1.0, t / 0.004) * std::exp(-t / 0.09);
            // The index wraps, so a kick near the end also dips the start of the loop. The minimum
            // lets overlapping kicks keep the deeper dip instead of adding up. With a depth of 0.5
            // the gain is about 0.52 at 4 ms.
            float& g = gain[(start + i) % frames];
            g = std::min(g, static_cast<float>(1.0 - song.duckDepth * dip));
        }
    }
    return gain;
}

}  // namespace

Stereo renderLoop(const Song& song) {
    // At 120 bpm a step lasts 0.125 s and a bar 2 s.
    const double stepSeconds = 60.0 / song.bpm / 4.0;
    const std::size_t frames = toFrames(song.bars * 16 * stepSeconds);
    Random random(song.seed);
    const Signal duck = duckingCurve(song, frames, stepSeconds);

    Stereo dry{Signal(frames, 0.0f), Signal(frames, 0.0f)};
    Signal reverbSend(frames, 0.0f), echoSend(frames, 0.0f);
    const std::size_t haas = toFrames(0.012);
    for (const Part& part : song.parts) {
        Signal bus(frames, 0.0f);
        for (const NoteEvent& note : part.notes) {
            const NoteSpec spec{midiToHz(note.pitch), note.steps * stepSeconds, note.velocity};
            mixIntoLoop(bus, part.instrument(spec, random), toFrames(note.step * stepSeconds), 1.0);
        }
        if (part.ducked)
            for (std::size_t i = 0; i < frames; ++i)
                bus[i] *= duck[i];
        // Pan runs from -1 to 1: -1 gives angle 0 and left only, 0 gives about 0.707 on both
        // sides.
        const double angle = (part.pan + 1.0) * kPi / 4.0;  // constant-power pan
        const double left = std::cos(angle) * part.gain, right = std::sin(angle) * part.gain;
        for (std::size_t i = 0; i < frames; ++i) {
            // Width blends a 12 ms late copy into the right channel only. The index wraps to the
            // loop's end, and adding frames first keeps the unsigned subtraction from
            // underflowing, provided the loop is longer than the delay.
            const float delayed = bus[(i + frames - haas) % frames];
            dry.left[i] += static_cast<float>(bus[i] * left);
            dry.right[i] +=
                static_cast<float>((bus[i] * (1.0 - part.width) + delayed * part.width) * right);
            reverbSend[i] += static_cast<float>(bus[i] * part.gain * part.reverbSend);
            echoSend[i] += static_cast<float>(bus[i] * part.gain * part.echoSend);
        }
    }

    Reverb reverb(song.roomSize, song.roomDamping);
    PingPongDelay echo(song.echoSteps * stepSeconds, song.echoFeedback);
    Biquad reverbHighPass, masterLeft, masterRight;
    reverbHighPass.set(Biquad::Type::HighPass, 280.0, 0.7);  // keeps the low end out of the room
    masterLeft.set(Biquad::Type::HighPass, 25.0, 0.7071);
    masterRight.set(Biquad::Type::HighPass, 25.0, 0.7071);
    // A little air on the whole mix: these loops mostly play through phone speakers.
    Biquad airLeft, airRight;
    airLeft.set(Biquad::Type::HighShelf, 4000.0, 0.7071, 3.0);
    airRight.set(Biquad::Type::HighShelf, 4000.0, 0.7071, 3.0);
    Stereo out{Signal(frames), Signal(frames)};
    // The first pass only fills the reverb, echo and filter states; the second is kept. The loop's
    // start then carries the tails from its end, so the repeat has no seam. Resetting any of these
    // between passes would break that.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < frames; ++i) {
            float reverbLeft, reverbRight, echoLeft, echoRight;
            reverb.process(reverbHighPass.process(reverbSend[i]), reverbLeft, reverbRight);
            echo.process(echoSend[i], echoLeft, echoRight);
            const float left =
                airLeft.process(masterLeft.process(dry.left[i] + reverbLeft + echoLeft));
            const float right =
                airRight.process(masterRight.process(dry.right[i] + reverbRight + echoRight));
            if (pass == 1)
                out.left[i] = left, out.right[i] = right;
        }
    }
    return out;
}

// Reads tokens of the form name/steps from a starting step. From step 0, "C4/4 r/2 E4/2" puts C4
// at 0 and E4 at 6: a rest adds no event but still moves time on.
std::vector<NoteEvent> phrase(double step, const std::string& text, double velocity) {
    std::vector<NoteEvent> events;
    std::istringstream tokens(text);
    std::string token;
    while (tokens >> token) {
        const auto slash = token.find('/');
        if (slash == std::string::npos)
            throw std::invalid_argument("token " + token);
        const double steps = std::stod(token.substr(slash + 1));
        const std::string name = token.substr(0, slash);
        if (name != "r")
            events.push_back({step, steps, parsePitch(name), velocity});
        step += steps;
    }
    return events;
}

std::vector<NoteEvent> pattern(int bar, const std::string& grid, double pitch) {
    return chordPattern(bar, grid, {pitch});
}

// Each character is one step, and trailing dashes lengthen a hit: "x--o" gives a hit at 0 lasting
// 3 steps and one at 3 lasting 1. Other characters are silent. In bar 2, index 4 lands on step 36,
// as bars count from 0.
std::vector<NoteEvent> chordPattern(int bar, const std::string& grid,
                                    const std::vector<double>& chord) {
    std::vector<NoteEvent> events;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const char c = grid[i];
        if (c != 'X' && c != 'x' && c != 'o')
            continue;
        std::size_t length = 1;
        while (i + length < grid.size() && grid[i + length] == '-')
            ++length;
        for (double pitch : chord)
            events.push_back({bar * 16.0 + double(i), double(length), pitch, velocityOf(c)});
    }
    return events;
}

void append(std::vector<NoteEvent>& to, const std::vector<NoteEvent>& events) {
    to.insert(to.end(), events.begin(), events.end());
}

}  // namespace quarzo::soundgen
