/*
 * Plays each voice on its own OpenAL source, bound to a buffer that is shared by all plays of the
 * same clip. play() uploads the clip if needed, takes a source, starts it and files it under a new
 * id; stop() or tick() later returns the source to the pool through release(). Impl owns the
 * device, context, sources and buffers. open() has to make the context current before any of this,
 * since AL calls act on the current context.
 */
#include "engine/audio/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The ball plays contacts with a volume scale of up to 3.75, and OpenAL caps every source's
// gain at AL_MAX_GAIN, 1 by default.
constexpr float kMaxGain = 4.0f;
// More voices than this at once are not worth the mixing time of a phone.
constexpr std::size_t kMaxVoices = 48;

struct DeviceCloser {
    void operator()(ALCdevice* device) const { alcCloseDevice(device); }
};
// A context must not be current when it is destroyed, so it is detached first; if another one is
// current, that one is left alone.
struct ContextDestroyer {
    void operator()(ALCcontext* context) const {
        if (alcGetCurrentContext() == context)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
};

}  // namespace

struct OpenAlAudioDevice::Impl {
    struct Voice {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip;
        bool paused = false;
    };
    // The weak reference lets tick() notice that a clip is gone without keeping it alive.
    struct Buffer {
        ALuint buffer = 0;
        std::weak_ptr<const AudioClip> clip;
    };

    // Declared before context so that it is destroyed after it: members go in reverse order, and a
    // device can only be closed once its contexts are gone.
    std::unique_ptr<ALCdevice, DeviceCloser> device;
    std::unique_ptr<ALCcontext, ContextDestroyer> context;
    std::string deviceName;
    // Holds busy and free sources alike; its size is what kMaxVoices limits, and the destructor
    // deletes from it.
    std::vector<ALuint> allSources;
    // Sources with no voice and no buffer attached, ready for the next play().
    std::vector<ALuint> freeSources;
    std::map<VoiceId, Voice> voices;
    std::map<std::uint64_t, Buffer> buffers;  // by clip id
    std::set<std::string> reported;           // failures already logged

    // AL refuses to delete a buffer that is attached to a source, so sources are stopped, unbound
    // and deleted first. The context still exists here, as members are destroyed only after this
    // body.
    ~Impl() {
        for (auto& [id, voice] : voices) {
            alSourceStop(voice.source);
            alSourcei(voice.source, AL_BUFFER, 0);
        }
        if (!allSources.empty())
            alDeleteSources(ALsizei(allSources.size()), allSources.data());
        for (auto& [id, buffer] : buffers)
            alDeleteBuffers(1, &buffer.buffer);
    }

    // Logs a failure the first time it happens, not on every frame after.
    void reportOnce(const std::string& what) {
        if (reported.insert(what).second)
            logf("OpenAlAudioDevice: {}", what);
    }

    // alGetError() returns the first error since it was last read and clears it. Callers therefore
    // read it once before the operation, or an older failure would be blamed on this one.
    bool checkError(const char* operation) {
        const ALenum error = alGetError();
        if (error == AL_NO_ERROR)
            return true;
        reportOnce(fmt::format("{} failed with AL error 0x{:x}", operation, error));
        return false;
    }

    // Returns 0 on failure and caches nothing then, so a later play tries the upload again.
    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        if (auto it = buffers.find(clip->id()); it != buffers.end())
            return it->second.buffer;
        ALuint buffer = 0;
        alGetError();
        alGenBuffers(1, &buffer);
        if (!checkError("alGenBuffers"))
            return 0;
        const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // A clip made from its header is decoded here, so its first play() or prepare() bears that
        // cost.
        const auto& samples = clip->samples();
        // AL wants the size in bytes: 1000 stereo frames are 2000 samples, so 4000 bytes.
        alBufferData(buffer, format, samples.data(), ALsizei(samples.size() * sizeof(samples[0])),
                     clip->sampleRate());
        if (!checkError("alBufferData")) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers[clip->id()] = Buffer{buffer, clip};
        return buffer;
    }

    ALuint takeSource() {
        if (!freeSources.empty()) {
            const ALuint source = freeSources.back();
            freeSources.pop_back();
            return source;
        }
        // With 48 sources made and none free, the new sound is dropped rather than an old one cut
        // off.
        if (allSources.size() >= kMaxVoices) {
            reportOnce(
                fmt::format("more than {} sounds at once; the newest are dropped", kMaxVoices));
            return 0;
        }
        ALuint source = 0;
        alGetError();
        alGenSources(1, &source);
        if (!checkError("alGenSources"))
            return 0;
        alSourcef(source, AL_MAX_GAIN, kMaxGain);
        // Placed at the listener itself, with the distance model off in open(), so a sound's
        // loudness comes from its gain alone.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        allSources.push_back(source);
        return source;
    }

    void apply(ALuint source, const VoiceSettings& settings) {
        // A one-shot scale of 3.75 at full volume passes unchanged; a gain of 5 becomes 4 and a
        // negative one 0.
        alSourcef(source, AL_GAIN, std::clamp(settings.gain, 0.0f, kMaxGain));
        // OpenAL needs a pitch above 0.
        alSourcef(source, AL_PITCH, std::clamp(settings.pitch, 0.01f, 4.0f));
        alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    }

    // The source is stopped first because AL rejects a buffer change while it plays. Unbinding
    // then lets tick() delete the buffer once its clip is gone. The iterator is invalid
    // afterwards.
    void release(std::map<VoiceId, Voice>::iterator it) {
        alSourceStop(it->second.source);
        alSourcei(it->second.source, AL_BUFFER, 0);
        freeSources.push_back(it->second.source);
        voices.erase(it);
    }

    ALint sourceState(ALuint source) const {
        // A failed query leaves this value as it is, so the source then counts as stopped.
        ALint value = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &value);
        return value;
    }
};

