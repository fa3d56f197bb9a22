/*
 * Measures a group of channels through the BS.1770 meter and derives one shared gain from the
 * result.
 */
#include "Loudness.h"

#include <algorithm>

#include "Bs1770.h"

namespace quarzo::soundgen {

Levels measureLevels(const std::vector<const Signal*>& channels) {
    // Built on the first call and reused, since the sample rate is the same for each measurement.
    static const loudness::Meter meter(kSampleRate);
    Levels levels;
    if (channels.empty() || channels.front()->empty())
        return levels;
    const loudness::Levels measured = meter.measure(channels);
    levels.peakDb = measured.peakDb;
    levels.rmsDb = measured.rmsDb;
    levels.momentaryMaxLufs = measured.momentaryMaxLufs;
    levels.integratedLufs = measured.integratedLufs;
    return levels;
}

double normaliseTo(const std::vector<Signal*>& channels, const LevelTarget& target) {
    std::vector<const Signal*> view(channels.begin(), channels.end());
    const Levels levels = measureLevels(view);
    const double loudness = target.integrated ? levels.integratedLufs : levels.momentaryMaxLufs;
    double gainDb = target.loudnessLufs - loudness;
    // Peak headroom wins over loudness: wanting +4 dB with a peak at -3 and a ceiling of -1 yields
    // +2 dB.
    gainDb = std::min(gainDb, target.peakCeilingDb - levels.peakDb);
    for (Signal* channel : channels)
        scale(*channel, dbToGain(gainDb));
    return gainDb;
}

}  // namespace quarzo::soundgen
