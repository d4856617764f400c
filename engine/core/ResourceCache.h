#pragma once
// Assets and templates by resource path ("Sound/BtnClick1", "UI/Panel/MessageBoxUI"),
// relative to resources/ and without extension. Each asset type has a loader that knows
// its file extensions; types registered as settings assets load from "<path>.asset" (JSON
// through their reflected fields). Everything is cached; a missing path is logged once.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Object.h"

namespace engine {

class Engine;
class GameObject;

class ResourceCache {
public:
    using Loader =
        std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, std::string& error)>;

    ResourceCache(Engine& engine, std::filesystem::path root);
    ~ResourceCache();

    /// Registers (or replaces) how assets of `type` load, tried in the order of `extensions`.
    void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);

    /// The cached or freshly loaded asset; nullptr when absent or unreadable (logged once per
    /// path, and `why` filled when given).
    std::shared_ptr<Asset> LoadAsset(const std::string& path, std::type_index type,
                                     std::string* why = nullptr);
    template <class T> std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(LoadAsset(path, typeid(T)));
    }

    /// The loaded template tree of "<path>.prefab" (detached, never active); nullptr when
    /// absent or refused (logged once).
    GameObject* LoadTemplate(const std::string& path, std::string* why = nullptr);
    /// The resource path of a loaded template's root.
    std::optional<std::string> TemplatePathOf(const GameObject* root) const;

    /// The file for a resource path with one of the extensions; nullopt when there is none
    /// or when the path tries to leave resources/.
    std::optional<std::filesystem::path> Resolve(const std::string& path,
                                                 const std::vector<std::string>& extensions) const;
    const std::filesystem::path& root() const { return m_root; }

private:
    struct LoaderEntry {
        std::vector<std::string> extensions;
        Loader load;
    };
    void ReportOnce(const std::string& key, const std::string& message);
    std::shared_ptr<Asset> LoadSettingsAsset(const std::filesystem::path& file, std::type_index type,
                                             std::string& error);

    Engine& m_engine;
    std::filesystem::path m_root;
    std::map<std::type_index, LoaderEntry> m_loaders;
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Asset>> m_assets;
    std::map<std::string, ObjectId> m_templates;
    std::set<std::string> m_reported;
    std::set<std::string> m_loadingTemplates;
};

/// Static access in the style game code expects: `Resources::Load<TextAsset>("Language/English")`.
class Resources {
public:
    template <class T> static std::shared_ptr<T> Load(const std::string& path);
    static GameObject* LoadTemplate(const std::string& path);
};

/// Text files (.txt, .json, .csv, .bytes): language files, tables.
class TextAsset : public Asset {
public:
    std::string text;
};

} // namespace engine

#include "engine/core/Engine.h"

template <class T> std::shared_ptr<T> engine::Resources::Load(const std::string& path) {
    return Engine::Current().resources().Load<T>(path);
}