// Returns null with `error` set on failure; the early returns drop impl, which closes whatever was
// opened so far.
std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::open(std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->device.reset(alcOpenDevice(nullptr));
    if (!impl->device) {
        error = "alcOpenDevice found no output";
        return nullptr;
    }
    impl->context.reset(alcCreateContext(impl->device.get(), nullptr));
    if (!impl->context || !alcMakeContextCurrent(impl->context.get())) {
        error = fmt::format("alcCreateContext failed with ALC error 0x{:x}",
                            alcGetError(impl->device.get()));
        return nullptr;
    }
    if (const ALCchar* name = alcGetString(impl->device.get(), ALC_DEVICE_SPECIFIER))
        impl->deviceName = name;
    alDistanceModel(AL_NONE);
    alListenerf(AL_GAIN, 1.0f);
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(impl)));
}

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlAudioDevice::~OpenAlAudioDevice() = default;

std::string OpenAlAudioDevice::name() const {
    return "OpenAL (" + impl_->deviceName + ")";
}

void OpenAlAudioDevice::prepare(const std::shared_ptr<const AudioClip>& clip) {
    if (clip)
        impl_->bufferFor(clip);
}

VoiceId OpenAlAudioDevice::play(const std::shared_ptr<const AudioClip>& clip,
                                const VoiceSettings& settings) {
    // frames() does not decode, so an empty clip is turned away before any upload.
    if (!clip || clip->frames() == 0)
        return 0;
    const ALuint buffer = impl_->bufferFor(clip);
    if (buffer == 0)
        return 0;
    const ALuint source = impl_->takeSource();
    if (source == 0)
        return 0;
    // Clears errors left by unchecked calls, so that the check below covers just the binding, the
    // settings and the start.
    alGetError();
    alSourcei(source, AL_BUFFER, ALint(buffer));
    impl_->apply(source, settings);
    alSourcePlay(source);
    if (!impl_->checkError("play")) {
        // No voice exists yet for release() to work on, so the source is unbound and returned to
        // the pool by hand.
        alSourcei(source, AL_BUFFER, 0);
        impl_->freeSources.push_back(source);
        return 0;
    }
    const VoiceId id = newVoiceId();
    impl_->voices[id] = Impl::Voice{source, clip, false};
    return id;
}

void OpenAlAudioDevice::change(VoiceId voice, const VoiceSettings& settings) {
    if (auto it = impl_->voices.find(voice); it != impl_->voices.end())
        impl_->apply(it->second.source, settings);
}

void OpenAlAudioDevice::pause(VoiceId voice) {
    if (auto it = impl_->voices.find(voice); it != impl_->voices.end()) {
        alSourcePause(it->second.source);
        it->second.paused = true;
    }
}

void OpenAlAudioDevice::resume(VoiceId voice) {
    // Only a paused voice is started again: alSourcePlay on a playing source would restart it from
    // its beginning.
    if (auto it = impl_->voices.find(voice); it != impl_->voices.end() && it->second.paused) {
        alSourcePlay(it->second.source);
        it->second.paused = false;
    }
}

void OpenAlAudioDevice::stop(VoiceId voice) {
    if (auto it = impl_->voices.find(voice); it != impl_->voices.end())
        impl_->release(it);
}

VoiceState OpenAlAudioDevice::state(VoiceId voice) const {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end())
        return VoiceState::Ended;
    if (it->second.paused)
        return VoiceState::Paused;
    // A source that has run out reads as Ended even before tick() has reclaimed it.
    return impl_->sourceState(it->second.source) == AL_STOPPED ? VoiceState::Ended
                                                               : VoiceState::Playing;
}

void OpenAlAudioDevice::tick(double) {
    // Voices are reclaimed before buffers: a voice may hold the last reference to its clip, and
    // releasing it lets the loop below free the buffer in the same tick.
    for (auto it = impl_->voices.begin(); it != impl_->voices.end();) {
        // Taken beforehand, because release() erases the current entry.
        auto next = std::next(it);
        if (!it->second.paused && impl_->sourceState(it->second.source) == AL_STOPPED)
            impl_->release(it);
        it = next;
    }
    // A clip nobody holds any more cannot be playing (voices hold theirs): free its buffer.
    for (auto it = impl_->buffers.begin(); it != impl_->buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = impl_->buffers.erase(it);
        } else {
            ++it;
        }
    }
}

// Gives the gain as heard in the mix, or -1, which no real gain can be, for an unknown voice.
float OpenAlAudioDevice::sourceGain(VoiceId voice) const {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end())
        return -1.0f;
    // OpenAL keeps the gain as set and clamps it to AL_MAX_GAIN only when mixing.
    ALfloat gain = 0.0f, maxGain = 0.0f;
    alGetSourcef(it->second.source, AL_GAIN, &gain);
    alGetSourcef(it->second.source, AL_MAX_GAIN, &maxGain);
    return std::min(gain, maxGain);
}

std::size_t OpenAlAudioDevice::uploadedClips() const {
    return impl_->buffers.size();
}

}  // namespace engine
