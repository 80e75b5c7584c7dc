// The state lives on the page's side (Module.zanticAudio): audio buffers and nodes are JavaScript objects.
#include "engine/backend/web/WebAudioDevice.h"

#include <emscripten.h>

namespace engine {

namespace {

// clang-format off
EM_JS(void, zanticAudioInit, (), {
    if (Module.zanticAudio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    const audio = Module.zanticAudio = {context: null, buffers: new Map(), effects: new Map(), nextId: 1,
                                        music: null, wantedMusic: null, musicVolume: 1, effectsVolume: 1};
    if (!Context) return;
    audio.context = new Context();
    audio.musicGain = audio.context.createGain();
    audio.musicGain.connect(audio.context.destination);
    audio.effectsGain = audio.context.createGain();
    audio.effectsGain.connect(audio.context.destination);
    audio.load = (path) => {
        let entry = audio.buffers.get(path);
        if (entry) return entry;
        entry = {buffer: null, failed: false};
        audio.buffers.set(path, entry);
        let bytes;
        try { bytes = FS.readFile(path); } catch (e) { entry.failed = true; return entry; }
        audio.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
            .then((buffer) => {
                entry.buffer = buffer;
                if (audio.wantedMusic && audio.wantedMusic.path === path) audio.startMusic();
            }, () => { entry.failed = true; });
        return entry;
    };
    audio.startMusic = () => {
        const wanted = audio.wantedMusic;
        const entry = wanted && audio.buffers.get(wanted.path);
        if (!entry || !entry.buffer) return;
        const source = audio.context.createBufferSource();
        source.buffer = entry.buffer;
        source.loop = wanted.loop;
        source.connect(audio.musicGain);
        source.onended = () => { if (audio.music === source) audio.music = null; };
        source.start();
        audio.music = source;
    };
    audio.stopMusic = () => {
        audio.wantedMusic = null;
        if (audio.music) { const music = audio.music; audio.music = null; music.stop(); }
    };
});

// Loading is keyed by path alone, so music and effects share one decoded buffer. Without a context
// `audio.load` was never defined, hence the check.
EM_JS(void, zanticAudioPreload, (const char* path), {
    const audio = Module.zanticAudio;
    if (audio.context) audio.load(UTF8ToString(path));
});

// stopMusic clears `wantedMusic`, so it has to run before the new request is stored. If the buffer
// is already decoded, startMusic plays it now; otherwise it returns and the decode callback in
// `load` starts it later, provided the same path is still wanted.
EM_JS(void, zanticAudioPlayMusic, (const char* path, int loop), {
    const audio = Module.zanticAudio;
    if (!audio.context) return;
    audio.stopMusic();
    audio.wantedMusic = {path: UTF8ToString(path), loop: !!loop};
    audio.load(audio.wantedMusic.path);
    audio.startMusic();
});

// The path is taken before stopMusic, which forgets it. Releasing drops the cached entry, so the
// next use of that path reads and decodes the file again.
EM_JS(void, zanticAudioStopMusic, (int release), {
    const audio = Module.zanticAudio;
    if (!audio.context) return;
    const path = audio.wantedMusic && audio.wantedMusic.path;
    audio.stopMusic();
    if (release && path) audio.buffers.delete(path);
});

// A track still being decoded counts as playing: `wantedMusic` is set before any source exists.
EM_JS(int, zanticAudioMusicPlaying, (), {
    const audio = Module.zanticAudio;
    return audio.music || audio.wantedMusic ? 1 : 0;
});

// An effect whose buffer is not decoded yet is not queued: the call starts the load and returns
// -1, and a later call can play it. Ids start at 1, so they never collide with -1. Sound runs from
// source through its own gain, then the optional panner, to the shared effects gain. A pitch of
// zero or less plays at normal speed.
EM_JS(int, zanticAudioPlayEffect, (const char* path, int loop, float pitch, float pan, float gain), {
    const audio = Module.zanticAudio;
    if (!audio.context) return -1;
    const entry = audio.load(UTF8ToString(path));
    if (!entry.buffer) return -1;
    const source = audio.context.createBufferSource();
    source.buffer = entry.buffer;
    source.loop = !!loop;
    source.playbackRate.value = pitch > 0 ? pitch : 1;
    const volume = audio.context.createGain();
    volume.gain.value = gain;
    let last = volume;
    if (pan !== 0 && audio.context.createStereoPanner) {
        // Inserted only for a non-zero pan where the browser has this node; otherwise `last` stays
        // the gain and the effect plays centred.
        const panner = audio.context.createStereoPanner();
        panner.pan.value = pan;
        volume.connect(panner);
        last = panner;
    }
    source.connect(volume);
    last.connect(audio.effectsGain);
    const id = audio.nextId++;
    audio.effects.set(id, source);
    source.onended = () => audio.effects.delete(id);
    source.start();
    return id;
});

// Browsers may keep a context suspended until the user interacts with the page. A refused resume
// is swallowed, so this can be called again later.
EM_JS(void, zanticAudioResume, (), {
    const audio = Module.zanticAudio;
    if (audio.context && audio.context.state === "suspended") audio.context.resume().catch(() => {});
});

// Sets the shared gain node, so sounds already playing change too.
EM_JS(void, zanticAudioVolume, (int music, float volume), {
    const audio = Module.zanticAudio;
    if (!audio.context) return;
    (music ? audio.musicGain : audio.effectsGain).gain.value = volume;
});

// Sources are stopped before their context closes. Clearing the state lets a later zanticAudioInit
// build a fresh one.
EM_JS(void, zanticAudioClose, (), {
    const audio = Module.zanticAudio;
    if (!audio) return;
    if (audio.context) { audio.stopMusic(); audio.effects.forEach((s) => s.stop()); audio.context.close(); }
    Module.zanticAudio = null;
});
// clang-format on

}  // namespace

WebAudioDevice::WebAudioDevice(bool silent) : _silent(silent) {
    // A silent device never creates the page state, which most helpers read without a null check,
    // so each method tests `_silent` before calling them.
    if (!_silent) zanticAudioInit();
}

WebAudioDevice::~WebAudioDevice() {
    if (!_silent) zanticAudioClose();
}

void WebAudioDevice::preloadMusic(const std::string& path) {
    if (_silent) return;
    zanticAudioPreload(path.c_str());
}

// Worth calling ahead of time, as playEffect makes no sound until decoding has finished.
void WebAudioDevice::preloadEffect(const std::string& path) {
    if (_silent) return;
    zanticAudioPreload(path.c_str());
}

void WebAudioDevice::playMusic(const std::string& path, bool loop) {
    if (_silent) return;
    zanticAudioPlayMusic(path.c_str(), loop ? 1 : 0);
}

void WebAudioDevice::stopMusic(bool releaseData) {
    if (_silent) return;
    zanticAudioStopMusic(releaseData ? 1 : 0);
}

bool WebAudioDevice::isMusicPlaying() {
    return !_silent && zanticAudioMusicPlaying() != 0;
}

int WebAudioDevice::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (_silent) return -1;
    return zanticAudioPlayEffect(path.c_str(), loop ? 1 : 0, pitch, pan, gain);
}

// Resumes the whole audio context, so music continues along with the effects.
void WebAudioDevice::resumeAllEffects() {
    if (_silent) return;
    zanticAudioResume();
}

void WebAudioDevice::setMusicVolume(float volume) {
    if (_silent) return;
    zanticAudioVolume(1, volume);
}

void WebAudioDevice::setEffectsVolume(float volume) {
    if (_silent) return;
    zanticAudioVolume(0, volume);
}

}  // namespace engine
