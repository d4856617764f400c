/*
 * Walks a parsed target through live objects by reflection, then reads, writes or calls what it
 * ends on. Head finds the starting object and Step moves the node on by one step. Step, Call and
 * ObjectOf run Settle first, which calls getters and follows references; Resolve leaves its last
 * node unsettled, so Write can still assign a property or repoint a reference. A node holds raw
 * pointers and keeps nothing alive, so use it before objects or lists change. Text that a script
 * writes into reference fields comes back through DriverReadContext, which resolves it with the
 * same navigator.
 */
#include "engine/driver/TargetNavigator.h"

#include <fmt/core.h>

#include <cmath>
#include <cstdlib>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

using Node = TargetNavigator::Node;

Node ObjectNode(Object* o) {
    Node n;
    if (o) {
        n.kind = Node::Kind::Object;
        n.object = o;
    }
    return n;
}

// Uses the short name only when a lookup leads back to this very type, so a label in a message can
// be written in a script as it stands. A short name that finds nothing or another type gives way
// to the full name.
std::string TypeLabel(const TypeInfo* t) {
    if (!t) return "?";
    return TypeRegistry::FindByName(t->shortName) == t ? t->shortName : t->fullName;
}

std::string Joined(const std::vector<std::string>& parts, const char* sep = ", ") {
    std::string out;
    for (auto& p : parts)
        out += (out.empty() ? "" : sep) + p;
    return out;
}

std::string FieldList(const TypeInfo& t) {
    std::vector<std::string> names;
    for (auto& f : t.fields)
        names.push_back(f.name);
    return names.empty() ? "it has none" : "fields: " + Joined(names);
}

std::string OpList(const TypeInfo& t) {
    std::vector<std::string> names;
    for (auto& o : t.ops)
        names.push_back(o.name);
    return names.empty() ? "it has none" : "operations: " + Joined(names);
}

std::string KindText(const TypeDesc* d, const Value& v) {
    if (!d) return std::string("a ") + Value::KindName(v.kind());
    switch (d->kind) {
    case TypeDesc::Kind::Bool:
        return "a bool";
    case TypeDesc::Kind::Int:
        return "a whole number";
    case TypeDesc::Kind::Float:
        return "a number";
    case TypeDesc::Kind::String:
        return "a text";
    case TypeDesc::Kind::Enum:
        return "an enumeration value";
    case TypeDesc::Kind::Vector:
        return "a vector";
    case TypeDesc::Kind::Color:
        return "a colour";
    case TypeDesc::Kind::Record:
        return "a record";
    case TypeDesc::Kind::List:
        return "a list";
    case TypeDesc::Kind::Map:
        return "a dictionary (entries are written [key])";
    case TypeDesc::Kind::Ref:
        return "a reference";
    case TypeDesc::Kind::Asset:
        return "an asset";
    case TypeDesc::Kind::Event:
        return "an event";
    case TypeDesc::Kind::Custom:
        return std::string("a ") + d->name;
    }
    return "a value";
}

std::string NotApplicable(bool field, const TypeDesc* d, const Value& v) {
    return KindText(d, v) + (field ? " has no fields" : " cannot be indexed");
}

// Past the end of a list, a missing key: the rest of the target is absent, not an error.
bool BecomeAbsent(Node& n) {
    n = Node{};
    return true;
}

// Properties are read into a value; references lead on to their object.
void Settle(Node& n) {
    // The order of the tests matters: a property becomes Computed first, so a reference returned
    // by its getter is followed in the same call. Afterwards the node is Absent, an Object,
    // Computed with a non-null value, or the Address of something other than a reference. A
    // reference whose object is gone ends as Absent.
    WriteContext w;
    if (n.kind == Node::Kind::Property) {
        n.value = n.field->Get(n.address, w);
        n.desc = n.field->type;
        n.kind = Node::Kind::Computed;
    }
    if (n.kind == Node::Kind::Address && n.desc->kind == TypeDesc::Kind::Ref) {
        // On a descriptor `write` goes from memory to a Value and `read` the other way, the
        // reverse of what Read and Write mean in this class.
        Value v = n.desc->write(n.address, w);
        n = ObjectNode(v.IsRef() ? ObjectTable::Find(v.AsRef()) : nullptr);
    } else if (n.kind == Node::Kind::Computed && n.value.IsRef()) {
        n = ObjectNode(ObjectTable::Find(n.value.AsRef()));
    } else if (n.kind == Node::Kind::Computed && n.value.IsNull()) {
        n = Node{};
    }
}

