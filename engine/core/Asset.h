#pragma once
// Base of loaded assets (sprites, clips, text, settings assets). Assets are shared and
// cached by resource path; they are not scene objects.
#include <string>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    /// Last part of the path, e.g. "English" for "Language/English".
    const std::string& name() const { return m_name; }
    /// Resource path without extension, e.g. "Sound/BtnClick1".
    const std::string& path() const { return m_path; }

    void SetPath(std::string path);

private:
    std::string m_name;
    std::string m_path;
};

} // namespace engine
