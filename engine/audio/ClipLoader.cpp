#include "engine/audio/ClipLoader.h"

#include <filesystem>
#include <map>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct LoaderState {
    std::string root;
    std::unique_ptr<ClipDecoder> decoder = makeSndFileDecoder();
    std::map<std::string, std::shared_ptr<AudioClip>> cache;  // a null entry: failed before
};

LoaderState& state() {
    static LoaderState instance;
    return instance;
}

std::string resolve(const std::string& path, const ClipDecoder& decoder) {
    namespace fs = std::filesystem;
    const fs::path base = state().root.empty() ? fs::path(path) : fs::path(state().root) / path;
    std::error_code ec;
    if (fs::is_regular_file(base, ec))
        return base.string();
    for (const std::string& extension : decoder.extensions()) {
        fs::path candidate = base;
        candidate += extension;
        if (fs::is_regular_file(candidate, ec))
            return candidate.string();
    }
    return {};
}

}  // namespace

std::shared_ptr<AudioClip> ClipLoader::load(const std::string& path) {
    LoaderState& s = state();
    if (auto it = s.cache.find(path); it != s.cache.end())
        return it->second;
    std::shared_ptr<AudioClip> clip;
    const std::string file = resolve(path, *s.decoder);
    if (file.empty()) {
        logf("ClipLoader.load no sound file for \"{}\" under \"{}\"", path, s.root);
    } else {
        std::string error;
        const std::string name = std::filesystem::path(path).stem().string();
        clip = s.decoder->decode(file, name, error);
        if (!clip)
            logf("ClipLoader.load cannot decode {}: {}", file, error);
    }
    s.cache[path] = clip;
    return clip;
}

void ClipLoader::setRoot(std::string root) {
    if (root != state().root)
        state().cache.clear();
    state().root = std::move(root);
}

const std::string& ClipLoader::root() {
    return state().root;
}

void ClipLoader::setDecoder(std::unique_ptr<ClipDecoder> decoder) {
    state().decoder = decoder ? std::move(decoder) : makeSndFileDecoder();
    state().cache.clear();
}

void ClipLoader::clearCache() {
    state().cache.clear();
}

}  // namespace engine
