#pragma once
// Reads a server's JSON reply into a plain record (a struct with a static Reflect listing its
// fields), forgiving the way servers write values:
//
//     struct CheckUpdateData { std::string code; CheckUpdateResultData result; static void Reflect(...); };
//     CheckUpdateData cud;
//     engine::ReplyKeys present;
//     std::string why;
//     if (!engine::ReadReply(request->text(), cud, &why, &present)) ...   // not readable at all
//     if (!present.contains("result")) ...                                // the reply has no result
//
// - a value may come as text, number or bool and is converted to the field's type ("100" into
//   an int field, 100 into a text field "100", true into a text field "true"); a value that
//   does not convert leaves the field as it was;
// - unknown keys are ignored; missing keys and `null` leave the field as it was;
// - nested records read the same way; list elements that do not convert are left out;
// - references and assets are never read from a reply.
// Unlike the asset reader this never refuses a reply for a field; it refuses only a text that
// is empty, longer than kMaxReplyText, nested deeper than kMaxReplyDepth, not JSON, or whose
// top level is not an object. The record is untouched then.
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Reflection.h"

namespace engine {

/// Keys that were present (not null) and read, as dotted paths: "code", "result",
/// "result.tiptxt". A nested record counts as present when its value was an object.
using ReplyKeys = std::set<std::string, std::less<>>;

inline constexpr size_t kMaxReplyText = 1 << 20;
inline constexpr int kMaxReplyDepth = 64;

/// False with `error` filled (when given) when the text cannot be read as a reply at all.
bool ReadReply(std::string_view text, void* record, const TypeInfo& type, std::string* error = nullptr,
               ReplyKeys* present = nullptr);

template <class T>
bool ReadReply(std::string_view text, T& record, std::string* error = nullptr, ReplyKeys* present = nullptr) {
    return ReadReply(text, &record, TypeOf<T>(), error, present);
}

} // namespace engine
