/*
 * Turns parsed JSON into trees of objects and back, and copies trees. Building takes two passes:
 * Create makes all objects and components, then ReadFields fills them in, so a reference may point
 * to an object that comes later in the file. Problems are collected instead of stopping the work,
 * and a single one refuses the file and destroys what was built. Cloning has the same shape: the
 * tree is made first, then fields are copied and references moved to the copies. Saver writes
 * references in the notation that Builder::ResolveRef reads, so the two must change together.
 */
#include "engine/core/SceneLoader.h"

#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/ResourceCache.h"

namespace engine {

namespace {

// Create reports any other key as an error, so a new entry key has to be added here as well as
// handled there.
const std::set<std::string, std::less<>> kEntryKeys = {"name",       "id",       "active",    "layer",
                                                       "tag",        "template", "transform", "rectTransform",
                                                       "components", "children"};

// "/A/B:Type" -> ("/A/B", "Type"); the type part follows the last ':' after the last '/'.
std::pair<std::string, std::string> SplitTypeSuffix(const std::string& s) {
    size_t slash = s.rfind('/');
    size_t colon = s.rfind(':');
    // In "/A:B/C" the colon comes before the last slash and belongs to a name, so there is no
    // type. "#o1:Button" has no slash and splits into "#o1" and "Button".
    if (colon == std::string::npos || (slash != std::string::npos && colon < slash)) return {s, {}};
    return {s.substr(0, colon), s.substr(colon + 1)};
}

// The same walk as Scene::FindByPath over a plain list, since objects being built are in no scene
// yet. The first match wins, and Saver::Index relies on that to detect ambiguous paths.
GameObject* FindInRoots(const std::vector<GameObject*>& roots, std::string_view path) {
    if (path.starts_with('/')) path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

/// Picks the object itself or one of its components that is a `want`.
Object* PickTarget(GameObject* go, const std::string& typeName, const TypeInfo& want, std::string& why) {
    if (!typeName.empty()) {
        const TypeInfo* t = TypeRegistry::FindByName(typeName);
        if (!t) {
            why = "unknown type \"" + typeName + "\"";
            return nullptr;
        }
        // A GameObject is not a component, so its type name selects the object itself instead of
        // going through GetComponent.
        Object* o = t->cppType == typeid(GameObject) ? static_cast<Object*>(go) : go->GetComponent(*t);
        if (!o) {
            why = "\"" + go->Path() + "\" has no " + typeName;
            return nullptr;
        }
        // The named type may exist on the object and still not fit the field, as when
        // "/A:Transform" is given where another component type is wanted.
        if (!want.IsInstance(o)) {
            why = typeName + " is not a " + want.fullName;
            return nullptr;
        }
        return o;
    }
    // Without a type name the object itself is preferred over its components; Saver counts on this
    // when it writes a reference to an object without a suffix.
    if (want.IsInstance(go)) return go;
    if (Component* c = go->GetComponent(want)) return c;
    why = "\"" + go->Path() + "\" has no " + want.shortName;
    return nullptr;
}

} // namespace

// Serves one file. It does not destroy its objects when it goes out of scope: after errors the
// caller has to call DestroyAll.
class SceneLoader::Builder : public ReadContext {
public:
    Builder(Engine& e, std::string file)
        : m_engine(e)
        , m_file(std::move(file)) {}

    // What ReadFields needs for one entry. The Value pointers lead into the parsed document, which
    // must stay alive and unchanged until the fields have been read.
    struct Built {
        GameObject* go;
        const Value* entry;
        bool fromTemplate;
        std::vector<std::pair<Component*, const Value*>> components;
    };

