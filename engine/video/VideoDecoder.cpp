/*
 * Loads FFmpeg at run time and uses it to turn a file's video stream into RGBA pictures. Open sets
 * up the demuxer and codec, Next feeds packets to the codec until a frame comes out, and Convert
 * turns that frame into pixels. Decoding and conversion are separate so that a caller can decode a
 * frame ahead while the pixels still show the previous one. Probe walks the packets with a demuxer
 * of its own and leaves no decoder open.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>

#include <vector>

namespace engine {

namespace {

// FFmpeg and the hundred libraries its codecs bring are loaded when the first video is opened
// or probed, not with the program: most runs show no video, and loading them cost about as
// much as the rest of the start.
#define STONEDELVER_FFMPEG_FUNCTIONS(X)                                                                      \
    X(util, av_strerror)                                                                                     \
    X(util, av_log_set_level)                                                                                \
    X(util, av_frame_alloc)                                                                                  \
    X(util, av_frame_free)                                                                                   \
    X(swscale, sws_freeContext)                                                                              \
    X(swscale, sws_getCachedContext)                                                                         \
    X(swscale, sws_scale)                                                                                    \
    X(codec, avcodec_find_decoder)                                                                           \
    X(codec, avcodec_get_name)                                                                               \
    X(codec, avcodec_alloc_context3)                                                                         \
    X(codec, avcodec_parameters_to_context)                                                                  \
    X(codec, avcodec_open2)                                                                                  \
    X(codec, avcodec_free_context)                                                                           \
    X(codec, avcodec_receive_frame)                                                                          \
    X(codec, avcodec_send_packet)                                                                            \
    X(codec, avcodec_flush_buffers)                                                                          \
    X(codec, av_packet_alloc)                                                                                \
    X(codec, av_packet_free)                                                                                 \
    X(codec, av_packet_unref)                                                                                \
    X(format, avformat_open_input)                                                                           \
    X(format, avformat_find_stream_info)                                                                     \
    X(format, av_find_best_stream)                                                                           \
    X(format, avformat_close_input)                                                                          \
    X(format, av_read_frame)                                                                                 \
    X(format, av_seek_frame)

// One pointer for each function in the list, under FFmpeg's own name, so calls read as
// Av().name(...).
struct Ffmpeg {
// Taking the type from the header's declaration keeps each pointer's signature in step with the
// function it stands for.
#define STONEDELVER_FFMPEG_POINTER(lib, name) decltype(&::name) name = nullptr;
    STONEDELVER_FFMPEG_FUNCTIONS(STONEDELVER_FFMPEG_POINTER)
#undef STONEDELVER_FFMPEG_POINTER
    bool loaded = false;
    std::string error; // why it did not load
};

// The libraries of the major versions the program was built against.
constexpr const char* kUtil = "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kSwscale = "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);
constexpr const char* kCodec = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kFormat = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);

// The major versions have to match the headers because this code reads fields of FFmpeg's structs
// directly, and their layout may change between major versions.
Ffmpeg LoadFfmpeg() {
    Ffmpeg f;
    struct Lib {
        const char* soname;
        void* handle;
    } util{kUtil, nullptr}, swscale{kSwscale, nullptr}, codec{kCodec, nullptr}, format{kFormat, nullptr};
    // RTLD_NOW resolves the symbols here, so an incomplete library fails at load and not in the
    // middle of a video. The first failure returns with `loaded` false and the function pointers
    // still null.
    for (Lib* l : {&util, &swscale, &codec, &format}) {
        // Kept for the run: FFmpeg's threads and callbacks may outlive any one video.
        l->handle = dlopen(l->soname, RTLD_NOW | RTLD_LOCAL);
        if (!l->handle) {
            const char* why = dlerror();
            f.error = std::string("the video libraries cannot be loaded: ") + (why ? why : l->soname);
            return f;
        }
    }
    auto find = [&f](Lib& l, const char* name) -> void* {
        void* sym = dlsym(l.handle, name);
        // Only the first missing name is kept. The search goes on, but any error leaves `loaded`
        // false, so a partial set is not used.
        if (!sym && f.error.empty())
            f.error = std::string("the video libraries lack ") + name + " (" + l.soname + ")";
        return sym;
    };
#define STONEDELVER_FFMPEG_FIND(lib, name) f.name = reinterpret_cast<decltype(f.name)>(find(lib, #name));
    STONEDELVER_FFMPEG_FUNCTIONS(STONEDELVER_FFMPEG_FIND)
#undef STONEDELVER_FFMPEG_FIND
    f.loaded = f.error.empty();
    if (f.loaded) f.av_log_set_level(AV_LOG_FATAL); // failures are reported through the log
    return f;
}

/// The loaded libraries; `loaded` false (with `error`) when they cannot be used.
const Ffmpeg& Av() {
    // A function static, so the load runs once even if threads race to it. A failure is remembered
    // too and is not retried during the run.
    static const Ffmpeg f = LoadFfmpeg();
    return f;
}

// Calls through the table, so it may be used only after `loaded` has been checked.
std::string AvError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    Av().av_strerror(code, buf, sizeof buf);
    return buf;
}

// Returns a context that the caller must close, and writes `stream` only on success. On failure
// nothing is left to free.
AVFormatContext* OpenFormat(const std::filesystem::path& file, int& stream, std::string& error) {
    const Ffmpeg& av = Av();
    // The gate for the whole file: the other calls go through the table unchecked because they
    // work on objects that exist only once this has passed.
    if (!av.loaded) {
        error = av.error;
        return nullptr;
    }
    AVFormatContext* fmt = nullptr;
    int r = Av().avformat_open_input(&fmt, file.c_str(), nullptr, nullptr);
    // avformat_open_input frees the context itself when it fails; after this point a failure has
    // to close it.
    if (r < 0) {
        error = AvError(r);
        return nullptr;
    }
    r = Av().avformat_find_stream_info(fmt, nullptr);
    // The result is either the stream's index or a negative error, so one variable serves both.
    if (r >= 0) r = Av().av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (r < 0) {
        error = r == AVERROR_STREAM_NOT_FOUND ? "no video stream" : AvError(r);
        Av().avformat_close_input(&fmt);
        return nullptr;
    }
    stream = r;
    return fmt;
}

VideoInfo InfoOf(const AVFormatContext* fmt, const AVStream* s) {
    VideoInfo info;
    info.width = s->codecpar->width;
    info.height = s->codecpar->height;
    // The average rate is preferred and the base rate stands in when it is unset. A zero in either
    // part of the fraction gives 0, meaning unknown, instead of a division by zero.
    AVRational rate = s->avg_frame_rate.num ? s->avg_frame_rate : s->r_frame_rate;
    info.frameRate = rate.num && rate.den ? av_q2d(rate) : 0;
    // The two durations use different units: the stream's counts its own time base (900000 at
    // 1/90000 is 10 s), the container's counts microseconds.
    if (s->duration != AV_NOPTS_VALUE)
        info.duration = double(s->duration) * av_q2d(s->time_base);
    else if (fmt->duration != AV_NOPTS_VALUE)
        info.duration = double(fmt->duration) / AV_TIME_BASE;
    // Without a stored count it is estimated and rounded: 2.5 s at 29.97 fps is 74.9, plus 0.5 is
    // cut to 75. An unknown duration or rate gives 0.
    info.frameCount = s->nb_frames > 0 ? int(s->nb_frames) : int(info.duration * info.frameRate + 0.5);
    return info;
}
} // namespace

// Owns the FFmpeg objects and keeps their types out of the header. A non-null `codec` is what
// marks the decoder as open.
struct VideoDecoder::Impl {
    std::filesystem::path file;
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0;
    // In time base units, like the frame timestamps it is subtracted from.
    int64_t startTime = 0;
    bool inputDone = false; // the demuxer is exhausted and the decoder told so
    // True while `frame` holds a picture that Convert may read.
    bool haveFrame = false;
    int64_t decoded = 0;
    double pts = 0;
    VideoInfo info;
    // The pixels and their size survive Close, so the last picture can still be shown after the
    // file is closed.
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    std::string error;

    ~Impl() { Close(); }
    void Close() {
        // Nothing held means nothing to free, and no reason to load the libraries.
        if (sws || frame || packet || codec || fmt) {
            // The other free functions null the pointer they are given, but sws_freeContext does
            // not, hence the line after it. Null arguments are accepted, so a half-finished Open
            // can be cleaned up here, and closing twice does no harm.
            Av().sws_freeContext(sws);
            sws = nullptr;
            Av().av_frame_free(&frame);
            Av().av_packet_free(&packet);
            Av().avcodec_free_context(&codec);
            if (fmt) Av().avformat_close_input(&fmt);
        }
        stream = -1;
        haveFrame = inputDone = false;
        decoded = 0;
    }
};

VideoDecoder::VideoDecoder()
    : m(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
VideoDecoder::~VideoDecoder() = default;

// Once the container is open, each failure goes through Close, so a failed Open leaves the decoder
// closed and not half set up. The reason goes to `error`, not to lastError().
bool VideoDecoder::Open(const std::filesystem::path& file, std::string& error) {
    Close();
    m->file = file;
    m->fmt = OpenFormat(file, m->stream, error);
    if (!m->fmt) return false;
    AVStream* s = m->fmt->streams[m->stream];
    const AVCodec* decoder = Av().avcodec_find_decoder(s->codecpar->codec_id);
    if (!decoder) {
        error = std::string("no decoder for ") + Av().avcodec_get_name(s->codecpar->codec_id);
        Close();
        return false;
    }
    m->codec = Av().avcodec_alloc_context3(decoder);
    // Copies the size, format and codec setup data from the container; the codec needs them before
    // it is opened.
    int r = Av().avcodec_parameters_to_context(m->codec, s->codecpar);
    if (r >= 0) {
        // Takes effect only if set before avcodec_open2. Threads can hold frames back, which is
        // why Next drains the codec at the end.
        m->codec->thread_count = 2;
        r = Av().avcodec_open2(m->codec, decoder, nullptr);
    }
    if (r < 0) {
        error = AvError(r);
        Close();
        return false;
    }
    m->packet = Av().av_packet_alloc();
    m->frame = Av().av_frame_alloc();
    m->timeBase = av_q2d(s->time_base);
    m->startTime = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
    m->info = InfoOf(m->fmt, s);
    m->error.clear();
    return true;
}

void VideoDecoder::Close() {
    m->Close();
}
bool VideoDecoder::isOpen() const {
    return m->codec != nullptr;
}
const VideoInfo& VideoDecoder::info() const {
    return m->info;
}
double VideoDecoder::framePts() const {
    return m->pts;
}
int64_t VideoDecoder::framesDecoded() const {
    return m->decoded;
}
const uint8_t* VideoDecoder::pixels() const {
    return m->rgba.empty() ? nullptr : m->rgba.data();
}
int VideoDecoder::width() const {
    return m->width;
}
int VideoDecoder::height() const {
    return m->height;
}
const std::string& VideoDecoder::lastError() const {
    return m->error;
}

// Packets and frames do not pair up one to one in time, so each round first asks the codec for a
// frame and reads another packet only when it wants more input.
bool VideoDecoder::Next() {
    if (!m->codec) return false;
    m->haveFrame = false;
    for (;;) {
        // Receiving releases the previous frame, so a caller who wants its pixels must call
        // Convert before the next Next.
        int r = Av().avcodec_receive_frame(m->codec, m->frame);
        if (r == 0) {
            const int64_t ts = m->frame->best_effort_timestamp;
            const double step = m->info.frameRate > 0 ? 1 / m->info.frameRate : 1.0 / 30;
            // With a time base of 1/90000 and a start of 90000, timestamp 93000 gives 3000/90000,
            // about 0.033 s. Without a timestamp the frame's index is used: the fifth frame at 25
            // fps has 4 decoded before it and gets 0.16 s.
            m->pts =
                ts != AV_NOPTS_VALUE ? double(ts - m->startTime) * m->timeBase : double(m->decoded) * step;
            ++m->decoded;
            m->haveFrame = true;
            return true;
        }
        if (r == AVERROR_EOF) return false;
        if (r != AVERROR(EAGAIN)) {
            m->error = AvError(r);
            return false;
        }
        // The codec asks for input when none is left; returning here keeps the loop from running
        // forever.
        if (m->inputDone) return false;
        r = Av().av_read_frame(m->fmt, m->packet);
        // Any read failure counts as the end of the input. The empty packet starts draining, and
        // later rounds collect the remaining frames until AVERROR_EOF.
        if (r < 0) {
            Av().avcodec_send_packet(m->codec, nullptr); // drain the frames the threads hold
            m->inputDone = true;
            continue;
        }
        if (m->packet->stream_index == m->stream) {
            r = Av().avcodec_send_packet(m->codec, m->packet);
            if (r < 0 && r != AVERROR(EAGAIN)) m->error = AvError(r); // a damaged packet: skipped
        }
        // Packets of other streams are released too; each successful read holds a reference that
        // would otherwise leak.
        Av().av_packet_unref(m->packet);
    }
}

// With no decoded frame the earlier pixels and size stay as they are.
void VideoDecoder::Convert() {
    if (!m->haveFrame) return;
    AVFrame* f = m->frame;
    // Reuses the converter while size and format stay the same and replaces it when they change,
    // so a stream may change size midway.
    m->sws = Av().sws_getCachedContext(m->sws, f->width, f->height, AVPixelFormat(f->format), f->width,
                                       f->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m->sws) {
        m->error = "cannot convert the frame's pixel format";
        return;
    }
    m->width = f->width;
    m->height = f->height;
    // Widened before multiplying so that a large frame does not overflow int; 640x360 takes 921600
    // bytes.
    m->rgba.resize(size_t(f->width) * size_t(f->height) * 4);
    // RGBA is a single packed plane, so only the first pointer and stride are used, with no
    // padding between rows.
    uint8_t* dst[4] = {m->rgba.data(), nullptr, nullptr, nullptr};
    int dstStride[4] = {f->width * 4, 0, 0, 0};
    Av().sws_scale(m->sws, f->data, f->linesize, 0, f->height, dst, dstStride);
}

bool VideoDecoder::Rewind() {
    if (!m->codec) return false;
    // BACKWARD lands on a keyframe at or before the start, from which decoding can begin.
    if (Av().av_seek_frame(m->fmt, m->stream, m->startTime, AVSEEK_FLAG_BACKWARD) < 0) {
        // Some containers do not seek: start over from the file.
        std::string error;
        // A copy, so that Open is not handed a reference to the member it assigns.
        auto keep = m->file;
        if (!Open(keep, error)) {
            m->error = error;
            return false;
        }
        return true;
    }
    // Drops the frames still buffered and ends draining; without it a codec that had reached the
    // end would go on reporting the end.
    Av().avcodec_flush_buffers(m->codec);
    m->inputDone = m->haveFrame = false;
    // Frame numbers, and the timestamps derived from them, start from 0 again.
    m->decoded = 0;
    return true;
}

// Reads through the whole file, so its cost grows with the file's size. A stream whose codec has
// no decoder is refused even though its packets could be counted.
std::optional<VideoInfo> VideoDecoder::Probe(const std::filesystem::path& file, std::string& error) {
    int stream = -1;
    AVFormatContext* fmt = OpenFormat(file, stream, error);
    if (!fmt) return std::nullopt;
    VideoInfo info = InfoOf(fmt, fmt->streams[stream]);
    if (!Av().avcodec_find_decoder(fmt->streams[stream]->codecpar->codec_id)) {
        error =
            std::string("no decoder for ") + Av().avcodec_get_name(fmt->streams[stream]->codecpar->codec_id);
        Av().avformat_close_input(&fmt);
        return std::nullopt;
    }
    AVPacket* packet = Av().av_packet_alloc();
    int frames = 0;
    while (Av().av_read_frame(fmt, packet) >= 0) {
        // Each packet of the video stream counts as one frame.
        if (packet->stream_index == stream) ++frames;
        Av().av_packet_unref(packet);
    }
    Av().av_packet_free(&packet);
    Av().avformat_close_input(&fmt);
    info.frameCount = frames;
    // Fills in a length the container does not give: 150 frames at 25 fps make 6 s.
    if (info.duration <= 0 && info.frameRate > 0) info.duration = frames / info.frameRate;
    return info;
}

} // namespace engine
