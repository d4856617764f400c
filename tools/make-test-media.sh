#!/usr/bin/env bash
# Regenerates the small sound and video files the audio and video tests (and the video
# benchmark) read. The results are committed; run this only to change them.
# Needs the ffmpeg command-line tool (Debian package ffmpeg).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
audio="$root/tests/data/audio/Sound"
video="$root/tests/data/video/Video"
mkdir -p "$audio" "$video"
ff=(ffmpeg -hide_banner -loglevel error -y -nostdin)

# 0.25 s (2000 sample frames) of a 440 Hz tone, 8 kHz mono 16-bit PCM.
"${ff[@]}" -f lavfi -i "sine=frequency=440:sample_rate=8000:duration=0.25" \
  -c:a pcm_s16le -bitexact "$audio/beep.wav"
# 0.05 s stereo 22.05 kHz: short enough for the device test to wait for its end.
"${ff[@]}" -f lavfi -i "sine=frequency=880:sample_rate=22050:duration=0.05" -ac 2 \
  -c:a pcm_s16le -bitexact "$audio/blip.wav"
# 0.5 s (8000 sample frames) Ogg Vorbis, 16 kHz mono.
"${ff[@]}" -f lavfi -i "sine=frequency=330:sample_rate=16000:duration=0.5" \
  -c:a libvorbis -q:a 0 -bitexact "$audio/tone.ogg"

# 10 frames of 32x18 at 10 frames per second (1 s), VP8 in WebM and MPEG-4 part 2 in MP4.
"${ff[@]}" -f lavfi -i "testsrc=size=32x18:rate=10:duration=1" -c:v libvpx -b:v 50k \
  -auto-alt-ref 0 -pix_fmt yuv420p -bitexact "$video/tiny.webm"
"${ff[@]}" -f lavfi -i "testsrc=size=32x18:rate=10:duration=1" -c:v mpeg4 -q:v 5 -bf 0 \
  -pix_fmt yuv420p -bitexact "$video/tiny.mp4"
# 30 frames of 640x360 at 30 frames per second for the decoding benchmark.
"${ff[@]}" -f lavfi -i "testsrc2=size=640x360:rate=30:duration=1" -c:v libvpx -b:v 400k \
  -auto-alt-ref 0 -pix_fmt yuv420p -bitexact "$video/bench640.webm"

ls -l "$audio" "$video"
