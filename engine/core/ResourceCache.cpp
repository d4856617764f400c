/*
 * Finds the file for a resource path, loads it as an asset or a template and keeps the result. An
 * asset request tries the cache, then the loader registered for its type, then the reflected
 * ".asset" route; a template request is built by SceneLoader. Loading can come back into the
 * cache, because settings assets and prefabs may name further assets and templates. A failure is
 * not cached: the next request tries the file again, and only the repeated log message is held
 * back.
 */
#include "engine/core/ResourceCache.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TextFile.h"

namespace engine {

namespace {
std::optional<Value> ReadJsonFile(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!ReadTextFile(file, text, error)) return std::nullopt;
    JsonError je;
    auto v = ParseJson(text, &je);
    if (!v) error = file.string() + ": " + je.message;
    return v;
}

/// Nested assets and references inside a settings asset.
class AssetReadContext : public ReadContext {
public:
    explicit AssetReadContext(ResourceCache& c)
        : m_cache(c) {}
    // A nested asset that fails to load becomes an error of this context, which makes
    // LoadSettingsAsset refuse the outer asset as well.
    std::shared_ptr<Asset> LoadAsset(const std::string& path, std::type_index want) override {
        std::string why;
        auto a = m_cache.LoadAsset(path, want, &why);
        if (!a) Error(why);
        return a;
    }
    // A string is taken as a template path. The template's root object is preferred, then a
    // component on it that fits `want`; other kinds of value are left to the base class.
    Object* ResolveRef(const Value& v, const TypeInfo& want) override {
        if (v.IsString()) {
            if (GameObject* go = m_cache.LoadTemplate(v.AsString())) {
                if (want.IsInstance(go)) return go;
                if (Component* c = go->GetComponent(want)) return c;
            }
            Error("no template " + v.Dump() + " holding a " + want.shortName);
            return nullptr;
        }
        return ReadContext::ResolveRef(v, want);
    }

private:
    ResourceCache& m_cache;
};
} // namespace

ResourceCache::ResourceCache(Engine& engine, std::filesystem::path root)
    : m_engine(engine)
    , m_root(std::move(root)) {
    // The order of extensions decides between files of the same name: with "T.txt" and "T.json"
    // both present, "T" gives the ".txt" file.
    RegisterLoader(typeid(TextAsset), {".txt", ".json", ".csv", ".bytes"},
                   [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
                       auto a = std::make_shared<TextAsset>();
                       if (!ReadTextFile(file, a->text, error)) return nullptr;
                       return a;
                   });
}

ResourceCache::~ResourceCache() = default;

void ResourceCache::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    m_loaders[type] = {std::move(extensions), std::move(loader)};
}