    // Makes the object of one entry and, recursively, its children, without reading component
    // fields. Null comes back only when the bound is passed or the entry is not an object, and an
    // error is recorded in both cases. Other problems are noted and the work goes on, so that one
    // run reports as many as possible.
    GameObject* Create(const Value& entry, GameObject* parent) {
        std::string parentPath = parent ? parent->Path() : "";
        if (!Count(parentPath, 1)) return nullptr;
        if (!entry.IsObject()) {
            Fail(parentPath + "/?", "an object entry must be a JSON object");
            return nullptr;
        }
        std::string name = "GameObject";
        if (const Value* n = entry.Find("name")) {
            if (n->IsString())
                name = n->AsString();
            else
                Fail(parentPath + "/?", "\"name\" must be text");
        }
        std::string path = parentPath + "/" + name;
        for (auto& [key, v] : entry.AsObject())
            if (!kEntryKeys.contains(key)) Fail(path, "unknown key \"" + key + "\"");

        GameObject* go = nullptr;
        bool fromTemplate = false;
        if (const Value* t = entry.Find("template")) {
            // A "template" that is not text leads to the same failure as a path that cannot be
            // loaded.
            GameObject* tpl = t->IsString() ? m_engine.resources().LoadTemplate(t->AsString()) : nullptr;
            if (!tpl) {
                Fail(path, "template " + t->Dump() + " cannot be loaded");
            } else {
                go = SceneLoader::Clone(m_engine, *tpl);
                fromTemplate = true;
                // The entry itself was counted at the top, hence the minus one: a template of size
                // 4 adds 3. The result can be ignored because passing the bound records an error,
                // which refuses the file.
                Count(path, TreeSize(*go) - 1);
                // Without a "name" in the entry the clone keeps the name from its template.
                if (entry.Find("name")) go->SetName(name);
            }
        }
        // Also reached when the template failed, so that the rest of the entry and its children
        // are still checked.
        if (!go) go = m_engine.CreateObject(name, nullptr, entry.Find("rectTransform") != nullptr);
        if (parent)
            parent->transform()->AttachChild(go->transform(), -1);
        else
            m_roots.push_back(go);
        m_all.push_back(go);

        if (const Value* id = entry.Find("id")) {
            if (!id->IsString() || id->AsString().empty())
                Fail(path, "\"id\" must be a non-empty text");
            else if (!m_ids.emplace(id->AsString(), go).second)
                Fail(path, "id \"" + id->AsString() + "\" is used twice");
        }
        if (const Value* a = entry.Find("active")) {
            if (a->IsBool())
                go->m_activeSelf = a->AsBool();
            else
                Fail(path, "\"active\" must be true or false");
        }
        if (const Value* l = entry.Find("layer")) {
            if (l->IsInt())
                go->SetLayer(int(l->AsInt()));
            else
                Fail(path, "\"layer\" must be an integer");
        }
        if (const Value* tag = entry.Find("tag")) {
            if (tag->IsString())
                go->SetTag(tag->AsString());
            else
                Fail(path, "\"tag\" must be text");
        }
        // Can only happen with a template, since an object made here gets a rect transform
        // whenever this key is present.
        if (entry.Find("rectTransform") && !go->transform()->IsRect())
            Fail(path, "\"rectTransform\" given for an object whose template has a plain transform");

        Built b{go, &entry, fromTemplate, {}};
        if (const Value* comps = entry.Find("components")) {
            if (!comps->IsArray()) {
                Fail(path, "\"components\" must be a list");
            } else {
                // On an object cloned from a template these are added to the components it already
                // has; they do not override them.
                for (const Value& c : comps->AsArray()) {
                    if (!Count(path, 1)) break;
                    const Value* type = c.IsObject() ? c.Find("type") : nullptr;
                    if (!type || !type->IsString()) {
                        Fail(path, "a component needs a \"type\"");
                        continue;
                    }
                    const TypeInfo* info = TypeRegistry::FindByName(type->AsString());
                    if (!info || info->kind != TypeInfo::Kind::Component || !info->createComponent) {
                        Fail(path, "unknown component type \"" + type->AsString() + "\"");
                        continue;
                    }
                    // Each object gets its transform when it is created, so listing one here would
                    // give it a second.
                    if (info->cppType == typeid(Transform) || info->cppType == typeid(RectTransform)) {
                        Fail(path, "the transform is given with \"transform\" or \"rectTransform\", not as a "
                                   "component");
                        continue;
                    }
                    Component* comp = info->createComponent();
                    info->Adopt(comp);
                    go->AttachComponent(comp);
                    // Only the JSON is noted here; the fields wait for ReadFields.
                    b.components.emplace_back(comp, &c);
                }
            }
        }
        // Stored before the children are made, so parents have their fields read before their
        // children do.
        m_built.push_back(b);
        if (const Value* children = entry.Find("children")) {
            if (!children->IsArray())
                Fail(path, "\"children\" must be a list");
            else
                for (const Value& child : children->AsArray())
                    Create(child, go);
        }
        return go;
    }

