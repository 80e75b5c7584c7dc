"""Sound effects and the music loop, synthesised sample by sample and encoded
to MP3 with lame. Only the standard library is used, so the output depends on
nothing but this file and the lame build."""

import math
import struct
import subprocess
import tempfile
import wave
from pathlib import Path

RATE = 44100
TAU = 2 * math.pi
LAME_ARGS = ["lame", "--quiet", "-m", "m", "-b", "96", "--noreplaygain"]


class Noise:
    """Small xorshift generator: repeatable noise without relying on `random`."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF or 1

    def __call__(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s / 2147483648.0 - 1.0


def note_hz(name):
    """'A4' / 'C#5' / 'Bb3' to Hz (equal temperament, A4 = 440)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    n = steps[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        n += 1
        rest = rest[1:]
    elif rest[0] == "b":
        n -= 1
        rest = rest[1:]
    return 440.0 * 2 ** ((n + 12 * (int(rest) - 4)) / 12)


def buffer(seconds):
    return [0.0] * int(round(seconds * RATE))


def add(buf, start_s, samples, gain=1.0):
    i0 = int(round(start_s * RATE))
    for k, v in enumerate(samples):
        j = i0 + k
        if j >= len(buf):
            break
        buf[j] += v * gain


def fade(buf, fade_in_s, fade_out_s):
    n = len(buf)
    a = max(1, int(fade_in_s * RATE))
    b = max(1, int(fade_out_s * RATE))
    for i in range(min(a, n)):
        buf[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(min(b, n)):
        buf[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    return buf


def normalise(buf, peak_db):
    peak = max(abs(v) for v in buf) or 1.0
    g = 10 ** (peak_db / 20) / peak
    return [v * g for v in buf]


def lowpass(samples, cutoff_hz):
    a = 1 - math.exp(-TAU * cutoff_hz / RATE)
    y = 0.0
    out = []
    for v in samples:
        y += a * (v - y)
        out.append(y)
    return out


def highpass(samples, cutoff_hz):
    lp = lowpass(samples, cutoff_hz)
    return [v - l for v, l in zip(samples, lp)]


# --- voices -----------------------------------------------------------------

def tone(freq, seconds, partials=((1, 1.0),), decay=None, attack=0.004, freq_end=None):
    """Sum of sine partials with a short attack and an exponential decay.
    `freq_end` glides the pitch exponentially over the note."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    att = max(1, int(attack * RATE))
    for i in range(n):
        t = i / RATE
        f = freq if freq_end is None else freq * (freq_end / freq) ** (i / n)
        phase += TAU * f / RATE
        v = sum(amp * math.sin(phase * h) for h, amp in partials)
        env = min(1.0, i / att)
        if decay:
            env *= math.exp(-t / decay)
        out.append(v * env)
    # Always end at silence.
    tail = min(n, int(0.006 * RATE))
    for i in range(tail):
        out[n - 1 - i] *= i / tail
    return out


def bell(freq, seconds, decay):
    # Slightly inharmonic partials give the chime its shimmer.
    return tone(freq, seconds, ((1, 1.0), (2.01, 0.42), (3.02, 0.18), (4.2, 0.08)),
                decay=decay, attack=0.003)


def pluck_synth(freq, seconds, decay):
    # Soft square-ish lead: odd harmonics falling off fast.
    return tone(freq, seconds, ((1, 1.0), (3, 0.22), (5, 0.07), (2, 0.12)),
                decay=decay, attack=0.006)


def bass(freq, seconds):
    raw = tone(freq, seconds, ((1, 1.0), (2, 0.45), (3, 0.2), (4, 0.1)),
               decay=0.35, attack=0.005)
    return lowpass(raw, 900)


def kick(seconds=0.28):
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = 48 + 110 * math.exp(-t / 0.03)
        phase += TAU * f / RATE
        out.append(math.sin(phase) * math.exp(-t / 0.09) * min(1.0, i / 40))
    return out


def snare(noise, seconds=0.18):
    n = int(seconds * RATE)
    raw = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        phase += TAU * 190 / RATE
        body = 0.45 * math.sin(phase) * math.exp(-t / 0.04)
        raw.append((noise() * math.exp(-t / 0.05) + body) * min(1.0, i / 30))
    return lowpass(highpass(raw, 400), 5000)


def hat(noise, seconds=0.05):
    n = int(seconds * RATE)
    raw = [noise() * math.exp(-(i / RATE) / 0.012) * min(1.0, i / 20) for i in range(n)]
    return highpass(raw, 6000)


# --- sounds -----------------------------------------------------------------

def music():
    """Four-bar loop in A minor (Am F C G) at 128 bpm: bass on eighths, a
    plucked arpeggio, kick/snare/hats. Every note dies out before the bar
    line at the end, so the loop joins without a click."""
    bpm = 128
    beat = 60 / bpm
    bars = 4
    total = bars * 4 * beat
    buf = buffer(total)
    noise = Noise(1234)

    chords = [
        ("A2", ["A4", "C5", "E5", "A5"]),
        ("F2", ["F4", "A4", "C5", "F5"]),
        ("C3", ["E4", "G4", "C5", "E5"]),
        ("G2", ["D4", "G4", "B4", "D5"]),
    ]
    arp_order = [0, 1, 2, 3, 2, 1, 2, 3]
    eighth = beat / 2
    for bar, (root, tones) in enumerate(chords):
        t0 = bar * 4 * beat
        for k in range(8):
            t = t0 + k * eighth
            last = bar == bars - 1 and k == 7
            length = eighth * (0.6 if last else 0.9)
            f = note_hz(root) * (2 if k in (3, 7) else 1)
            add(buf, t, bass(f, length), 0.36)
            add(buf, t, pluck_synth(note_hz(tones[arp_order[k]]), length if last else eighth * 1.6,
                                    decay=0.16), 0.2)
        # A held chord tone on the downbeat, quiet, for body.
        add(buf, t0, tone(note_hz(tones[0]) / 2, 4 * beat * 0.92, ((1, 1.0), (2, 0.3)),
                          decay=0.9, attack=0.03), 0.12)
        for b in range(4):
            t = t0 + b * beat
            if b in (0, 2):
                add(buf, t, kick(), 0.55)
            if b in (1, 3):
                add(buf, t, snare(noise), 0.22)
            for h in range(2):
                add(buf, t + h * eighth, hat(noise), 0.07 if h == 0 else 0.045)
        # Push kick on the "and" of beat 3 for drive.
        add(buf, t0 + 2.5 * beat, kick(), 0.35)
    fade(buf, 0.004, 0.02)
    return normalise(buf, -4.0)


def click(freq, seconds, partials, noise_amt, seed, freq_end=None, decay=0.012):
    noise = Noise(seed)
    body = tone(freq, seconds, partials, decay=decay, attack=0.0008, freq_end=freq_end)
    n = len(body)
    burst = lowpass([noise() * math.exp(-(i / RATE) / 0.002) for i in range(n)], 6000)
    buf = [b + noise_amt * z for b, z in zip(body, burst)]
    fade(buf, 0.0008, 0.008)
    return normalise(buf, -4.0)


def tick2():  # brick hit
    return click(1250, 0.04, ((1, 1.0), (2.3, 0.35)), 0.35, 21, freq_end=1100)


def tick3():  # bonus pickup: higher and brighter, with a small upward flick
    return click(2100, 0.045, ((1, 1.0), (2, 0.4), (3, 0.2)), 0.2, 31,
                 freq_end=2600, decay=0.016)


def tick4():  # bumper hit: lower, rounder
    return click(520, 0.055, ((1, 1.0), (2, 0.25)), 0.25, 41, freq_end=380, decay=0.018)


def button():
    buf = click(880, 0.08, ((1, 1.0), (2, 0.15)), 0.12, 51, freq_end=760, decay=0.02)
    return normalise(lowpass(buf, 5000), -6.0)


def intro():
    buf = buffer(0.8)
    for k, n in enumerate(["C5", "E5", "G5", "C6"]):
        start = k * 0.11
        add(buf, start, bell(note_hz(n), 0.8 - start, decay=0.22), 1.0 - 0.1 * k)
    fade(buf, 0.003, 0.08)
    return normalise(buf, -4.0)


def gameover():
    buf = buffer(1.2)
    steps = [("G4", 0.0), ("E4", 0.3), ("C4", 0.6)]
    for k, (n, start) in enumerate(steps):
        length = 0.6 if k == len(steps) - 1 else 0.32
        f = note_hz(n)
        add(buf, start, tone(f, length, ((1, 1.0), (3, 0.12), (2, 0.1)),
                             decay=0.25 if k < 2 else 0.35, attack=0.01, freq_end=f * 0.94), 1.0)
    fade(buf, 0.003, 0.15)
    return normalise(lowpass(buf, 4000), -4.0)


def menu():
    n = int(0.15 * RATE)
    noise = Noise(61)
    out = []
    phase = 0.0
    for i in range(n):
        x = i / n
        f = 600 * 2 ** (x * 1.1)
        phase += TAU * f / RATE
        env = math.sin(math.pi * x) ** 1.5
        out.append(env * (0.7 * math.sin(phase) + 0.25 * noise()))
    out = lowpass(out, 3500)
    fade(out, 0.003, 0.02)
    return normalise(out, -6.0)


def perfect():
    buf = buffer(1.5)
    arp = ["C5", "E5", "G5", "C6", "E6"]
    for k, n in enumerate(arp):
        add(buf, k * 0.09, bell(note_hz(n), 0.4, decay=0.12), 0.7)
    # Closing chord rings out.
    for n in ["C5", "G5", "C6", "E6"]:
        add(buf, 0.5, bell(note_hz(n), 1.0, decay=0.32), 0.35)
    fade(buf, 0.003, 0.12)
    return normalise(buf, -4.0)


SOUNDS = {
    "intrometal.mp3": music,
    "tick2.mp3": tick2,
    "tick3.mp3": tick3,
    "tick4.mp3": tick4,
    "button.mp3": button,
    "intro.mp3": intro,
    "gameover.mp3": gameover,
    "menu.mp3": menu,
    "perfect.mp3": perfect,
}


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, round(v * 32767))))
                      for v in samples)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def build(sound_dir):
    with tempfile.TemporaryDirectory() as tmp:
        for name, make in SOUNDS.items():
            wav = Path(tmp) / (Path(name).stem + ".wav")
            write_wav(wav, make())
            subprocess.run(LAME_ARGS + [str(wav), str(sound_dir / name)], check=True)


def decoded_peak_db(mp3_path):
    """Peak level of an MP3 after decoding, in dBFS (the encoder can overshoot)."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "d.wav"
        subprocess.run(["lame", "--quiet", "--decode", str(mp3_path), str(wav)], check=True)
        with wave.open(str(wav), "rb") as w:
            data = w.readframes(w.getnframes())
            width = w.getsampwidth()
            seconds = w.getnframes() / w.getframerate()
    if width != 2:
        raise ValueError(f"{mp3_path}: unexpected sample width {width}")
    vals = struct.unpack(f"<{len(data) // 2}h", data)
    peak = max(abs(v) for v in vals) / 32768
    return (20 * math.log10(peak) if peak > 0 else -200.0), seconds