// Names of the float parts of vectors, rectangles and colours.
const char* PartName(const TypeDesc& d, size_t count, size_t i) {
    // `count` tells the shapes apart: four floats that are not a colour form a rectangle,
    // otherwise they are a vector. `i` must be below `count`, as rect[i] has no range check of its
    // own.
    static const char* color[] = {"r", "g", "b", "a"};
    static const char* rect[] = {"x", "y", "width", "height"};
    static const char* vec[] = {"x", "y", "z"};
    if (d.kind == TypeDesc::Kind::Color) return i < 4 ? color[i] : nullptr;
    if (count == 4) return rect[i];
    return i < 3 ? vec[i] : nullptr;
}

bool IsFloatPack(const TypeDesc& d) {
    return d.kind == TypeDesc::Kind::Vector || d.kind == TypeDesc::Kind::Color;
}

// An index is checked against the number of parts; a field or key step is matched by name, so
// pos.y and pos[y] both give 1. With two parts the loop stops before "z", so asking for it gives
// nothing.
std::optional<size_t> PartIndex(const TypeDesc& d, size_t count, const TargetStep& step) {
    if (step.kind == TargetStep::Kind::Index)
        return step.index < count ? std::optional(step.index) : std::nullopt;
    for (size_t i = 0; i < count; ++i)
        if (const char* n = PartName(d, count, i); n && step.name == n) return i;
    return std::nullopt;
}

const FieldInfo* FieldOrError(const TypeInfo& t, const std::string& name, std::string& error) {
    const FieldInfo* f = t.FindField(name);
    if (!f) error = TypeLabel(&t) + " has no field \"" + name + "\" (" + FieldList(t) + ")";
    return f;
}

// There are two ways into a field. With an `address` function the node points at the stored value;
// without one it keeps the owner and the FieldInfo, and the getter or setter runs later. The node
// borrows `f`, so pass one that outlives it, not a temporary copy.
Node FieldNode(void* self, const FieldInfo& f) {
    Node n;
    if (f.address) {
        n.kind = Node::Kind::Address;
        n.address = f.address(self);
        n.desc = f.type;
    } else {
        n.kind = Node::Kind::Property;
        n.address = self;
        n.field = &f;
    }
    return n;
}

std::string StepText(const TargetStep& s) {
    switch (s.kind) {
    case TargetStep::Kind::Field:
        return "." + s.name;
    case TargetStep::Kind::Index:
        return "[" + std::to_string(s.index) + "]";
    case TargetStep::Kind::Key:
        return "[" + s.name + "]";
    }
    return "?";
}

/// The registered type named by `head` plus the longest run of leading field steps that
/// still spells a type ("VomoEvent.EventManager"); `consumed` tells how many steps it took.
const TypeInfo* FindType(const std::string& head, const std::vector<TargetStep>& steps, size_t& consumed,
                         std::string& error) {
    // The longest spelling is tried first: VomoEvent.EventManager.count is looked up whole, then
    // as VomoEvent.EventManager, which sets `consumed` to 1 and leaves .count as a field. An index
    // or key step ends the run, since it cannot be part of a type name.
    size_t leading = 0;
    while (leading < steps.size() && steps[leading].kind == TargetStep::Kind::Field)
        ++leading;
    for (size_t k = leading; k > 0; --k) {
        std::string name = head;
        for (size_t i = 0; i < k; ++i)
            name += "." + steps[i].name;
        const TypeInfo* t = TypeRegistry::FindByName(name);
        // Passing over records and assets keeps a dotted name that also spells such a type
        // readable as a field step. The bare head below has no such test, so callers check the
        // kind themselves.
        if (t && t->kind != TypeInfo::Kind::Record && t->kind != TypeInfo::Kind::Asset) {
            consumed = k;
            return t;
        }
    }
    consumed = 0;
    if (const TypeInfo* t = TypeRegistry::FindByName(head)) return t;
    std::vector<std::string> same;
    for (const TypeInfo* t : TypeRegistry::All())
        if (t->shortName == head) same.push_back(t->fullName);
    if (same.size() > 1)
        error = "\"" + head + "\" names several types (" + Joined(same) + "): write the full name";
    else
        error = "no type \"" + head + "\" is registered";
    return nullptr;
}

