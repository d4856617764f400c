/*
 * Keeps the table of described types and converts their fields to and from Value trees.
 * Registration inserts a TypeInfo and fills it through PutField and PutOp; lookups then go by C++
 * type or by name. ReadRecord walks an object's keys, finds the matching field and lets its setter
 * decode the value, and WriteRecord does the reverse. The readers share one error style: they
 * return false and add a message to the ReadContext, which prefixes it with the current path, so
 * one pass can collect several errors.
 */
#include "engine/core/Reflection.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/core/Asset.h"

namespace engine {

// ---------------------------------------------------------------------------------------
// Contexts

Object* ReadContext::ResolveRef(const Value& v, const TypeInfo& want) {
    if (v.IsRef()) {
        Object* o = ObjectTable::Find(v.AsRef());
        // A live object of the wrong type is an error, while a handle whose object is gone returns
        // nullptr without a message. ReadRefId handles gone handles before it calls here.
        if (o && !want.IsInstance(o)) {
            Error("the object is not a " + want.fullName);
            return nullptr;
        }
        return o;
    }
    Error("a reference was expected here, got " + std::string(Value::KindName(v.kind())));
    return nullptr;
}

// This implementation loads nothing: it records the path as an error and ignores the requested
// type.
std::shared_ptr<Asset> ReadContext::LoadAsset(const std::string& path, std::type_index) {
    Error("no asset loader here for \"" + path + "\"");
    return nullptr;
}

std::string ReadContext::Where() const {
    std::string w;
    for (auto& seg : m_path) {
        // Segments are joined by a dot, except that indexes attach directly and arguments follow a
        // space: "items", "[2]", "name" becomes "items[2].name".
        if (!w.empty() && seg.front() != '[') w += seg.starts_with("argument") ? " " : ".";
        w += seg;
    }
    return w;
}

void ReadContext::Error(std::string message) {
    std::string where = Where();
    errors.push_back(where.empty() ? std::move(message) : where + ": " + message);
}

Value WriteContext::RefToValue(ObjectId id) {
    return id.IsSet() ? Value(id) : Value();
}

// ---------------------------------------------------------------------------------------
// Registry

namespace {
// byType owns the entries and ordered lists them in registration order. Each TypeInfo has its own
// allocation, so pointers to it survive growth of either container.
struct Registry {
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
    std::vector<TypeInfo*> ordered;
};
Registry& Reg() {
    // Built on the first call, so a static initialiser in another source file can already register
    // types.
    static Registry r;
    return r;
}
} // namespace

TypeInfo* TypeRegistry::Find(std::type_index t) {
    auto& r = Reg();
    auto it = r.byType.find(t);
    return it == r.byType.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::FindByName(std::string_view name) {
    auto& r = Reg();
    // Full names are tried across the whole table first, so an exact full name wins even when
    // several types share it as their short name.
    for (auto* t : r.ordered)
        if (t->fullName == name) return t;
    const TypeInfo* found = nullptr;
    for (auto* t : r.ordered)
        if (t->shortName == name) {
            if (found) return nullptr; // ambiguous: the caller must say the full name
            found = t;
        }
    return found;
}

// The type must not be registered yet: replacing its byType entry would destroy a TypeInfo that
// ordered still points to.
TypeInfo& TypeRegistry::Insert(std::type_index t, std::string fullName) {
    auto& r = Reg();
    auto info = std::make_unique<TypeInfo>();
    info->cppType = t;
    auto dot = fullName.rfind('.');
    // The short name is what follows the last dot, or the whole name without one. It must be taken
    // before fullName is moved away.
    info->shortName = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    info->fullName = std::move(fullName);
    TypeInfo* raw = info.get();
    r.byType[t] = std::move(info);
    r.ordered.push_back(raw);
    return *raw;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    auto& r = Reg();
    return {r.ordered.begin(), r.ordered.end()};
}

std::string DemangledTypeName(const std::type_info& t) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence the free deleter. When it fails, the raw type
    // name is used instead.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status),
                                             std::free);
    std::string name = status == 0 && d ? d.get() : t.name();
    // "VomoEvent::EventManager" -> "VomoEvent.EventManager"; template arguments keep theirs.
    std::string out;
    int depth = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        // Only separators outside angle brackets become dots. Otherwise the last dot of
        // "List<A::B>" would fall inside the brackets and Insert would cut the short name to "B>".
        if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

std::string RegisteredTypeName(const std::type_info& t) {
    const TypeInfo* info = TypeRegistry::Find(t);
    return info ? info->fullName : DemangledTypeName(t);
}

// The pointer leads into the fields vector, so a later PutField on the same type may invalidate
// it.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view name) const {
    for (auto& o : ops)
        if (o.name == name) return &o;
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view name, size_t argCount) const {
    const OpInfo* first = nullptr;
    for (auto& o : ops)
        if (o.name == name) {
            // An overload with the exact argument count wins. Failing that, the first one of that
            // name is returned, so nullptr means that the name itself is unknown and CheckArgCount
            // can report a wrong count.
            if (o.params.size() == argCount) return &o;
            if (!first) first = &o;
        }
    return first;
}

