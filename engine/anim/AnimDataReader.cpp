/*
 * Turns a JSON file into a filled record: the text is read whole, parsed, and handed to the
 * reflection code along with a context that collects errors. Asset paths met on the way go through
 * that context to the resource cache, so reading one file can load others.
 */
#include "engine/anim/AnimDataReader.h"

#include <fstream>
#include <sstream>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Json.h"
#include "engine/core/Reflection.h"
#include "engine/core/ResourceCache.h"

namespace engine {

namespace {

class AnimReadContext : public ReadContext {
public:
    explicit AnimReadContext(ResourceCache& cache)
        : m_cache(cache) {}

    // A missing clip is caught before the cache is asked to load it, so the message can name the
    // full file path expected. Other failures pass on the cache's own reason.
    std::shared_ptr<Asset> LoadAsset(const std::string& path, std::type_index want) override {
        if (want == typeid(AnimationClip) && !m_cache.Resolve(path, {".anim"})) {
            Error("missing clip \"" + path + "\" (" + (m_cache.root() / (path + ".anim")).string() + ")");
            return nullptr;
        }
        std::string why;
        auto a = m_cache.LoadAsset(path, want, &why);
        if (!a) Error(why);
        return a;
    }

private:
    ResourceCache& m_cache;
};

} // namespace

bool AnimDataReader::Read(ResourceCache& cache, const std::filesystem::path& file, const TypeInfo& type,
                          void* record, std::vector<std::string>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back("cannot be read");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    JsonError je;
    auto doc = ParseJson(text.str(), &je);
    if (!doc) {
        errors.push_back(je.message);
        return false;
    }
    AnimReadContext ctx(cache);
    detail::ReadRecord(record, type, *doc, ctx);
    errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
    return !ctx.HasErrors();
}

// An empty list gives an empty string, and there is no trailing newline.
std::string AnimDataReader::Join(const std::filesystem::path& file, const std::vector<std::string>& errors) {
    std::string out;
    for (auto& e : errors)
        out += (out.empty() ? "" : "\n") + file.string() + ": " + e;
    return out;
}

} // namespace engine
