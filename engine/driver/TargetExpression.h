#pragma once
// A driver target as written in a script, parsed but not yet resolved:
//
//   GameManager.playerData.coin          the first live component of a type, then fields
//   /Canvas/PlayPanel:Button.interactable a scene path, optionally ":Type", then fields
//   Shop.itemList[2].price  Dict.table[coin]  list index, dictionary key
//
// Object names holding one of / : . [ or a space are written in double quotes:
// /Canvas/"Play Panel":Button.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TargetStep {
    enum class Kind { Field, Index, Key };
    Kind kind = Kind::Field;
    std::string name; // Field and Key
    size_t index = 0; // Index
};

struct TargetExpression {
    std::string text;     // as written
    std::string path;     // "/Root/Child"; empty when the target starts with a type
    std::string typeName; // the head type or the ":Type" suffix; empty for a bare path
    std::vector<TargetStep> steps;

    /// Parses the syntax only; types and fields are looked up when the target is used.
    /// nullopt with `error` set when the text is malformed.
    static std::optional<TargetExpression> Parse(std::string_view text, std::string& error);
};

} // namespace engine
