#!/usr/bin/env python3
"""Prints, per sound clip, what can be checked without listening: sample rate, channels,
length, peak, RMS over the whole clip and over its loudest 100 ms (all in dBFS too).

    python3 tools/sound/clipstats.py [DIR or FILES...]    # default: resources/Sound

WAV is read with the standard library; OGG is decoded with ffmpeg (its rate read by ffprobe).
Exits 1 when a clip clips (a sample at full scale) or cannot be read.
"""
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from synth import window_rms  # noqa: E402  the generator's own loudness measure
DEFAULT_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "Sound"))


def read_wav(path):
    with wave.open(path, "rb") as w:
        rate, channels, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
        data = w.readframes(w.getnframes())
    if width != 2:
        raise ValueError(f"{width * 8}-bit samples")
    samples = struct.unpack("<%dh" % (len(data) // 2), data)
    # the louder channel of each frame
    frames = [max(abs(v) for v in samples[i:i + channels]) / 32768.0 for i in range(0, len(samples), channels)]
    return rate, channels, frames


def read_ogg(path):
    probe = subprocess.run(["ffprobe", "-v", "error", "-show_streams", "-of", "json", path],
                           capture_output=True, text=True, check=True)
    stream = json.loads(probe.stdout)["streams"][0]
    rate, channels = int(stream["sample_rate"]), int(stream["channels"])
    with tempfile.TemporaryDirectory() as d:
        wav = os.path.join(d, "x.wav")
        subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", path, "-c:a", "pcm_s16le", wav],
                       check=True)
        _, _, frames = read_wav(wav)
    return rate, channels, frames


def db(v):
    return 20 * math.log10(v) if v > 0 else float("-inf")


def main():
    args = sys.argv[1:] or [DEFAULT_DIR]
    files = []
    for a in args:
        if os.path.isdir(a):
            files += sorted(os.path.join(a, f) for f in os.listdir(a) if f.endswith((".wav", ".ogg")))
        else:
            files.append(a)
    ok = True
    print(f"{'clip':<16} {'rate':>6} {'ch':>2} {'seconds':>8} {'peak':>6} {'dBFS':>6} {'rms':>6} {'dBFS':>6}"
          f" {'rms100ms':>8} {'dBFS':>6}")
    for path in files:
        name = os.path.basename(path)
        try:
            rate, channels, x = read_ogg(path) if path.endswith(".ogg") else read_wav(path)
        except (OSError, ValueError, wave.Error, subprocess.CalledProcessError, KeyError, IndexError) as e:
            print(f"{name:<16} unreadable: {e}")
            ok = False
            continue
        if not x:
            print(f"{name:<16} empty")
            ok = False
            continue
        peak = max(x)
        rms = math.sqrt(sum(v * v for v in x) / len(x))
        loud = window_rms(x, rate=rate)
        note = "  CLIPS" if peak >= 0.999 else ""
        ok = ok and not note
        print(f"{name:<16} {rate:>6} {channels:>2} {len(x) / rate:>8.3f} {peak:>6.3f} {db(peak):>6.1f} {rms:>6.3f}"
              f" {db(rms):>6.1f} {loud:>8.3f} {db(loud):>6.1f}{note}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