/// Resolves reference fields written by a script: "/Root/Child", "/Root/Child:Type", a
/// template path "UI/Panel/MessageBoxUI[:Type]" or any driver target ("GameManager").
class DriverReadContext : public ReadContext {
public:
    explicit DriverReadContext(const TargetNavigator& nav)
        : m_nav(nav) {}

    Object* ResolveRef(const Value& v, const TypeInfo& want) override {
        if (!v.IsString()) return ReadContext::ResolveRef(v, want);
        const std::string& s = v.AsString();
        if (s.find('/') != std::string::npos) return ResolvePath(s, want);
        std::string why;
        auto target = TargetExpression::Parse(s, why);
        std::optional<Node> node;
        if (target) node = m_nav.Resolve(*target, why);
        if (!node) {
            Error("\"" + s + "\": " + why);
            return nullptr;
        }
        // Resolve leaves the last step unsettled; without this call a target ending in a reference
        // or a property would be refused although it leads to an object.
        Settle(*node);
        if (node->kind != Node::Kind::Object) {
            Error("\"" + s + "\" names no live object");
            return nullptr;
        }
        return Pick(node->object, want, s);
    }

    std::shared_ptr<Asset> LoadAsset(const std::string& path, std::type_index want) override {
        std::string why;
        auto a = m_nav.engine().resources().LoadAsset(path, want, &why);
        if (!a) Error(why.empty() ? "no asset \"" + path + "\"" : why);
        return a;
    }

    std::string Message() const { return errors.empty() ? "refused" : Joined(errors, "; "); }

private:
    Object* ResolvePath(const std::string& s, const TypeInfo& want) {
        size_t slash = s.rfind('/');
        size_t colon = s.rfind(':');
        std::string where = s, typeName;
        // Only a colon after the last slash starts a type: UI/Panel/MessageBoxUI:Button splits
        // into the template path and Button, while a colon in an earlier part stays in the path.
        if (colon != std::string::npos && colon > slash) {
            where = s.substr(0, colon);
            typeName = s.substr(colon + 1);
        }
        GameObject* go =
            where.starts_with('/') ? m_nav.FindPath(where) : m_nav.engine().resources().LoadTemplate(where);
        if (!go) {
            Error(std::string(where.starts_with('/') ? "no object at \"" : "no template \"") + where + "\"");
            return nullptr;
        }
        Object* o = go;
        if (!typeName.empty()) {
            const TypeInfo* t = TypeRegistry::FindByName(typeName);
            if (!t) {
                Error("no type \"" + typeName + "\" is registered");
                return nullptr;
            }
            // The GameObject itself is matched by its C++ type, as GetComponent looks only for
            // components. The cast gives both branches of the conditional the common type Object*.
            o = t->cppType == typeid(GameObject) ? static_cast<Object*>(go) : go->GetComponent(*t);
            if (!o) {
                Error("\"" + where + "\" has no " + typeName);
                return nullptr;
            }
        }
        return Pick(o, want, s);
    }

    // The object itself, or the one of its object family that is a `want`.
    Object* Pick(Object* o, const TypeInfo& want, const std::string& text) {
        // Tried in order: the object, its GameObject, then a component beside it. So text that
        // names one component can fill a reference to another on the same GameObject. An object
        // that is neither a GameObject nor a component must match directly.
        if (want.IsInstance(o)) return o;
        GameObject* go = dynamic_cast<GameObject*>(o);
        if (!go)
            if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject();
        if (go) {
            if (want.IsInstance(go)) return go;
            if (Component* c = go->GetComponent(want)) return c;
        }
        Error("\"" + text + "\" is not a " + TypeLabel(&want));
        return nullptr;
    }

    const TargetNavigator& m_nav;
};

// The float 0.1 arrives as 0.10000000149011612, is formatted as a float to "0.1" and parsed back
// as the double 0.1. A double that no float equals, such as 0.1 itself, is returned as it is, so
// it loses no digits.
double FloatDigits(double d) {
    // A float widened to double prints as 0.10000000149011612; print what the float holds.
    if (!std::isfinite(d) || double(float(d)) != d) return d;
    return std::strtod(fmt::format("{}", float(d)).c_str(), nullptr);
}

} // namespace

// ---------------------------------------------------------------------------------------

Object* TargetNavigator::ObjectOf(const Node& target) {
    // Settle changes the node it is given, so it gets a copy and the caller's node can still be
    // written afterwards.
    Node node = target;
    Settle(node);
    return node.kind == Node::Kind::Object ? node.object : nullptr;
}

