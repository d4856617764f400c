#pragma once
// A value crossing the bridge to the (simulated) Android side: Java's null, a primitive, a
// string, an object reference or a proxy standing for a listener interface.
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class JavaObject;
class JavaProxy;

using JavaValue = std::variant<std::monostate, bool, int, long long, float, double, std::string,
                               std::shared_ptr<JavaObject>, std::shared_ptr<JavaProxy>>;
using JavaArgs = std::vector<JavaValue>;

/// "null", "int", "string", ... for log lines.
const char* JavaTypeName(const JavaValue& v);

namespace detail {
void LogJavaMismatch(const std::string& where, const char* wanted, const JavaValue& got);
}

/// The value as R. Numbers convert between the numeric kinds; null gives R{} quietly; any
/// other mismatch gives R{} and a log line naming `where` (e.g. "Cls.method").
template <class R> R JavaValueAs(const JavaValue& v, const std::string& where) {
    if (const R* exact = std::get_if<R>(&v)) return *exact;
    if (std::holds_alternative<std::monostate>(v)) return R{};
    if constexpr (std::is_arithmetic_v<R> && !std::is_same_v<R, bool>) {
        R out{};
        bool numeric = std::visit(
            [&out](const auto& x) {
                using X = std::decay_t<decltype(x)>;
                if constexpr (std::is_arithmetic_v<X> && !std::is_same_v<X, bool>) {
                    out = static_cast<R>(x);
                    return true;
                }
                return false;
            },
            v);
        if (numeric) return out;
    }
    detail::LogJavaMismatch(where, JavaTypeName(JavaValue(R{})), v);
    return R{};
}

} // namespace engine