namespace detail {

void PutField(TypeInfo& info, std::string_view name, const TypeDesc* type, uint32_t flags,
              decltype(FieldInfo::address) address, decltype(FieldInfo::getter) getter,
              decltype(FieldInfo::setter) setter) {
    FieldInfo f{std::string(name), type, flags, address, getter, setter};
    for (auto& existing : info.fields)
        if (existing.name == f.name) {
            // Registering a name again replaces the field in place, which keeps its position and
            // so the order in which WriteRecord emits it.
            existing = std::move(f);
            return;
        }
    info.fields.push_back(std::move(f));
}

void PutOp(TypeInfo& info, std::string_view name, std::span<const TypeDesc* const> params,
           const TypeDesc* result, decltype(OpInfo::call) call) {
    OpInfo op{std::string(name), {params.begin(), params.end()}, result, call};
    // Ops are told apart by name and argument count, not by argument types: a second "Move" with
    // two arguments replaces the first, one with three is added.
    for (auto& existing : info.ops)
        if (existing.name == op.name && existing.params.size() == op.params.size()) {
            existing = std::move(op);
            return;
        }
    info.ops.push_back(std::move(op));
}

bool CheckArgCount(size_t given, size_t expected, ReadContext& c) {
    if (given == expected) return true;
    c.Error("expects " + std::to_string(expected) + " argument(s), got " + std::to_string(given));
    return false;
}

} // namespace detail

std::string AssetPathOf(const Asset& a) {
    return a.path();
}

