// Sound files by path, decoded from MP3 to 44.1 kHz stereo samples on a helper thread of their own, so that
// preloading never holds up the first frame; a sound asked to play before it is decoded starts once it is.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/** Interleaved 16-bit stereo samples at 44.1 kHz. */
struct Pcm {
    std::vector<std::int16_t> samples;
    std::size_t getFrameCount() const { return samples.size() / 2; }
};

class SoundLibrary {
  public:
    static constexpr int kRate = 44100;

    /** One file's sound. Its samples appear (once, from the decoding thread) when decoded. */
    class Sound {
      public:
        /** The decoded samples, or null while decoding or when decoding failed. */
        const Pcm* getPcm() const { return _pcm.load(std::memory_order_acquire); }
        /** Whether decoding is over (with samples or without). */
        bool isDone() const { return _done.load(std::memory_order_acquire); }
        bool hasFailed() const { return isDone() && getPcm() == nullptr; }

      private:
        friend class SoundLibrary;
        std::unique_ptr<Pcm> _owned;
        std::atomic<const Pcm*> _pcm{nullptr};
        std::atomic<bool> _done{false};
    };

    SoundLibrary();
    ~SoundLibrary();
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    /** The sound of a file, its decoding queued on first request; null (logged once per file) when the
        file cannot be read. */
    Sound* get(const std::string& path);
    /** Forgets a file's sound: a later get() reads and decodes it again. Its samples are freed by
        freeReleased() once its decoding is over and nothing plays it. */
    void release(const std::string& path);
    /** Frees the released sounds whose decoding is over and for which `inUse` is false. */
    void freeReleased(const std::function<bool(const Sound*)>& inUse);
    /** Waits until every queued file is decoded (tests). */
    void waitUntilIdle();

    /** Decodes MP3 bytes; null when they hold no sound. */
    static std::unique_ptr<Pcm> decodeMp3(const std::string& bytes);

  private:
    struct Job {
        Sound* sound;
        std::string bytes;
    };
    void work();

    std::map<std::string, std::unique_ptr<Sound>> _sounds;  // null for files that cannot be read
    std::vector<std::unique_ptr<Sound>> _released;
    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    std::deque<Job> _jobs;
    bool _busy = false;
    bool _stopping = false;
    std::thread _worker;
};

}  // namespace engine
