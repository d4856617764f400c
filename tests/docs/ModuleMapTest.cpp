// docs/engine.md's module map against the sources: every `#include "..."` of one of our
// folders that names another must be one the map's "may include" column allows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// parent_path drops the last path component, so the resource folder must lie directly in the
// source root. The macro must not end in a slash, or only the slash would go.
const fs::path kSourceDir = fs::path(STONEDELVER_RESOURCE_DIR).parent_path();
// The folders whose includes the map governs (tools, bench, fuzz and tests may use anything).
const char* const kGameFolders[] = {"foundation", "gameplay", "ui", "shell", "services", "app"};

// Strips blanks and the backquotes that Markdown puts round names, so "`engine/core` " becomes
// "engine/core". The npos test must come before substr is evaluated, as substr throws on a start
// past the end.
std::string Trim(std::string s) {
    const auto first = s.find_first_not_of(" \t`");
    const auto last = s.find_last_not_of(" \t`");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

/// Splits at `separators` outside parentheses.
std::vector<std::string> SplitTop(const std::string& text, const std::string& separators) {
    // Starts with one empty part, so back() is valid from the first character and empty text gives
    // one empty part. Neighbouring separators give empty parts too.
    std::vector<std::string> parts(1);
    int depth = 0;
    for (char c : text) {
        // Counted before the separator test, so commas inside parentheses stay in their part:
        // "engine (core, ui), foundation" splits at "," into "engine (core, ui)" and "
        // foundation".
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (depth == 0 && separators.find(c) != std::string::npos)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// Only direct subfolders of engine count as modules. The directory iterator gives them in no set
// order, so callers must not rely on one.
std::vector<std::string> EngineModules() {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(kSourceDir / "engine"))
        if (entry.is_directory()) out.push_back(entry.path().filename().string());
    return out;
}

/// The module a path inside the tree belongs to ("engine/core", "gameplay"); empty when none.
std::string ModuleOf(const std::string& path) {
    const auto slash = path.find('/');
    if (slash == std::string::npos) return {};
    const std::string top = path.substr(0, slash);
    if (top != "engine") return top;
    // "engine/core/Log.h" gives "engine/core". A file directly in engine has no second slash and
    // belongs to no module.
    const auto second = path.find('/', slash + 1);
    return second == std::string::npos ? std::string() : path.substr(0, second);
}

struct Allowed {
    std::set<std::string> everywhere; // modules any file may include
    std::set<std::string> inSources;  // modules only .cpp files may include
};

/// One "may include" cell: "core, render; ui in sources (why)", "engine (core, ui), foundation",
/// "nothing of ours". Short engine names stand for engine/<name> in an engine module's row.
Allowed ParseAllowed(const std::string& cell, bool engineRow, const std::vector<std::string>& engineModules) {
    Allowed allowed;
    // Both sets stay empty, so any checked include of another module fails for this row.
    if (cell.rfind("nothing of ours", 0) == 0) return allowed;
    const std::set<std::string> known(engineModules.begin(), engineModules.end());
    for (std::string part : SplitTop(cell, ",;")) {
        std::string inner;
        // For "engine (core, ui)" inner becomes "core, ui" and part "engine ". For other names the
        // parentheses hold only a remark, and inner is not read.
        if (auto open = part.find('('); open != std::string::npos) {
            inner = part.substr(open + 1, part.rfind(')') - open - 1);
            part = part.substr(0, open);
        }
        std::istringstream words(part);
        std::string name, rest, word;
        words >> name;
        // Joins the remaining words with single spaces, so "in sources" is found however the cell
        // is spaced.
        while (words >> word)
            rest += word + " ";
        name = Trim(name);
        if (name.empty()) continue;
        auto& into = rest.find("in sources") != std::string::npos ? allowed.inSources : allowed.everywhere;
        if (name == "engine") {
            std::vector<std::string> listed;
            // Words that name no engine module are dropped, so a remark in the parentheses adds no
            // entry.
            for (const std::string& w : SplitTop(inner, ","))
                if (known.count(Trim(w))) listed.push_back("engine/" + Trim(w));
            // A bare "engine", or one whose parentheses name no known module, stands for all
            // engine modules.
            if (listed.empty())
                for (const std::string& m : engineModules)
                    into.insert("engine/" + m);
            into.insert(listed.begin(), listed.end());
        } else {
            // The row decides what a short name means: "ui" is "engine/ui" in an engine module's
            // row, but the top-level ui folder in the row of gameplay.
            into.insert(engineRow && known.count(name) ? "engine/" + name : name);
        }
    }
    return allowed;
}

/// The map's rows: module -> what it may include.
std::map<std::string, Allowed> ReadModuleMap(const std::vector<std::string>& engineModules) {
    // If the file can't be opened the map comes back empty, and NamesEveryModuleItGoverns then
    // reports the rows as absent.
    std::ifstream in(kSourceDir / "docs" / "engine.md");
    std::map<std::string, Allowed> map;
    std::string line;
    bool inMap = false;
    while (std::getline(in, line)) {
        // Each second-level heading sets the flag anew, so the next one after the map ends it. The
        // heading must match to the letter.
        if (line.rfind("## ", 0) == 0) inMap = line == "## Module map";
        // The table's heading and ruler lines don't start with a backquoted name, so they are
        // skipped.
        if (!inMap || line.rfind("| `", 0) != 0) continue;
        const auto cells = SplitTop(line, "|"); // "", module, owns, may include, ""
        if (cells.size() < 4) continue;
        const std::string module = Trim(cells[1]);
        map[module] = ParseAllowed(Trim(cells[3]), module.rfind("engine/", 0) == 0, engineModules);
    }
    return map;
}

std::vector<std::string> IncludesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        // The 10 added below is the length of the searched text, opening quote included. Only
        // spaces may stand before it, so an include behind comment slashes is passed over.
        const auto at = line.find("#include \"");
        if (at == std::string::npos || line.find_first_not_of(' ') != at) continue;
        const auto start = at + 10;
        out.push_back(line.substr(start, line.find('"', start) - start));
    }
    return out;
}

