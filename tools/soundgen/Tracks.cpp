/*
 * Composes the two music loops as note data and hands them to renderLoop, which does all the
 * synthesis. Each loop function fills one Part per instrument bar by bar, taking the chord from a
 * four-bar progression and the drums from grid strings, then sets the mix and copies the parts
 * into a Song. Positions are absolute sixteenths, so bar n starts at step 16n. The bar number also
 * decides which parts play, and that gives each loop its sections.
 */
#include "Tracks.h"

#include "Sequencer.h"

namespace quarzo::soundgen {

namespace {

using Chord = std::vector<double>;

// Voicings are listed from low to high, which arpeggiate and the pads rely on when they pick notes
// by index.
struct Harmony {
    Chord voicing;  // the comping chord, around middle C
    double root;    // bass root
};

std::vector<double> raised(const Chord& chord, double semitones) {
    std::vector<double> out;
    for (double p : chord)
        out.push_back(p + semitones);
    return out;
}

// Chord tones climbing and falling, one per `every` sixteenths, over one bar.
std::vector<NoteEvent> arpeggiate(int bar, const Chord& chord, const std::vector<int>& order,
                                  double every, double velocity) {
    std::vector<NoteEvent> events;
    // The bar is filled by position, so `every` 2.0 gives 8 notes and 1.0 gives 16; `order` starts
    // again when it runs out.
    for (std::size_t i = 0; i * every < 16.0; ++i) {
        const int index = order[i % order.size()];
        // An index past the chord's last note wraps to its start, an octave higher: with four
        // notes, index 4 is the first note plus 12. Both `chord` and `order` must hold at least
        // one entry, since their sizes are divisors here.
        const double pitch = chord[index % chord.size()] + 12.0 * (index / int(chord.size()));
        const double accent = i % 4 == 0 ? 1.0 : 0.8;
        // Sounding for 0.9 of the spacing leaves a small gap before the next note.
        events.push_back({bar * 16.0 + i * every, every * 0.9, pitch, velocity * accent});
    }
    return events;
}

// Start and length in sixteenths within the bar, and semitones above the chord's root. The lengths
// in kMenuBass add up to 16, so the pattern fills the bar.
struct BassHit {
    double step, steps, interval;
};
// Root, root, fifth, octave: a relaxed walk under each chord.
constexpr BassHit kMenuBass[] = {{0, 6, 0}, {6, 4, 0}, {10, 4, 7}, {14, 2, 12}};

}  // namespace

// Builds the loop in three sections of four bars: an opening without claps or lead, a middle where
// they replace the arpeggio, and a close with all three. No kick steps are given and the duck
// depth stays 0, so nothing pumps. The length is 48 beats at 110 BPM, about 26.2 s.
Stereo menuLoop() {
    using namespace instruments;
    // IV - V - iii - vi, three times.
    const Harmony progression[] = {
        {{53, 57, 60, 64}, 41},  // Fmaj7
        {{55, 59, 62, 64}, 43},  // G6
        {{52, 55, 59, 62}, 40},  // Em7
        {{57, 60, 64, 67}, 45},  // Am7
    };
    // One phrase per bar for bars 4 to 11, each adding up to 16 sixteenths with rests included. A
    // longer song needs more phrases, because the index below is simply bar - 4.
    const char* melody[] = {
        "r/2 A4/2 C5/2 F5/4 E5/2 C5/4", "D5/2 E5/2 D5/2 B4/6 G4/4",
        "r/2 G4/2 B4/2 E5/4 D5/2 B4/4", "C5/6 B4/2 A4/8",
        "r/2 A4/2 C5/2 F5/4 G5/2 A5/4", "G5/2 F5/2 E5/2 D5/6 B4/4",
        "r/2 B4/2 E5/2 G5/4 E5/2 D5/4", "E5/4 C5/2 D5/2 C5/4 A4/4",
    };

    Song song;
    song.bpm = 110.0;
    song.bars = 12;
    song.echoSteps = 3.0;
    song.echoFeedback = 0.32;
    song.roomSize = 0.82;
    song.roomDamping = 0.45;
    song.seed = 1100;

    Part kicks{kick}, snares{snare}, claps{clap}, hats{closedHat}, shakers{shaker};
    Part bass{roundBass}, keys{electricPiano}, pads{pad}, arp{pluck}, lead{softLead};
    for (int bar = 0; bar < song.bars; ++bar) {
        const Harmony& h = progression[bar % 4];
        const bool full = bar >= 4;
        const bool last = bar == song.bars - 1;
        append(kicks.notes, pattern(bar, full ? "X------x--X-----" : "X---------X-----", 0));
        // The last bar swaps the plain backbeat for a fill that leads back into the start of the
        // loop.
        append(snares.notes, pattern(bar, last ? "----X-------xxXX" : "----x-------x---", 0));
        if (full)
            append(claps.notes, pattern(bar, "----x-------x---", 0));
        append(hats.notes, pattern(bar, "o-x-o-x-o-x-o-xo", 0));
        append(shakers.notes, pattern(bar, "oooxoooxoooxooox", 0));
        // Each note is held for 92 percent of its slot, so a 6-step note sounds for 5.52 steps,
        // and the one on the downbeat is the loudest.
        for (const BassHit& hit : kMenuBass)
            bass.notes.push_back({bar * 16.0 + hit.step, hit.steps * 0.92, h.root + hit.interval,
                                  hit.step == 0 ? 1.0 : 0.8});
        append(keys.notes, chordPattern(bar, "x-----o---x-----", h.voicing));
        // Two notes of the chord, its first and third, are held through the whole bar.
        pads.notes.push_back({bar * 16.0, 16.0, h.voicing[0], 0.5});
        pads.notes.push_back({bar * 16.0, 16.0, h.voicing[2], 0.5});
        // Index 4 in the order reaches the octave: Fmaj7 raised by 12 runs 65 69 72 76 77 76 72
        // 69.
        if (bar < 4 || bar >= 8)
            append(arp.notes,
                   arpeggiate(bar, raised(h.voicing, 12), {0, 1, 2, 3, 4, 3, 2, 1}, 2.0, 0.8));
        if (full)
            append(lead.notes, phrase(bar * 16.0, melody[bar - 4], 0.85));
    }
    kicks.gain = 0.75;
    snares.gain = 0.4, snares.reverbSend = 0.25;
    claps.gain = 0.4, claps.reverbSend = 0.35, claps.pan = 0.05;
    hats.gain = 0.5, hats.pan = 0.25;
    shakers.gain = 0.35, shakers.pan = -0.35;
    bass.gain = 0.42;
    keys.gain = 0.26, keys.pan = -0.15, keys.reverbSend = 0.3, keys.width = 0.5;
    pads.gain = 0.1, pads.reverbSend = 0.5, pads.width = 1.0;
    arp.gain = 0.24, arp.pan = 0.35, arp.echoSend = 0.45, arp.reverbSend = 0.2;
    lead.gain = 0.34, lead.pan = -0.05, lead.echoSend = 0.25, lead.reverbSend = 0.35;
    // The parts are copied here, so notes, gains and sends must all be set before this line.
    song.parts = {kicks, snares, claps, hats, shakers, bass, keys, pads, arp, lead};
    return renderLoop(song);
}

// Builds two halves of eight bars: the groove alone, then the same groove with the lead melody on
// top. Every beat is recorded as a ducking trigger, and the parts marked `ducked` dip on it. The
// length is 64 beats at 128 BPM, exactly 30 s.
Stereo gameLoop() {
    using namespace instruments;
    // i - VI - III - VII, four times.
    const Harmony progression[] = {
        {{57, 60, 64}, 33},  // Am
        {{57, 60, 65}, 29},  // F
        {{55, 60, 64}, 36},  // C
        {{55, 59, 62}, 31},  // G
    };
    // One phrase for each bar of the second half, 16 sixteenths long, read as bar - 8.
    const char* melody[] = {
        "A5/3 A5/3 C6/2 B5/2 A5/2 E5/4", "F5/3 F5/3 A5/2 G5/2 F5/2 C5/4",
        "E5/3 E5/3 G5/2 F5/2 E5/2 G5/4", "D5/3 D5/3 G5/2 B5/4 D6/4",
        "A5/3 A5/3 C6/2 B5/2 A5/2 E6/4", "F6/3 E6/3 C6/2 A5/2 G5/2 A5/4",
        "G5/3 E5/3 G5/2 C6/4 E6/4",      "D6/4 C6/2 B5/4 G5/6",
    };

    Song song;
    song.bpm = 128.0;
    song.bars = 16;
    song.echoSteps = 3.0;
    song.echoFeedback = 0.3;
    song.roomSize = 0.7;
    song.roomDamping = 0.5;
    song.duckDepth = 0.55;
    song.seed = 1280;

    Part kicks{kick}, claps{clap}, snares{snare}, hats{closedHat}, openHats{openHat};
    Part bass{drivingBass}, stabs{stab}, pads{pad}, arp{pluck}, lead{brightLead};
    for (int bar = 0; bar < song.bars; ++bar) {
        const Harmony& h = progression[bar % 4];
        const bool second = bar >= 8;
        append(kicks.notes, pattern(bar, "X---X---X---X---", 0));
        // These steps must match the X marks of the kick pattern above, or the pump drifts off the
        // drum: bar 1 gives 16, 20, 24 and 28.
        for (int beat = 0; beat < 4; ++beat)
            song.kickSteps.push_back(bar * 16.0 + beat * 4.0);
        append(claps.notes, pattern(bar, "----X-------X---", 0));
        // Snares play only as fills, a short one into the second half and a longer one into the
        // loop point.
        if (bar == 7)
            append(snares.notes, pattern(bar, "--------------xX", 0));
        if (bar == 15)
            append(snares.notes, pattern(bar, "--------oxoxxxXX", 0));
        append(hats.notes, pattern(bar, "xoxoxoxoxoxoxoxX", 0));
        append(openHats.notes, pattern(bar, "--x---x---x---x-", 0));
        // No bass note starts on a kick step; the hits fall on the three sixteenths between kicks.
        append(bass.notes, pattern(bar, "-xXx-xXx-xXx-xXx", h.root));
        // Relies on this bar's hits having just been appended, so that the last event is the one
        // on step 15.
        bass.notes.back().pitch += 12.0;  // an octave jump at the end of each bar
        append(stabs.notes, chordPattern(bar, "--x---x---x---xo", h.voicing));
        pads.notes.push_back({bar * 16.0, 16.0, h.voicing[0] + 12.0, 0.5});
        pads.notes.push_back({bar * 16.0, 16.0, h.voicing[2], 0.5});
        // Indices 3 to 5 repeat the triad an octave up, so Am runs 69 72 76 81 84 88 84 81, twice
        // per bar. It plays more softly once the lead has entered.
        append(arp.notes, arpeggiate(bar, raised(h.voicing, 12), {0, 1, 2, 3, 4, 5, 4, 3}, 1.0,
                                     second ? 0.6 : 0.85));
        if (second)
            append(lead.notes, phrase(bar * 16.0, melody[bar - 8], 0.9));
    }
    kicks.gain = 0.8;
    claps.gain = 0.5, claps.reverbSend = 0.3;
    snares.gain = 0.35, snares.reverbSend = 0.2;
    hats.gain = 0.42, hats.pan = 0.3;
    openHats.gain = 0.36, openHats.pan = -0.2;
    bass.gain = 0.3, bass.ducked = true;
    stabs.gain = 0.22, stabs.ducked = true, stabs.reverbSend = 0.35, stabs.width = 0.6;
    pads.gain = 0.07, pads.ducked = true, pads.reverbSend = 0.4, pads.width = 1.0;
    arp.gain = 0.22, arp.pan = -0.3, arp.echoSend = 0.4, arp.ducked = true;
    lead.gain = 0.32, lead.pan = 0.1, lead.echoSend = 0.25, lead.reverbSend = 0.3;
    song.parts = {kicks, claps, snares, hats, openHats, bass, stabs, pads, arp, lead};
    return renderLoop(song);
}

}  // namespace quarzo::soundgen