// An active match returns at once; the first inactive one is kept as a fallback, so an active
// component on a later object beats an inactive one found before it. Objects and components being
// destroyed are passed over.
Component* TargetNavigator::FirstLive(const TypeInfo& type) const {
    Component* inactive = nullptr;
    for (GameObject* go : m_engine.SceneObjects()) {
        if (go->IsDestroying()) continue;
        for (Component* c : go->components()) {
            if (c->IsDestroying() || !type.IsInstance(c)) continue;
            if (go->activeInHierarchy()) return c;
            if (!inactive) inactive = c;
        }
    }
    return inactive;
}

GameObject* TargetNavigator::FindPath(std::string_view path) const {
    for (Scene* s : m_engine.scenes().loadedScenes())
        if (GameObject* go = s->FindByPath(path)) return go;
    return nullptr;
}

// False means the target itself is wrong, for instance an unknown type; a valid head that finds
// nothing returns true with an Absent node. `consumed` counts the steps that belonged to the type
// name, which Resolve must skip.
bool TargetNavigator::Head(const TargetExpression& target, Node& node, size_t& consumed,
                           std::string& error) const {
    consumed = 0;
    if (!target.path.empty()) {
        GameObject* go = FindPath(target.path);
        if (target.typeName.empty()) {
            node = ObjectNode(go);
            return true;
        }
        // The type is looked up even when `go` is null, so a misspelled type is reported instead
        // of passing as absent.
        const TypeInfo* t = FindType(target.typeName, target.steps, consumed, error);
        if (!t) return false;
        if (t->cppType == typeid(GameObject)) {
            node = ObjectNode(go);
            return true;
        }
        if (t->kind != TypeInfo::Kind::Component) {
            error = TypeLabel(t) + " is not a component type";
            return false;
        }
        node = ObjectNode(go ? go->GetComponent(*t) : nullptr);
        return true;
    }
    const TypeInfo* t = FindType(target.typeName, target.steps, consumed, error);
    if (!t) return false;
    if (t->kind != TypeInfo::Kind::Component) {
        error = TypeLabel(t) + " is not a component type";
        return false;
    }
    node = ObjectNode(FirstLive(*t));
    return true;
}

std::optional<Node> TargetNavigator::Resolve(const TargetExpression& target, std::string& error) const {
    Node node;
    size_t consumed = 0;
    if (!Head(target, node, consumed, error)) return std::nullopt;
    // `where` grows with the walk so that an error shows how far it got: a bad last step in
    // GameManager.playerData.coin is reported as that text, a colon and the message from Step.
    std::string where = target.path.empty() ? target.typeName : target.path;
    if (!target.path.empty() && !target.typeName.empty()) where += ":" + target.typeName;
    for (size_t i = 0; i < consumed; ++i)
        where += StepText(target.steps[i]);
    for (size_t i = consumed; i < target.steps.size(); ++i) {
        const TargetStep& step = target.steps[i];
        if (!Step(node, step, error)) {
            error = where + StepText(step) + ": " + error;
            return std::nullopt;
        }
        where += StepText(step);
    }
    return node;
}

