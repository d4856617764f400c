#pragma once
// A fresh folder under the system's temporary directory for one test (a data directory for
// the settings store, files to load), removed with the object. Header only: every .cpp
// under tests/<folder> becomes part of that folder's test binary.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace testsupport {

class TempDataDir {
public:
    /// "stonedelver-<area>-<process id>-<n>", so that test processes running at once never
    /// share a folder; whatever a crashed run left there is removed first.
    explicit TempDataDir(const std::string& area) {
        static std::atomic<int> n{0};
        path = std::filesystem::temp_directory_path() /
               ("stonedelver-" + area + "-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    /// Writes `bytes` to the file `name` in the folder and returns the file's path.
    std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path / name, std::ios::binary) << bytes;
        return path / name;
    }

    std::filesystem::path path;
};

} // namespace testsupport