std::optional<std::filesystem::path>
ResourceCache::Resolve(const std::string& path, const std::vector<std::string>& extensions) const {
    std::filesystem::path rel(path);
    if (path.empty() || rel.is_absolute() || path.find('\\') != std::string::npos) return std::nullopt;
    // A path such as "a/../b" is refused too, although it would end up inside the root.
    for (auto& part : rel)
        if (part == ".." || part == ".") return std::nullopt;
    std::error_code ec;
    for (auto& ext : extensions) {
        // The extension is appended rather than replaced, so "v1.2" becomes "v1.2.txt" and keeps
        // its ".2".
        std::filesystem::path file = m_root / (path + ext);
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

void ResourceCache::ReportOnce(const std::string& key, const std::string& message) {
    if (m_reported.insert(key).second) Log::Engine(LogLevel::Error, "resources", message);
}

std::shared_ptr<Asset> ResourceCache::LoadSettingsAsset(const std::filesystem::path& file,
                                                        std::type_index type, std::string& error) {
    // LoadAsset has already checked that the type is registered and has createAsset, so `info` is
    // used without a test.
    const TypeInfo* info = TypeRegistry::Find(type);
    auto v = ReadJsonFile(file, error);
    if (!v) return nullptr;
    std::shared_ptr<Asset> a = info->createAsset();
    AssetReadContext ctx(*this);
    detail::ReadRecord(info->fromAsset(a.get()), *info, *v, ctx);
    // One bad field refuses the whole asset, but all problems found are reported together, one per
    // line.
    if (ctx.HasErrors()) {
        for (auto& e : ctx.errors)
            error += (error.empty() ? "" : "\n") + file.string() + ": " + e;
        return nullptr;
    }
    return a;
}

std::shared_ptr<Asset> ResourceCache::LoadAsset(const std::string& path, std::type_index type,
                                                std::string* why) {
    // The type is part of the key, so one path can be held as two assets of different types.
    auto key = std::make_pair(path, type);
    if (auto it = m_assets.find(key); it != m_assets.end()) return it->second;

    std::string error;
    std::shared_ptr<Asset> asset;
    auto loader = m_loaders.find(type);
    const TypeInfo* info = TypeRegistry::Find(type);
    if (loader != m_loaders.end()) {
        if (auto file = Resolve(path, loader->second.extensions))
            asset = loader->second.load(*file, error);
        else
            error = "missing \"" + path + "\" (" + (m_root / path).string() + ")";
    } else if (info && info->kind == TypeInfo::Kind::Asset && info->createAsset) {
        if (auto file = Resolve(path, {".asset"}))
            asset = LoadSettingsAsset(*file, type, error);
        else
            error = "missing \"" + path + "\" (" + (m_root / (path + ".asset")).string() + ")";
    } else {
        error = "no loader for assets of type " + (info ? info->fullName : std::string(type.name())) +
                " (\"" + path + "\")";
    }
    if (!asset) {
        // A loader may return null without a message; the log and `why` still need a text.
        if (error.empty()) error = "\"" + path + "\" cannot be loaded";
        ReportOnce(path + "|" + type.name(), error);
        if (why) *why = error;
        return nullptr;
    }
    asset->SetPath(path);
    m_assets.emplace(key, asset);
    return asset;
}

GameObject* ResourceCache::LoadTemplate(const std::string& path, std::string* why) {
    if (auto it = m_templates.find(path); it != m_templates.end()) {
        // The cache holds ids, not pointers. If the template has been destroyed since, the lookup
        // fails, the entry is dropped and the file is loaded again.
        if (auto* go = dynamic_cast<GameObject*>(ObjectTable::Find(it->second))) return go;
        m_templates.erase(it);
    }
    std::string error;
    GameObject* root = nullptr;
    // Holds the paths being built right now. If prefab A nests B and B nests A, the inner request
    // for A stops here, B is refused for it, and then A, instead of recursing without end.
    if (m_loadingTemplates.contains(path)) {
        error = "template \"" + path + "\" refers to itself";
        if (why) *why = error;
        return nullptr;
    }
    m_loadingTemplates.insert(path);
    if (auto file = Resolve(path, {".prefab"})) {
        if (auto v = ReadJsonFile(*file, error))
            root = SceneLoader::BuildTemplate(m_engine, *v, file->string(), error);
    } else {
        error = "missing template \"" + path + "\" (" + (m_root / (path + ".prefab")).string() + ")";
    }
    // Must happen on failure too, or the next request for this path would be reported as referring
    // to itself.
    m_loadingTemplates.erase(path);
    if (!root) {
        ReportOnce(path + "|template", error);
        if (why) *why = error;
        return nullptr;
    }
    m_templates[path] = root->id();
    return root;
}

std::optional<std::string> ResourceCache::TemplatePathOf(const GameObject* root) const {
    for (auto& [path, id] : m_templates)
        if (root && id == root->id()) return path;
    return std::nullopt;
}

GameObject* Resources::LoadTemplate(const std::string& path) {
    return Engine::Current().resources().LoadTemplate(path);
}

} // namespace engine