    // Must run after the last Create call, because path and id references are looked up among all
    // objects of the file.
    void ReadFields() {
        for (auto& b : m_built) {
            std::string path = b.go->Path();
            const Value* tv = b.entry->Find(b.go->transform()->IsRect() ? "rectTransform" : "transform");
            // An object with a rect transform also accepts plain "transform", but only when
            // "rectTransform" is absent.
            if (!tv && b.go->transform()->IsRect()) tv = b.entry->Find("transform");
            if (tv) ReadComponent(path, b.go->transform(), *tv, true);
            for (auto& [comp, v] : b.components)
                ReadComponent(path, comp, *v, false);
        }
    }

    void ReadComponent(const std::string& path, Component* comp, const Value& v, bool isTransform) {
        const TypeInfo& t = *comp->type();
        if (!v.IsObject()) {
            Fail(path, t.shortName + ": expected an object");
            return;
        }
        // Errors from here on are new and get the file and object prefix below; earlier ones
        // already carry it.
        size_t before = errors.size();
        {
            Scope s(*this, t.shortName);
            for (auto& [key, fv] : v.AsObject()) {
                // Create has used "type" to choose the component, which means a component field of
                // that name would not be read. In a transform the key is reported as unknown.
                if (!isTransform && key == "type") continue;
                const FieldInfo* f = t.FindField(key);
                // A field that exists but is not serialized is refused just like a misspelt one.
                if (!f || !f->serialized()) {
                    Error("unknown field \"" + key + "\"");
                    continue;
                }
                Scope fs(*this, key);
                // Passing this builder as the context is what lets a field's value reach
                // ResolveRef and LoadAsset below.
                f->Set(t.fromObject(comp), fv, *this);
            }
        }
        for (size_t i = before; i < errors.size(); ++i)
            errors[i] = m_file + ": object " + path + ": " + errors[i];
    }

    // Text has three forms, each with an optional ":Type": "/Root/Child" is a path in this file,
    // "#id" an entry with that id, and anything else a template path. "#o2:Button" finds the entry
    // with id "o2" and picks its Button.
    Object* ResolveRef(const Value& v, const TypeInfo& want) override {
        if (!v.IsString()) return ReadContext::ResolveRef(v, want);
        auto [where, typeName] = SplitTypeSuffix(v.AsString());
        GameObject* go = nullptr;
        if (where.starts_with('/')) {
            go = FindInRoots(m_roots, where);
            if (!go) {
                Error("no object at \"" + where + "\"");
                return nullptr;
            }
        } else if (where.starts_with('#')) {
            auto it = m_ids.find(where.substr(1));
            if (it == m_ids.end()) {
                Error("no object with id \"" + where.substr(1) + "\"");
                return nullptr;
            }
            go = it->second;
        } else {
            // The reference is to the shared template itself; only the "template" key of an entry
            // makes a clone.
            go = m_engine.resources().LoadTemplate(where);
            if (!go) {
                Error("no template \"" + where + "\"");
                return nullptr;
            }
        }
        std::string why;
        Object* o = PickTarget(go, typeName, want, why);
        if (!o) Error(why);
        return o;
    }

    // A missing asset is an error of the file, so the whole scene or template is refused.
    std::shared_ptr<Asset> LoadAsset(const std::string& path, std::type_index want) override {
        std::string why;
        auto a = m_engine.resources().LoadAsset(path, want, &why);
        if (!a) Error(why);
        return a;
    }

    // Adds the full prefix itself, unlike Error, whose messages get theirs in ReadComponent.
    // Calling Fail while a component is being read would prefix the message twice.
    void Fail(const std::string& path, const std::string& msg) {
        errors.push_back(m_file + ": object " + path + ": " + msg);
    }