bool TargetNavigator::Step(Node& node, const TargetStep& step, std::string& error) const {
    Settle(node);
    const bool field = step.kind == TargetStep::Kind::Field;
    switch (node.kind) {
    case Node::Kind::Absent:
        // Once the node is absent, later steps are not checked, so a wrong field name behind a
        // missing object raises no error.
        return true;
    case Node::Kind::Property:
        return false; // settled above
    case Node::Kind::Object: {
        const TypeInfo* t = node.object->type();
        if (!t) {
            error = "the object's type is not registered";
            return false;
        }
        if (!field) {
            error = "a " + TypeLabel(t) + " is an object: [ ] applies to lists and dictionaries";
            return false;
        }
        const FieldInfo* f = FieldOrError(*t, step.name, error);
        if (!f) return false;
        // The field accessors take an untyped pointer, so the object goes through its type's own
        // fromObject; in C++ a base pointer and a derived pointer to one object can differ.
        node = FieldNode(t->fromObject(node.object), *f);
        return true;
    }
    case Node::Kind::Address: {
        const TypeDesc& d = *node.desc;
        if (d.kind == TypeDesc::Kind::Record && field) {
            const FieldInfo* f = FieldOrError(d.record(), step.name, error);
            if (!f) return false;
            node = FieldNode(node.address, *f);
            return true;
        }
        if (IsFloatPack(d)) {
            WriteContext w;
            size_t count = d.write(node.address, w).AsArray().size();
            auto part = PartIndex(d, count, step);
            if (!part) {
                if (step.kind == TargetStep::Kind::Index) return BecomeAbsent(node);
                error = "no part \"" + step.name + "\" in " + d.name;
                return false;
            }
            // Relies on vectors and colours being stored as consecutive floats in the order
            // `write` lists them: .y is part 1, one float past the start. The node stays an
            // Address, so a single part can be assigned.
            node.address = static_cast<float*>(node.address) + *part;
            node.desc = &DescOf<float>();
            return true;
        }
        if (d.kind == TypeDesc::Kind::List && step.kind == TargetStep::Kind::Index) {
            void* e = d.at(node.address, step.index);
            if (!e) return BecomeAbsent(node);
            node.address = e;
            node.desc = d.element();
            return true;
        }
        if (d.kind == TypeDesc::Kind::Map && !field) {
            // Digits in brackets were parsed as an index, but dictionary entries are looked up by
            // text: table[2] asks for "2".
            std::string key = step.kind == TargetStep::Kind::Index ? std::to_string(step.index) : step.name;
            void* e = d.atKey(node.address, key);
            if (!e) return BecomeAbsent(node);
            node.address = e;
            node.desc = d.element();
            return true;
        }
        error = NotApplicable(field, &d, Value());
        return false;
    }
    case Node::Kind::Computed: {
        const TypeDesc* d = node.desc;
        const Value& v = node.value;
        if (d && IsFloatPack(*d) && v.IsArray()) {
            auto part = PartIndex(*d, v.AsArray().size(), step);
            if (!part) {
                if (step.kind == TargetStep::Kind::Index) return BecomeAbsent(node);
                error = "no part \"" + step.name + "\" in " + d->name;
                return false;
            }
            // Copied out first because the element lives inside the array that node.value holds;
            // assigning it directly would read from a value that is being replaced.
            Value e = v.AsArray()[*part];
            node.value = std::move(e);
            node.desc = &DescOf<float>();
            return true;
        }
        if (v.IsArray() && step.kind == TargetStep::Kind::Index) {
            if (step.index >= v.AsArray().size()) return BecomeAbsent(node);
            Value e = v.AsArray()[step.index];
            node.value = std::move(e);
            node.desc = d && d->element ? d->element() : nullptr;
            return true;
        }
        if (v.IsObject()) {
            std::string key = step.kind == TargetStep::Kind::Index ? std::to_string(step.index) : step.name;
            const TypeDesc* sub = nullptr;
            if (d && d->kind == TypeDesc::Kind::Record) {
                if (!field) {
                    error = "a record has fields, not [ ]";
                    return false;
                }
                // The record type tells a misspelled field, which is an error, from a registered
                // one that the value lacks, which becomes absent at the Find below. When the
                // descriptor is neither a record nor a map, names cannot be checked and a missing
                // one is simply absent.
                const FieldInfo* f = FieldOrError(d->record(), key, error);
                if (!f) return false;
                sub = f->type;
            } else if (d && d->kind == TypeDesc::Kind::Map) {
                if (field) {
                    error = NotApplicable(field, d, v);
                    return false;
                }
                sub = d->element();
            }
            const Value* e = v.Find(key);
            if (!e) return BecomeAbsent(node);
            Value copy = *e;
            node.value = std::move(copy);
            node.desc = sub;
            return true;
        }
        error = NotApplicable(field, d, v);
        return false;
    }
    }
    return false;
}

// Also takes nodes that are not settled: a property's getter runs here, and a reference comes out
// as the path of its object, the same text an Object node gives.
Value TargetNavigator::Read(const Node& node) const {
    WriteContext w;
    switch (node.kind) {
    case Node::Kind::Absent:
        return Value();
    case Node::Kind::Object:
        return Value(PathOf(*node.object));
    case Node::Kind::Address:
        return Printable(node.desc->write(node.address, w), node.desc);
    case Node::Kind::Property:
        return Printable(node.field->Get(node.address, w), node.field->type);
    case Node::Kind::Computed:
        return Printable(node.value, node.desc);
    }
    return Value();
}

