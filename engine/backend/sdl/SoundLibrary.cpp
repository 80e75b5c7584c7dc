// Files are read on the caller's thread (so a missing file is reported at once, in order with the log) and
// decoded on one helper thread, in the order asked for.
#include "engine/backend/sdl/SoundLibrary.h"

#include <mpg123.h>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {

SoundLibrary::SoundLibrary() : _worker([this] { work(); }) {}

SoundLibrary::~SoundLibrary() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _jobs.clear();
    }
    _wake.notify_all();
    _worker.join();
}

SoundLibrary::Sound* SoundLibrary::get(const std::string& path) {
    auto it = _sounds.find(path);
    if (it != _sounds.end()) return it->second.get();
    std::string bytes;
    std::unique_ptr<Sound> sound;
    if (FileUtils::getInstance().readFile(path, bytes)) {
        sound = std::make_unique<Sound>();
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _jobs.push_back({sound.get(), std::move(bytes)});
        }
        _wake.notify_one();
    } else {
        logError("cannot load sound %s: the file cannot be read", path.c_str());
    }
    return _sounds.emplace(path, std::move(sound)).first->second.get();
}

void SoundLibrary::release(const std::string& path) {
    auto it = _sounds.find(path);
    if (it == _sounds.end()) return;
    // Kept until freeReleased() finds it unused: the decoding thread or a channel may still hold it.
    if (it->second) _released.push_back(std::move(it->second));
    _sounds.erase(it);
}

void SoundLibrary::freeReleased(const std::function<bool(const Sound*)>& inUse) {
    std::erase_if(_released, [&](const std::unique_ptr<Sound>& sound) {
        return sound->isDone() && !inUse(sound.get());
    });
}

void SoundLibrary::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

void SoundLibrary::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_stopping) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
            _busy = true;
        }
        job.sound->_owned = decodeMp3(job.bytes);
        job.sound->_pcm.store(job.sound->_owned.get(), std::memory_order_release);
        job.sound->_done.store(true, std::memory_order_release);
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _busy = false;
        }
        _idle.notify_all();
    }
}

std::unique_ptr<Pcm> SoundLibrary::decodeMp3(const std::string& bytes) {
    mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
    if (!decoder) return nullptr;
    // Always 44.1 kHz stereo 16-bit: mono files are doubled, other rates resampled by the decoder.
    mpg123_param(decoder, MPG123_FLAGS, MPG123_FORCE_STEREO | MPG123_QUIET, 0.0);
    mpg123_param(decoder, MPG123_FORCE_RATE, kRate, 0.0);
    mpg123_format_none(decoder);
    mpg123_format(decoder, kRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    auto pcm = std::make_unique<Pcm>();
    // About 15 bytes of samples for each byte of a 96 kbit/s file: room enough that the buffer does
    // not grow (and copy) as it fills.
    pcm->samples.reserve(bytes.size() * 8 + 8192);
    bool ok = mpg123_open_feed(decoder) == MPG123_OK;
    if (ok) {
        std::vector<unsigned char> out(16384);
        std::size_t done = 0;
        int status = mpg123_decode(decoder, reinterpret_cast<const unsigned char*>(bytes.data()),
                                   bytes.size(), out.data(), out.size(), &done);
        for (;;) {
            const auto* samples = reinterpret_cast<const std::int16_t*>(out.data());
            pcm->samples.insert(pcm->samples.end(), samples, samples + done / 2);
            if (status == MPG123_ERR || status == MPG123_NEED_MORE || status == MPG123_DONE) break;
            status = mpg123_decode(decoder, nullptr, 0, out.data(), out.size(), &done);
        }
        ok = status != MPG123_ERR && !pcm->samples.empty();
    }
    mpg123_delete(decoder);
    if (!ok) return nullptr;
    return pcm;
}

}  // namespace engine
