#pragma once
// Decodes the video stream of a file frame by frame into RGBA pixels (FFmpeg: libavformat,
// libavcodec with two decoder threads, libswscale). An audio track is ignored. FFmpeg is
// loaded when the first file is opened or probed; without it Open and Probe fail with the
// reason ("the video libraries cannot be loaded: ...").
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct VideoInfo {
    int width = 0;
    int height = 0;
    double frameRate = 0; // frames per second as the container states it
    double duration = 0;  // seconds
    int frameCount = 0;   // exact after Probe; otherwise estimated from the duration
};

class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Reads the file's video stream; false with `error` set when it has none or cannot be
    /// read. Replaces any file open before.
    bool Open(const std::filesystem::path& file, std::string& error);
    void Close();
    bool isOpen() const;
    const VideoInfo& info() const;

    /// Decodes the next frame. False at the end of the stream, and when a frame cannot be
    /// decoded at all (then `lastError()` says why). Damaged packets are skipped.
    bool Next();
    /// Converts the frame Next() decoded into pixels().
    void Convert();
    /// Timestamp of the decoded frame in seconds from the stream's start.
    double framePts() const;
    /// Frames decoded since Open or Rewind.
    int64_t framesDecoded() const;
    /// RGBA, 4 bytes per pixel, rows top to bottom; empty before the first Convert().
    const uint8_t* pixels() const;
    int width() const;
    int height() const;
    /// Back to the first frame.
    bool Rewind();
    const std::string& lastError() const;

    /// Opens the file, counts its video frames without decoding them, and closes it.
    static std::optional<VideoInfo> Probe(const std::filesystem::path& file, std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace engine