    /// Adds `n` objects or components to the file's count; false (reported once) past the bound.
    bool Count(const std::string& path, size_t n) {
        m_count += n;
        // Reaching the bound exactly is still allowed; the next object or component is the first
        // one refused.
        if (m_count <= kMaxSceneObjects) return true;
        // First, so that it is not lost behind the problems of what was read before.
        if (!m_tooMany)
            errors.insert(errors.begin(), m_file + ": object " + (path.empty() ? "/" : path) +
                                              ": more than " + std::to_string(kMaxSceneObjects) +
                                              " objects and components; the file is refused");
        m_tooMany = true;
        return false;
    }

    // An object with a transform and two components, plus a child with only a transform, gives 3 +
    // 1 = 4.
    static size_t TreeSize(const GameObject& go) {
        size_t n = go.components().size(); // the transform stands for the object
        for (Transform* c : go.transform()->children())
            n += TreeSize(*c->gameObject());
        return n;
    }

    // m_all, m_built and m_ids still point to the destroyed objects afterwards, so this has to be
    // the last use of the builder.
    void DestroyAll() {
        for (GameObject* r : m_roots)
            m_engine.DestroyImmediate(r);
        m_roots.clear();
    }

    /// The problems, one per line; a file with very many says how many more there are.
    std::string Joined() const {
        // With 130 errors the text has 100 of them and a last line saying "30 more problems".
        constexpr size_t kShown = 100;
        std::string out;
        for (size_t i = 0; i < errors.size() && i < kShown; ++i)
            out += (out.empty() ? "" : "\n") + errors[i];
        if (errors.size() > kShown)
            out += "\n" + m_file + ": " + std::to_string(errors.size() - kShown) + " more problems";
        return out;
    }

    Engine& m_engine;
    std::string m_file;
    std::vector<GameObject*> m_roots;
    std::vector<GameObject*> m_all;
    std::vector<Built> m_built;
    std::map<std::string, GameObject*, std::less<>> m_ids;
    size_t m_count = 0;
    bool m_tooMany = false;
};

// `roots` is written only on success. The objects belong to no scene yet; the caller has to place
// them.
bool SceneLoader::BuildScene(Engine& engine, const Value& doc, const std::string& file,
                             std::vector<GameObject*>& roots, std::string& error) {
    Builder b(engine, file);
    const Value* objects = doc.IsObject() ? doc.Find("objects") : nullptr;
    if (!objects || !objects->IsArray()) {
        error = file + ": a scene is {\"objects\": [...]}";
        return false;
    }
    // These errors concern the document rather than an object, so they are added directly instead
    // of through Fail.
    for (auto& [key, v] : doc.AsObject())
        if (key != "objects") b.errors.push_back(file + ": unknown key \"" + key + "\"");
    for (const Value& e : objects->AsArray())
        b.Create(e, nullptr);
    b.ReadFields();
    if (b.HasErrors()) {
        error = b.Joined();
        b.DestroyAll();
        return false;
    }
    roots = b.m_roots;
    return true;
}

GameObject* SceneLoader::BuildTemplate(Engine& engine, const Value& doc, const std::string& file,
                                       std::string& error) {
    Builder b(engine, file);
    const Value* object = doc.IsObject() ? doc.Find("object") : nullptr;
    // Requiring exactly one key also rules out unknown keys beside "object".
    if (!object || doc.AsObject().size() != 1) {
        error = file + ": a template is {\"object\": {...}}";
        return nullptr;
    }
    b.Create(*object, nullptr);
    b.ReadFields();
    if (b.HasErrors()) {
        error = b.Joined();
        b.DestroyAll();
        return nullptr;
    }
    // There is a root here, because Create records an error whenever it returns null and errors
    // have been ruled out above.
    return b.m_roots.front();
}

// ---------------------------------------------------------------------------------------
// Cloning

struct SceneLoader::Cloner {
    Engine& engine;
    // Maps the serial of each copied object, transform and component to the id of its copy. Node
    // has to fill it completely before CopyFields uses it.
    Remapper remap;
    // Source and copy of each component, transforms included; CopyFields works from this list
    // alone.
    std::vector<std::pair<const Component*, Component*>> pairs;

