#include "Jingles.h"

#include "Modal.h"
#include "Tones.h"

namespace quarzo::soundgen {

namespace {

Signal finish(Signal signal) {
    removeDc(signal);
    fadeIn(signal, 0.001);
    trimTail(signal, -50.0, 0.05);
    return signal;
}

ChipVoice beepVoice() {
    ChipVoice voice;
    voice.shape = Oscillator::Shape::Square;
    voice.attack = 0.004;
    voice.release = 0.018;
    voice.brightness = 4.0;
    return voice;
}

// Brassy lead for fanfares: a narrow pulse, slightly decaying, with vibrato on held notes.
ChipVoice fanfareVoice(double decay) {
    ChipVoice voice;
    voice.shape = Oscillator::Shape::Pulse;
    voice.pulseWidth = 0.3;
    voice.attack = 0.006;
    voice.decay = decay;
    voice.release = 0.06;
    voice.vibratoSemitones = 0.25;
    voice.brightness = 3.5;
    return voice;
}

}  // namespace

Signal buttonClick() {
    Random random(800);
    // A quick upward chirp: the pitch leaps from 1.35 kHz to 2.3 kHz in the first milliseconds.
    const std::vector<Mode> chirp = {{2300.0, 1.0, 0.018, 0.58, 0.006},
                                     {4600.0, 0.18, 0.01, 0.58, 0.006}};
    Signal out = modalSum(chirp, 0.09, 0.0007);
    // A soft tick under the chirp; band-limited, a broadband click would sound like a fault.
    mixInto(out, noiseBurst(random, 0.01, 0.0005, 0.0015, Biquad::Type::BandPass, 4500.0, 1.0), 0,
            0.12);
    return finish(std::move(out));
}

Signal countDownTick() {
    // An LED display's beep: a soft attack, then the tone dies away instead of holding, so a
    // tick every second reads as a pulse rather than a buzz. Mostly the fundamental (a low-pass
    // near the third harmonic) with a touch of its octave-and-fifth for the electronic edge.
    ChipVoice voice = beepVoice();
    voice.attack = 0.006;
    voice.decay = 0.055;
    voice.release = 0.05;
    voice.brightness = 2.2;
    Signal out = chipTone(midiToHz(91), 0.07, voice);  // G6, a watch-alarm pitch
    ChipVoice soft = voice;
    soft.shape = Oscillator::Shape::Triangle;
    soft.brightness = 4.0;
    mixInto(out, chipTone(midiToHz(91), 0.07, soft), 0, 0.6);
    return finish(std::move(out));
}

Signal readyGo() {
    Signal out(toFrames(0.5), 0.0f);
    mixInto(out, chipTone(midiToHz(81), 0.16, beepVoice()), toFrames(0.5), 0.8);  // A5
    ChipVoice go = beepVoice();
    go.decay = 0.35;
    go.release = 0.2;
    go.vibratoSemitones = 0.15;
    const std::size_t goAt = toFrames(1.3);
    mixInto(out, chipTone(midiToHz(93), 0.42, go), goAt, 0.7);   // A6
    mixInto(out, chipTone(midiToHz(88), 0.42, go), goAt, 0.35);  // E6 under it: a bright fifth
    mixInto(out, bellTone(midiToHz(93), 0.25, 0.6), goAt, 0.35);
    Random random(801);
    mixInto(out, sparkle(random, 0.5, 40.0, 3000.0, 7000.0), goAt, 0.12);
    return finish(std::move(out));
}

Signal goal() {
    Random random(810);
    Signal out = bellTone(midiToHz(84), 0.35, 1.0);                       // C6
    mixInto(out, bellTone(midiToHz(91), 0.3, 0.8), toFrames(0.09), 0.8);  // G6
    mixInto(out, sparkle(random, 0.5, 30.0, 3500.0, 8000.0), toFrames(0.05), 0.15);
    return finish(std::move(out));
}

Signal goalClear() {
    Random random(811);
    Signal out = arpeggio({79, 84, 88, 91}, 0.065,
                          [](double f, std::size_t) { return bellTone(f, 0.3, 0.9); });
    mixInto(out, sparkle(random, 0.6, 45.0, 3500.0, 9000.0), toFrames(0.12), 0.18);
    return finish(std::move(out));
}

Signal goalClearSpecial() {
    Random random(812);
    Signal out = arpeggio({84, 88, 91, 96, 100}, 0.055, [](double f, std::size_t i) {
        return bellTone(f, i == 4 ? 0.55 : 0.3, 0.9);
    });
    // The closing chord held by the fanfare voice under the bells.
    const std::size_t chordAt = toFrames(0.275);
    for (double note : {72.0, 76.0, 79.0, 84.0})
        mixInto(out, chipTone(midiToHz(note), 0.45, fanfareVoice(0.5)), chordAt, 0.16);
    mixInto(out, sparkle(random, 1.0, 60.0, 3000.0, 10000.0), toFrames(0.1), 0.2);
    return finish(std::move(out));
}

Signal bonusOpen() {
    Random random(813);
    // An upward sweep of glitter that settles on a soft major chord.
    Signal out(toFrames(1.4), 0.0f);
    for (int p = 0; p < 48; ++p) {
        const double x = p / 48.0;
        const double freq = 1200.0 * std::pow(5.0, x) * random.range(0.97, 1.03);
        const std::vector<Mode> ping = {{freq, 0.6 + 0.4 * x, 0.06}};
        mixInto(out, modalSum(ping, 0.4, 0.0006), toFrames(0.6 * x), 0.35);
    }
    for (double note : {84.0, 88.0, 91.0})
        mixInto(out, bellTone(midiToHz(note), 0.5, 0.6), toFrames(0.6), 0.35);
    mixInto(out, sparkle(random, 0.7, 40.0, 4000.0, 10000.0), toFrames(0.6), 0.15);
    return finish(std::move(out));
}

Signal newRecord() {
    Random random(820);
    // C major, climbing two octaves, then a held top chord.
    Signal out = arpeggio({72, 76, 79, 84, 88, 91}, 0.085, [](double f, std::size_t) {
        return chipTone(f, 0.07, fanfareVoice(0.2));
    });
    mixInto(out,
            arpeggio({72, 76, 79, 84, 88, 91}, 0.085,
                     [](double f, std::size_t) { return bellTone(f * 2.0, 0.12, 0.5); }),
            0, 0.25);
    const std::size_t chordAt = toFrames(0.085 * 6);
    for (double note : {84.0, 88.0, 91.0, 96.0})
        mixInto(out, chipTone(midiToHz(note), 0.6, fanfareVoice(0.9)), chordAt, 0.32);
    mixInto(out, sparkle(random, 0.9, 50.0, 3500.0, 9000.0), chordAt, 0.2);
    return finish(std::move(out));
}

Signal gameOver() {
    // Falling through C minor and landing low with a sagging pitch: a friendly "aww".
    ChipVoice voice = fanfareVoice(0.4);
    voice.shape = Oscillator::Shape::Triangle;
    voice.brightness = 8.0;
    Signal out = arpeggio({79, 75, 72, 67, 63}, 0.16,
                          [&](double f, std::size_t) { return chipTone(f, 0.13, voice); });
    ChipVoice square = fanfareVoice(0.4);
    square.brightness = 3.0;
    mixInto(out,
            arpeggio({79, 75, 72, 67, 63}, 0.16,
                     [&](double f, std::size_t) { return chipTone(f, 0.13, square); }),
            0, 0.3);
    const std::size_t lastAt = toFrames(0.16 * 5);
    Signal last(toFrames(0.9));
    Oscillator low(Oscillator::Shape::Triangle), lowSquare(Oscillator::Shape::Square);
    Svf lowPass;
    for (std::size_t i = 0; i < last.size(); ++i) {
        const double t = double(i) / kSampleRate;
        const double f = midiToHz(60) * std::pow(2.0, -0.6 / 12.0 * std::min(1.0, t / 0.6));
        lowPass.set(2200.0 * std::exp(-t / 0.4) + 300.0, 0.9);  // closing "wah"
        const double env = std::min(1.0, t / 0.005) * std::exp(-t / 0.35);
        last[i] =
            static_cast<float>(env * (low.next(f) + 0.4 * lowPass.process(lowSquare.next(f)).low));
    }
    mixInto(out, last, lastAt, 0.9);
    return finish(std::move(out));
}

Signal passLevel() {
    Random random(821);
    // "Ta-da-daaa": two pickups and a bright held chord.
    Signal out = chipTone(midiToHz(79), 0.08, fanfareVoice(0.3));
    mixInto(out, chipTone(midiToHz(84), 0.08, fanfareVoice(0.3)), toFrames(0.11), 1.0);
    const std::size_t chordAt = toFrames(0.24);
    for (double note : {76.0, 79.0, 84.0, 88.0})
        mixInto(out, chipTone(midiToHz(note), 0.55, fanfareVoice(0.8)), chordAt, 0.4);
    mixInto(out, bellTone(midiToHz(96), 0.3, 0.7), chordAt, 0.35);
    mixInto(out, sparkle(random, 0.8, 45.0, 3500.0, 9000.0), chordAt, 0.18);
    return finish(std::move(out));
}

Signal getCoins() {
    Random random(830);
    ChipVoice voice = beepVoice();
    voice.brightness = 5.0;
    Signal out = chipTone(midiToHz(83), 0.065, voice);  // B5
    ChipVoice held = voice;
    held.decay = 0.16;
    held.release = 0.12;
    mixInto(out, chipTone(midiToHz(88), 0.3, held), toFrames(0.075), 1.0);  // E6
    mixInto(out, sparkle(random, 0.3, 40.0, 5000.0, 10000.0), toFrames(0.08), 0.12);
    return finish(std::move(out));
}

}  // namespace quarzo::soundgen