void Asset::SetPath(std::string path) {
    m_path = std::move(path);
    auto slash = m_path.rfind('/');
    // The name keeps its extension: "ui/icons/star.png" gives "star.png".
    m_name = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

// ---------------------------------------------------------------------------------------
// Codec helpers

namespace detail {

namespace {
std::string Got(const Value& v) {
    return std::string(Value::KindName(v.kind())) + (v.IsRef() ? "" : " " + v.Dump());
}
} // namespace

bool ReadBool(bool& out, const Value& v, ReadContext& c) {
    if (!v.IsBool()) {
        c.Error("expected true or false, got " + Got(v));
        return false;
    }
    out = v.AsBool();
    return true;
}

// Accepts integers, floats without a fraction and decimal text, then applies the inclusive range
// lo to hi. So 3.0 reads as 3 and "12" as 12, while 3.5 and "12a" are refused. On failure out is
// left untouched.
bool ReadInt64(int64_t& out, const Value& v, ReadContext& c, int64_t lo, int64_t hi) {
    int64_t x;
    if (v.IsInt()) {
        // The finite and magnitude tests come before the cast because converting a double outside
        // the int64 range is undefined behaviour.
        x = v.AsInt();
    } else if (v.IsFloat() && std::isfinite(v.AsDouble()) && std::floor(v.AsDouble()) == v.AsDouble() &&
               std::fabs(v.AsDouble()) < 9.0e18) {
        x = int64_t(v.AsDouble());
    } else if (v.IsString()) {
        // Keys of dictionaries arrive as text.
        char* end = nullptr;
        const std::string& s = v.AsString();
        long long parsed = std::strtoll(s.c_str(), &end, 10);
        // Empty text needs its own test: strtoll consumes nothing there and end already points at
        // the terminator.
        if (s.empty() || *end != '\0') {
            c.Error("expected a whole number, got " + Got(v));
            return false;
        }
        x = parsed;
    } else {
        c.Error("expected a whole number, got " + Got(v));
        return false;
    }
    if (x < lo || x > hi) {
        c.Error("number " + std::to_string(x) + " is out of range");
        return false;
    }
    out = x;
    return true;
}

bool ReadDouble(double& out, const Value& v, ReadContext& c) {
    if (!v.IsNumber()) {
        c.Error("expected a number, got " + Got(v));
        return false;
    }
    out = v.AsDouble();
    return true;
}

bool ReadString(std::string& out, const Value& v, ReadContext& c) {
    if (!v.IsString()) {
        c.Error("expected a text, got " + Got(v));
        return false;
    }
    out = v.AsString();
    return true;
}

bool CheckArray(const Value& v, ReadContext& c) {
    if (!v.IsArray()) {
        c.Error("expected an array, got " + Got(v));
        return false;
    }
    return true;
}

bool CheckObject(const Value& v, ReadContext& c) {
    if (!v.IsObject()) {
        c.Error(std::string("expected an object, got ") + Value::KindName(v.kind()));
        return false;
    }
    return true;
}

bool ParseKey(std::string_view text, int64_t& out) {
    try {
        size_t used = 0;
        out = std::stoll(std::string(text), &used);
        // stoll stops at the first character that is not a digit, so "7x" uses one of two
        // characters and is refused. By then out already holds 7, so callers must check the result
        // first.
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// The out array needs room for maxN floats. Entries past the end of a shorter input keep their old
// values, and a non-number midway leaves the earlier ones already written.
bool ReadFloats(float* out, size_t minN, size_t maxN, const Value& v, ReadContext& c, const char* what) {
    if (!v.IsArray() || v.AsArray().size() < minN || v.AsArray().size() > maxN) {
        c.Error(std::string("expected ") + what + " as an array of " + std::to_string(minN) +
                (minN == maxN ? "" : " to " + std::to_string(maxN)) + " numbers, got " + Got(v));
        return false;
    }
    auto& a = v.AsArray();
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i].IsNumber()) {
            c.Error(std::string("expected ") + what + " as numbers, got " + Got(v));
            return false;
        }
        out[i] = float(a[i].AsDouble());
    }
    return true;
}

Value WriteFloats(const float* p, size_t n) {
    Value::Array a;
    a.reserve(n);
    // Every float fits a double exactly, so ReadFloats gets the same numbers back.
    for (size_t i = 0; i < n; ++i)
        a.emplace_back(double(p[i]));
    return Value(std::move(a));
}

bool ReadColor(Color& out, const Value& v, ReadContext& c) {
    if (v.IsString()) {
        // "#RRGGBB" or "#RRGGBBAA"
        const std::string& s = v.AsString();
        auto hex = [](char ch) -> int {
            if (ch >= '0' && ch <= '9') return ch - '0';
            if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
            if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
            return -1;
        };
        if (s.size() == 7 || s.size() == 9) {
            if (s[0] == '#') {
                float ch[4] = {1, 1, 1, 1};
                bool ok = true;
                // Two hex digits make one channel, so "#FF8000" gives 1, 128 / 255 (about 0.502)
                // and 0, with alpha left at 1. After a bad digit the channels are discarded, since
                // out is set only when ok holds.
                for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
                    int hi = hex(s[1 + 2 * i]), lo = hex(s[2 + 2 * i]);
                    if (hi < 0 || lo < 0) ok = false;
                    ch[i] = float(hi * 16 + lo) / 255.f;
                }
                if (ok) {
                    out = {ch[0], ch[1], ch[2], ch[3]};
                    return true;
                }
            }
        }
        c.Error("expected a colour as [r, g, b, a] or \"#RRGGBB[AA]\", got " + Got(v));
        return false;
    }
    // Reading into a local array gives a three-number colour alpha 1 and keeps out unchanged if an
    // element fails.
    float ch[4] = {1, 1, 1, 1};
    if (!ReadFloats(ch, 3, 4, v, c, "a colour")) return false;
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

bool ReadEnumName(int64_t& out, const Value& v, ReadContext& c, const char* typeName,
                  bool (*fromName)(std::string_view, int64_t&), bool (*isValid)(int64_t)) {
    if (v.IsString()) {
        if (fromName(v.AsString(), out)) return true;
        c.Error("\"" + v.AsString() + "\" is not a value of " + typeName);
        return false;
    }
    // Numbers are accepted too, but only those isValid knows.
    if (v.IsInt()) {
        if (isValid(v.AsInt())) {
            out = v.AsInt();
            return true;
        }
        c.Error(std::to_string(v.AsInt()) + " is not a value of " + typeName);
        return false;
    }
    c.Error(std::string("expected a name of ") + typeName + ", got " + Got(v));
    return false;
}

// Fields absent from the object keep their current values. A bad field does not stop the loop, so
// the record may be partly updated when this returns false.
bool ReadRecord(void* p, const TypeInfo& t, const Value& v, ReadContext& c) {
    if (!v.IsObject()) {
        c.Error("expected an object of " + t.fullName + ", got " + Got(v));
        return false;
    }
    bool ok = true;
    for (auto& [key, fv] : v.AsObject()) {
        const FieldInfo* f = t.FindField(key);
        if (!f || !f->serialized()) {
            c.Error("unknown field \"" + key + "\" of " + t.fullName);
            ok = false;
            continue;
        }
        // While the scope lives, the key is part of the path, so errors raised by the setter name
        // this field.
        ReadContext::Scope s(c, key);
        ok &= f->Set(p, fv, c);
    }
    return ok;
}

Value WriteRecord(const void* p, const TypeInfo& t, WriteContext& c) {
    Value::Object o;
    for (auto& f : t.fields)
        if (f.serialized()) o.emplace_back(f.name, f.Get(p, c));
    return Value(std::move(o));
}

void RemapRecord(void* p, const TypeInfo& t, const Remapper& r) {
    for (auto& f : t.fields)
        if (f.serialized() && f.address && f.type->remap) f.type->remap(f.address(p), r);
}

// An empty id can mean "no reference" or "failed", so ok tells the two apart: null gives an empty
// id with ok true.
ObjectId ReadRefId(const Value& v, ReadContext& c, const TypeInfo& want, bool& ok) {
    ok = true;
    if (v.IsNull()) return {};
    if (v.IsRef() && !v.AsRef().IsSet()) return {};
    // This must come before ResolveRef, whose nullptr for a gone object would be taken as a
    // failure below. Keeping the id means the reference still answers that it was set.
    if (v.IsRef() && !ObjectTable::Find(v.AsRef())) return v.AsRef(); // set but gone: keep it so
    Object* o = c.ResolveRef(v, want);
    if (!o) {
        ok = false;
        return {};
    }
    return o->id();
}

} // namespace detail
} // namespace engine
