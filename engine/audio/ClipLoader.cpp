/*
 * Resolves a resource path to a file, decodes it and remembers the outcome. load() asks the cache
 * first, then locate() and the decoder, and stores whatever came out, null included. Decoder and
 * cache sit in one static state made at first use, so setDecoder() can drop the clips of the old
 * decoder along with it.
 */
#include "engine/audio/ClipLoader.h"

#include <filesystem>
#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

namespace engine {

namespace {

struct LoaderState {
    std::unique_ptr<ClipDecoder> decoder = makeSndFileDecoder();
    // By assets folder and path; a null entry failed before.
    std::map<std::string, std::shared_ptr<AudioClip>> cache;
};

LoaderState& state() {
    static LoaderState instance;
    return instance;
}

std::optional<std::string> locate(const std::string& path, const ClipDecoder& decoder) {
    if (!Resources::isSafePath(path))
        return Resources::locate(path, {});  // refuses, with its own log line
    for (const std::string& extension : decoder.extensions())
        if (auto file = Resources::locate(path, {extension}))
            return file;
    return std::nullopt;
}

}  // namespace

std::shared_ptr<AudioClip> ClipLoader::load(const std::string& path) {
    LoaderState& s = state();
    // The root is part of the key, so the same path under another assets folder is looked up
    // afresh.
    const std::string key = Resources::root() + '\n' + path;
    if (auto it = s.cache.find(key); it != s.cache.end())
        return it->second;
    std::shared_ptr<AudioClip> clip;
    if (auto file = locate(path, *s.decoder)) {
        std::string error;
        const std::string name = std::filesystem::path(path).stem().string();
        clip = s.decoder->decode(*file, name, error);
        if (!clip)
            logf("ClipLoader.load cannot decode {}: {}", *file, error);
    } else {
        logf("ClipLoader.load no sound file for \"{}\" under \"{}\"", path, Resources::root());
    }
    s.cache[key] = clip;
    return clip;
}

void ClipLoader::setDecoder(std::unique_ptr<ClipDecoder> decoder) {
    state().decoder = decoder ? std::move(decoder) : makeSndFileDecoder();
    state().cache.clear();
}

// Drops only the loader's references: clips held elsewhere live on, and the next load decodes
// again.
void ClipLoader::clearCache() {
    state().cache.clear();
}

}  // namespace engine
