// The game's music and sound-effect calls, forwarded to the platform's device and recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/BoundedRecord.h"
#include "engine/services/AudioDevice.h"

namespace engine {

/** One playEffect call as recorded: asset-relative file and the arguments given. */
struct EffectPlay {
    std::uint64_t tick = 0;
    std::string file;
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    bool operator==(const EffectPlay&) const = default;
};

/** The background music last asked for. */
struct MusicState {
    std::string file;
    bool playing = false;
    bool loop = false;
    bool operator==(const MusicState&) const = default;
};

/** One preload call as recorded. */
struct AudioPreload {
    enum class Kind { Music, Effect };
    Kind kind = Kind::Effect;
    std::string file;
    bool operator==(const AudioPreload&) const = default;
};

class AudioEngine {
  public:
    /** What playEffect returns when no device plays the sound. */
    static constexpr int kNoEffect = -1;

    static AudioEngine& getInstance();

    /** The device sounds go to (not owned); null keeps the engine silent but still recording. The
        current volumes are handed to a new device. */
    void setDevice(AudioDevice* device);
    AudioDevice* getDevice() const { return _device; }
    /** Where recorded effects take their tick from (default: always 0). */
    void setTickSource(std::function<std::uint64_t()> tickSource);

    /** Asset-relative file names, e.g. "sounds/tick2.mp3"; the device gets full paths. */
    void preloadBackgroundMusic(const std::string& file);
    void preloadEffect(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    /** The device's answer (music that ended on its own is not playing); with no device, the record's. */
    bool isBackgroundMusicPlaying() const;
    /** Plays an effect; the device's id for it, or kNoEffect with no device. */
    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f);
    void resumeAllEffects();

    /** Volumes are clamped to [0, 1]. */
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }

    /** Every effect played since the last clearRecord(), in order. */
    const std::vector<EffectPlay>& getEffectRecord() const { return _effectRecord.entries(); }
    /** The record keeps at most this many of the newest plays. */
    static constexpr std::size_t kEffectRecordCapacity = BoundedRecord<EffectPlay>::kDefaultCapacity;
    const MusicState& getMusicState() const { return _music; }
    /** Every preload call, in order. */
    const std::vector<AudioPreload>& getPreloads() const { return _preloads; }
    /** Forgets the recorded effects; music state, preloads and volumes stay. */
    void clearRecord() { _effectRecord.clear(); }
    /** Back to the start: no device, no tick source, full volumes, nothing recorded. */
    void resetForTests();

  private:
    AudioEngine() = default;

    AudioDevice* _device = nullptr;
    std::function<std::uint64_t()> _tickSource;
    BoundedRecord<EffectPlay> _effectRecord;
    std::vector<AudioPreload> _preloads;
    MusicState _music;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
};

}  // namespace engine
