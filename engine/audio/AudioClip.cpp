/*
 * Reads the format and length of a WAV or Ogg file from its headers without decoding any sound.
 * FromFile picks the reader by the first bytes of the file, and ReadWav or ReadOgg fills a Format
 * that is copied into the clip together with the path. Both readers seek to an absolute position
 * first, so they do not depend on where the signature check left the stream.
 */
#include "engine/audio/AudioClip.h"

#include <array>
#include <cstring>
#include <fstream>

#include "engine/core/ResourceCache.h"

namespace engine {

namespace {

// Builds the value byte by byte, low byte first, so host byte order and alignment do not matter:
// 0x44 0xAC gives 0xAC44 = 44100.
uint32_t U16(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t U32(const unsigned char* p) {
    return U16(p) | U16(p + 2) << 16;
}
uint64_t U64(const unsigned char* p) {
    return uint64_t(U32(p)) | uint64_t(U32(p + 4)) << 32;
}

// `samples` counts per channel, so samples / frequency is the length in seconds.
struct Format {
    int frequency = 0;
    int channels = 0;
    int64_t samples = 0;
};

bool ReadWav(std::ifstream& in, uint64_t fileSize, Format& f, std::string& error) {
    // Skips the RIFF signature, size and WAVE mark; chunks follow, each with a 4-byte id and a
    // 4-byte size.
    in.seekg(12);
    bool haveFormat = false;
    uint32_t blockAlign = 0;
    std::array<unsigned char, 8> head{};
    while (in.read(reinterpret_cast<char*>(head.data()), 8)) {
        const uint64_t start = uint64_t(in.tellg());
        uint64_t size = U32(head.data() + 4);
        if (std::memcmp(head.data(), "fmt ", 4) == 0) {
            std::array<unsigned char, 16> fmt{};
            // Leaving the loop without a format ends in the "damaged WAV header" error below.
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt.data()), 16)) break;
            const uint32_t tag = U16(fmt.data());
            // PCM, IEEE float, A-law, mu-law, extensible: the kinds SDL reads.
            if (tag != 1 && tag != 3 && tag != 6 && tag != 7 && tag != 0xFFFE) {
                error = "unsupported WAV encoding " + std::to_string(tag);
                return false;
            }
            f.channels = int(U16(fmt.data() + 2));
            f.frequency = int(U32(fmt.data() + 4));
            blockAlign = U16(fmt.data() + 12);
            haveFormat = f.channels > 0 && f.frequency > 0 && blockAlign > 0;
        } else if (std::memcmp(head.data(), "data", 4) == 0) {
            // Sample data ahead of the format cannot be measured, as blockAlign is still 0.
            if (!haveFormat) break;
            // Streamed files leave the size open: the data runs to the end of the file.
            if (size == 0xFFFFFFFFu || start + size > fileSize) size = fileSize - start;
            // A block holds one sample for every channel: 176400 bytes of 16-bit stereo, 4 bytes a
            // block, are 44100 samples.
            f.samples = int64_t(size / blockAlign);
            return true;
        }
        // Chunks are padded to an even size, so a 5-byte chunk is followed by the next one 6 bytes
        // after its start. Seeking from `start` also skips format bytes beyond the 16 read.
        in.seekg(std::streamoff(start + size + (size & 1)));
    }
    error = haveFormat ? "WAV file without sample data" : "damaged WAV header";
    return false;
}

