/*
 * Reads a whole file in binary mode, checking access and size before the buffer is allocated.
 */
#include "engine/core/TextFile.h"

#include <fstream>
#include <system_error>

namespace engine {

bool ReadTextFile(const std::filesystem::path& file, std::string& out, std::string& error) {
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    if (size > kMaxTextFileBytes) {
        error = file.string() + ": larger than " + std::to_string(kMaxTextFileBytes) + " bytes";
        return false;
    }
    out.resize(size);
    in.read(out.data(), std::streamsize(size));
    // Keeps only the bytes that arrived: if the file shrank after its size was taken, the unread
    // tail is cut off.
    out.resize(size_t(in.gcount()));
    return true;
}

} // namespace engine
