// The language file reader: a Localization made the way a scene makes it reads the input as
// its English file; then every key the input names is looked up and formatted.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/ResourceCache.h"
#include "shell/Localization.h"

namespace {

// Made once in LLVMFuzzerInitialize and shared by all inputs, so each input has to remove the
// objects it creates.
engine::Engine* g_engine = nullptr;

// \r is cut only at the end, where a \r\n file split at \n leaves it.
std::string_view TrimAscii(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsole(false);
    g_engine = new engine::Engine(engine::EngineConfig{.resourceDir = STONEDELVER_RESOURCE_DIR});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto file = std::make_shared<engine::TextAsset>();
    file->SetPath("Language/English");
    file->text = std::string(text);

    engine::Prefs::SetString("systemLanguage", "English");
    engine::GameObject* go = engine::GameObject::Create("Localization");
    // Inactive while the component is added and given its file, so that Awake does not run before
    // `languages` is filled.
    go->SetActive(false);
    auto* loc = go->AddComponent<Localization>();
    loc->languages = {file};
    go->SetActive(true); // Awake reads the file

    const std::vector<std::string> args = {"zero", "one"};
    int looked = 0;
    // Stops after 64 lines to bound the work per input. A line without "=" is used whole as the
    // key, and the min covers a last line without \n: "a=b\nc" looks up "a", then "c".
    for (size_t pos = 0; pos < text.size() && looked < 64; ++looked) {
        size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        std::string key(TrimAscii(line.substr(0, line.find('='))));
        (void)loc->GetString(key);
        (void)loc->GetFormatString(key, args);
        (void)loc->GetFormatString(key, {});
    }
    // Destroyed at once, so the next input starts without this object.
    g_engine->DestroyImmediate(go);
    return 0;
}