    // Copies the shape of the tree: objects, their own settings and empty components. The copy has
    // no parent; the recursive call attaches children to it.
    GameObject* Node(const GameObject& src) {
        GameObject* dst = engine.CreateObject(src.name(), nullptr, src.transform()->IsRect());
        dst->m_activeSelf = src.activeSelf();
        dst->SetLayer(src.layer());
        dst->SetTag(src.tag());
        remap.map[src.id().serial] = dst->id();
        remap.map[src.transform()->id().serial] = dst->transform()->id();
        pairs.emplace_back(src.transform(), dst->transform());
        // Index 0 is the transform, which CreateObject has already made.
        for (size_t i = 1; i < src.components().size(); ++i) {
            const Component* c = src.components()[i];
            const TypeInfo* t = c->type();
            if (!t || !t->createComponent) {
                Log::EngineF(LogLevel::Warning, "object",
                             "\"{}\": a component of an unregistered type is not copied", src.Path());
                // The component enters neither `pairs` nor the map, so a reference to it has no
                // counterpart among the copies.
                continue;
            }
            Component* n = t->createComponent();
            t->Adopt(n);
            dst->AttachComponent(n);
            remap.map[c->id().serial] = n->id();
            pairs.emplace_back(c, n);
        }
        for (Transform* child : src.transform()->children()) {
            GameObject* cc = Node(*child->gameObject());
            dst->transform()->AttachChild(cc->transform(), -1);
        }
        return dst;
    }

    // Works in two passes. After the first, copied references still name the original objects; the
    // second turns them to the copies. If A refers to its child B, the map leads from B's serial
    // to the copy of B, and the copy of A ends up with that.
    void CopyFields() {
        WriteContext w;
        ReadContext r;
        for (auto& [src, dst] : pairs) {
            const TypeInfo& t = *src->type();
            // The cast only fits the signature of fromObject; the source is read, not changed.
            void* from = t.fromObject(const_cast<Component*>(src));
            void* to = t.fromObject(dst);
            for (const FieldInfo& f : t.fields) {
                // Working fields are not copied, so the copy keeps the values its component was
                // created with.
                if (!f.serialized()) continue;
                // Values with an address are copied directly. A field reached only through getter
                // and setter goes through its Value form, and the second pass, which needs an
                // address, leaves it alone.
                if (f.address && f.type->copy)
                    f.type->copy(f.address(to), f.address(from));
                else if (f.getter && f.setter)
                    f.setter(to, f.getter(from, w), r);
            }
        }
        for (auto& [src, dst] : pairs) {
            const TypeInfo& t = *src->type();
            void* to = t.fromObject(dst);
            for (const FieldInfo& f : t.fields)
                if (f.serialized() && f.address && f.type->remap) f.type->remap(f.address(to), remap);
        }
        // Problems are only logged here; the clone is still returned.
        for (auto& e : r.errors)
            Log::Engine(LogLevel::Error, "object", "copying a field: " + e);
    }
};

GameObject* SceneLoader::Clone(Engine& engine, const GameObject& original) {
    Cloner c{engine, {}, {}};
    // Node must finish the whole tree first, since a field may refer to any object in it.
    GameObject* copy = c.Node(original);
    c.CopyFields();
    return copy;
}

// ---------------------------------------------------------------------------------------
// Saving

class SceneLoader::Saver : public WriteContext {
public:
    // Keeps a reference to `roots`, so the caller's vector must outlive the saver. The whole tree
    // is indexed up front, so that references to objects written later are already known.
    explicit Saver(const std::vector<GameObject*>& roots)
        : m_roots(roots) {
        for (GameObject* r : roots)
            Index(r);
    }

    // Gives the text that Builder::ResolveRef reads back. An empty Value stands for a reference
    // that cannot be written: the target is gone, lies outside the saved objects, or is a template
    // root the cache does not know.
    Value RefToValue(ObjectId id) override {
        Object* o = ObjectTable::Find(id);
        if (!o) return Value();
        GameObject* go = dynamic_cast<GameObject*>(o);
        auto* comp = dynamic_cast<Component*>(o);
        if (comp) go = comp->gameObject();
        if (!go) return Value();
        std::string where;
        if (m_inSet.contains(go)) {
            where = m_ids.contains(go) ? "#" + m_ids[go] : go->Path();
        } else if (go->isTemplate() && go->transform()->parent() == nullptr && Engine::HasCurrent()) {
            // A template is named by its resource path, which only its root has; a reference to an
            // object deeper inside falls to the warning below.
            auto p = Engine::Current().resources().TemplatePathOf(go);
            if (!p) return Value();
            where = *p;
        } else {
            Log::EngineF(LogLevel::Warning, "scene",
                         "a reference to \"{}\" outside the saved objects is dropped", go->Path());
            return Value();
        }
        // The suffix says which component is meant. A reference to the object itself gets none.
        if (comp && !dynamic_cast<Transform*>(comp))
            where += ":" + TypeNameFor(*comp->type());
        else if (comp)
            where += ":" + comp->type()->shortName;
        return Value(where);
    }