// Expects the node as Resolve left it. A reference field is then still an Address or a Property
// and is pointed at a new object; once settled it would be an Object node and be refused.
bool TargetNavigator::Write(const Node& node, const Value& value, std::string& error) const {
    DriverReadContext ctx(*this);
    bool ok = false;
    switch (node.kind) {
    case Node::Kind::Absent:
        error = "the target is absent: nothing to set";
        return false;
    case Node::Kind::Object:
        error = "the target is an object: name one of its fields";
        return false;
    case Node::Kind::Computed:
        error = "this is a part of a property's value: set the whole property";
        return false;
    case Node::Kind::Address:
        ok = node.desc->read(node.address, value, ctx);
        break;
    case Node::Kind::Property:
        if (!node.field->setter) {
            error = "\"" + node.field->name + "\" is read-only";
            return false;
        }
        ok = node.field->Set(node.address, value, ctx);
        break;
    }
    // Both tests count: an error recorded in the context makes the write fail even if the
    // conversion returned true.
    if (ok && !ctx.HasErrors()) return true;
    error = ctx.Message();
    return false;
}

std::optional<Value> TargetNavigator::Call(const Node& target, std::string_view op,
                                           std::span<const Value> args, bool& returnsValue,
                                           std::string& error) const {
    Node node = target;
    Settle(node);
    if (node.kind != Node::Kind::Object) {
        error = node.kind == Node::Kind::Absent ? "the target is absent: nothing to call"
                                                : "operations are called on components and objects";
        return std::nullopt;
    }
    const TypeInfo* t = node.object->type();
    // Operations are found by name and number of arguments together, so a wrong count gives the
    // same "has no operation" message as a wrong name.
    const OpInfo* info = t ? t->FindOp(op, args.size()) : nullptr;
    if (!info) {
        error = t ? TypeLabel(t) + " has no operation \"" + std::string(op) + "\" (" + OpList(*t) + ")"
                  : "the object's type is not registered";
        return std::nullopt;
    }
    DriverReadContext ctx(*this);
    std::optional<Value> result;
    try {
        result = info->call(t->fromObject(node.object), args, ctx);
    } catch (const std::exception& e) {
        error = std::string(op) + " failed: " + e.what();
        return std::nullopt;
    }
    if (!result || ctx.HasErrors()) {
        error = ctx.Message();
        return std::nullopt;
    }
    // Set on success only; after a failure the caller's variable keeps its old value. `result` is
    // null for an operation that returns nothing, and Printable accepts a null descriptor.
    returnsValue = info->result != nullptr;
    return Printable(*result, info->result);
}

std::string TargetNavigator::PathOf(const Object& o) {
    if (auto* go = dynamic_cast<const GameObject*>(&o)) return go->Path();
    if (auto* c = dynamic_cast<const Component*>(&o))
        return (c->gameObject() ? c->gameObject()->Path() : std::string()) + ":" + TypeLabel(c->type());
    return ":" + TypeLabel(o.type());
}

// Works recursively; the descriptor only refines the result and may be null. It is what tells an
// asset from plain text: UI/Icons/coin prints as coin for an asset and stays whole for a string.
Value TargetNavigator::Printable(const Value& v, const TypeDesc* desc) {
    switch (v.kind()) {
    case Value::Kind::Ref: {
        Object* o = ObjectTable::Find(v.AsRef());
        return o ? Value(PathOf(*o)) : Value();
    }
    case Value::Kind::Float:
        return Value(FloatDigits(v.AsDouble()));
    case Value::Kind::String:
        if (desc && desc->kind == TypeDesc::Kind::Asset) {
            auto slash = v.AsString().rfind('/');
            return slash == std::string::npos ? v : Value(v.AsString().substr(slash + 1));
        }
        return v;
    case Value::Kind::Array: {
        const TypeDesc* e = desc && desc->element ? desc->element() : nullptr;
        Value::Array out;
        out.reserve(v.AsArray().size());
        for (auto& x : v.AsArray())
            out.push_back(Printable(x, e));
        return Value(std::move(out));
    }
    case Value::Kind::Object: {
        Value::Object out;
        out.reserve(v.AsObject().size());
        for (auto& [k, x] : v.AsObject()) {
            // The entries of a dictionary share one element type, while a record field has its
            // own. A key that the record type does not know is kept and printed without a
            // descriptor.
            const TypeDesc* sub = nullptr;
            if (desc && desc->kind == TypeDesc::Kind::Map && desc->element) sub = desc->element();
            if (desc && desc->kind == TypeDesc::Kind::Record)
                if (const FieldInfo* f = desc->record().FindField(k)) sub = f->type;
            out.emplace_back(k, Printable(x, sub));
        }
        return Value(std::move(out));
    }
    default:
        return v;
    }
}

} // namespace engine