// Walks from page header to page header, skipping the bodies. The length comes from the last
// granule position, so the whole file is traversed.
bool ReadOgg(std::ifstream& in, Format& f, std::string& error) {
    in.seekg(0);
    bool first = true;
    bool opus = false;
    uint32_t serial = 0;
    uint32_t preSkip = 0;
    uint64_t lastGranule = 0;
    std::array<unsigned char, 27> page{};
    std::array<unsigned char, 255> lacing{};
    while (in.read(reinterpret_cast<char*>(page.data()), 27)) {
        if (std::memcmp(page.data(), "OggS", 4) != 0) {
            if (first) break;
            error = "damaged Ogg page";
            return false;
        }
        const unsigned segments = page[26];
        if (!in.read(reinterpret_cast<char*>(lacing.data()), segments)) break;
        uint32_t bodySize = 0;
        // The segment sizes add up to the page body: 255 + 255 + 10 means 520 bytes.
        for (unsigned i = 0; i < segments; ++i)
            bodySize += lacing[i];
        const uint32_t pageSerial = U32(page.data() + 14);
        const uint64_t granule = U64(page.data() + 6);
        if (first) {
            std::array<unsigned char, 19> id{};
            // 16 bytes cover the Vorbis fields up to the sample rate; an Opus header needs 19,
            // tested separately below.
            if (bodySize < 16 ||
                !in.read(reinterpret_cast<char*>(id.data()), std::min<uint32_t>(bodySize, 19)))
                break;
            if (id[0] == 1 && std::memcmp(id.data() + 1, "vorbis", 6) == 0) {
                f.channels = id[11];
                f.frequency = int(U32(id.data() + 12));
            } else if (bodySize >= 19 && std::memcmp(id.data(), "OpusHead", 8) == 0) {
                opus = true;
                f.channels = id[9];
                preSkip = U16(id.data() + 10);
                f.frequency = 48000; // Opus always decodes at 48 kHz
            } else {
                error = "Ogg stream is neither Vorbis nor Opus";
                return false;
            }
            // Later pages count only when they carry this serial, so other streams in the file do
            // not affect the length.
            serial = pageSerial;
            first = false;
            // Skips what is left of the first body: with 30 bytes, 19 are read and 11 remain.
            in.seekg(std::streamoff(bodySize) - std::min<std::streamoff>(bodySize, 19), std::ios::cur);
            continue;
        }
        // Pages where no packet ends carry the granule -1.
        if (pageSerial == serial && granule != ~uint64_t(0)) lastGranule = granule;
        in.seekg(bodySize, std::ios::cur);
    }
    if (first || f.channels <= 0 || f.frequency <= 0) {
        error = "damaged Ogg header";
        return false;
    }
    // Opus granules include the pre-skip: 96312 less 312 gives 96000 samples, 2 seconds. The
    // comparison keeps the unsigned subtraction from wrapping when the stream is shorter than
    // that.
    f.samples = int64_t(opus ? (lastGranule > preSkip ? lastGranule - preSkip : 0) : lastGranule);
    return true;
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(file, ec);
    if (!in || ec) {
        error = file.string() + ": cannot be read";
        return nullptr;
    }
    std::array<unsigned char, 12> magic{};
    in.read(reinterpret_cast<char*>(magic.data()), 12);
    Format f;
    bool ok = false;
    std::string why;
    // A file shorter than 12 bytes puts the stream in a failed state, so neither signature is
    // accepted.
    const bool ogg = in && std::memcmp(magic.data(), "OggS", 4) == 0;
    if (in && std::memcmp(magic.data(), "RIFF", 4) == 0 && std::memcmp(magic.data() + 8, "WAVE", 4) == 0)
        ok = ReadWav(in, size, f, why);
    else if (ogg)
        ok = ReadOgg(in, f, why);
    else
        why = "not a WAV or Ogg file";
    if (!ok) {
        error = file.string() + ": " + why;
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->m_file = file;
    clip->m_frequency = f.frequency;
    clip->m_channels = f.channels;
    clip->m_samples = f.samples;
    clip->m_ogg = ogg;
    return clip;
}

// The extension only selects this loader; the content decides the format, so Ogg data in a ".wav"
// file still loads as Ogg.
void AudioClip::RegisterLoader(ResourceCache& cache) {
    cache.RegisterLoader(typeid(AudioClip), {".ogg", ".wav"},
                         [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
                             return FromFile(file, error);
                         });
}

} // namespace engine