    // Active state, layer and tag are left out when they hold the defaults, and loading then
    // leaves them alone. No "template" key is written, so an object cloned from a template is
    // saved in full.
    Value Entry(const GameObject& go) {
        Value e = Value::MakeObject();
        e.Set("name", go.name());
        if (m_ids.contains(&go)) e.Set("id", m_ids[&go]);
        if (!go.activeSelf()) e.Set("active", false);
        if (go.layer() != 0) e.Set("layer", go.layer());
        if (go.tag() != "Untagged") e.Set("tag", go.tag());
        const Transform* t = go.transform();
        // The key alone tells the loader which kind of transform to create.
        e.Set(t->IsRect() ? "rectTransform" : "transform", Fields(*t));
        Value comps = Value::MakeArray();
        // Starts after the transform, which has been written under its own key.
        for (size_t i = 1; i < go.components().size(); ++i) {
            const Component& c = *go.components()[i];
            if (!c.type()) continue;
            Value cv = Value::MakeObject();
            cv.Set("type", TypeNameFor(*c.type()));
            Value fields = Fields(c);
            // Fields sit beside "type" in one object, which is the layout ReadComponent expects.
            for (auto& [k, v] : fields.AsObject())
                cv.Set(k, std::move(v));
            comps.Push(std::move(cv));
        }
        if (!comps.AsArray().empty()) e.Set("components", std::move(comps));
        if (t->childCount() > 0) {
            Value children = Value::MakeArray();
            for (Transform* c : t->children())
                children.Push(Entry(*c->gameObject()));
            e.Set("children", std::move(children));
        }
        return e;
    }

private:
    void Index(GameObject* go) {
        m_inSet.insert(go);
        // An object needs an id when its own path leads to another one. Of two roots named "Box",
        // "/Box" finds the first, so the second gets "o1". The right side is evaluated before
        // m_ids[go] inserts, so numbering starts at 1.
        if (FindInRoots(m_roots, go->Path()) != go) m_ids[go] = "o" + std::to_string(m_ids.size() + 1);
        for (Transform* c : go->transform()->children())
            Index(c->gameObject());
    }

    Value Fields(const Component& c) {
        const TypeInfo& t = *c.type();
        Value out = Value::MakeObject();
        // Get receives this saver as its context, through which references reach RefToValue.
        for (const FieldInfo& f : t.fields)
            if (f.serialized()) out.Set(f.name, f.Get(t.fromObject(const_cast<Component*>(&c)), *this));
        return out;
    }

    // Uses the short name only if looking it up leads back to this very type. When two types share
    // a short name, one that the lookup does not return is written with its full name.
    static std::string TypeNameFor(const TypeInfo& t) {
        const TypeInfo* byShort = TypeRegistry::FindByName(t.shortName);
        return byShort == &t ? t.shortName : t.fullName;
    }

    const std::vector<GameObject*>& m_roots;
    std::set<const GameObject*> m_inSet;
    std::map<const GameObject*, std::string> m_ids;
};

Value SceneLoader::SaveScene(const std::vector<GameObject*>& roots) {
    Saver s(roots);
    Value list = Value::MakeArray();
    for (GameObject* r : roots)
        list.Push(s.Entry(*r));
    Value doc = Value::MakeObject();
    doc.Set("objects", std::move(list));
    return doc;
}

Value SceneLoader::SaveTemplate(const GameObject& root) {
    // The cast only fits the list's element type. The vector is a named local because the saver
    // refers to it until the end.
    std::vector<GameObject*> roots{const_cast<GameObject*>(&root)};
    Saver s(roots);
    Value doc = Value::MakeObject();
    doc.Set("object", s.Entry(root));
    return doc;
}

} // namespace engine