TEST(ModuleMap, NamesEveryModuleItGoverns) {
    const auto engineModules = EngineModules();
    const auto map = ReadModuleMap(engineModules);
    // Guards against a wrong source path, where the loop below would have little or nothing to
    // check.
    ASSERT_GE(engineModules.size(), 5u);
    for (const std::string& m : engineModules)
        EXPECT_TRUE(map.count("engine/" + m)) << "engine/" << m << " has no row in docs/engine.md";
    for (const char* folder : kGameFolders)
        EXPECT_TRUE(map.count(folder)) << folder << " has no row in docs/engine.md";
}

TEST(ModuleMap, EveryIncludeOfAnotherModuleIsOneTheMapAllows) {
    const auto engineModules = EngineModules();
    const auto map = ReadModuleMap(engineModules);
    std::vector<std::string> modules(std::begin(kGameFolders), std::end(kGameFolders));
    for (const std::string& m : engineModules)
        modules.push_back("engine/" + m);
    size_t checked = 0;
    for (const std::string& module : modules) {
        const auto row = map.find(module);
        if (row == map.end()) continue; // reported by NamesEveryModuleItGoverns
        for (const auto& entry : fs::recursive_directory_iterator(kSourceDir / module)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            const std::string file = fs::relative(entry.path(), kSourceDir).generic_string();
            for (const std::string& include : IncludesOf(entry.path())) {
                const std::string target = ModuleOf(include);
                // Skips includes without a module, those within the same module, and paths that
                // don't exist under the source root, such as a library's header or one named
                // relative to its own folder.
                if (target.empty() || target == module || !fs::exists(kSourceDir / include)) continue;
                ++checked;
                // The second set counts for .cpp files alone, because an include in a header
                // passes on to whatever includes that header.
                const bool allowed = row->second.everywhere.count(target) ||
                                     (ext == ".cpp" && row->second.inSources.count(target));
                EXPECT_TRUE(allowed) << file << " includes " << include
                                     << ", which docs/engine.md does not allow " << module << " to include";
            }
        }
    }
    EXPECT_GT(checked, 100u); // the includes were found at all
}

} // namespace
