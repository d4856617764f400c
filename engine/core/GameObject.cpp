/*
 * Builds scene objects, keeps their component lists and works out whether an object is active.
 * Components added after construction go through AttachComponent, which links both sides, renews
 * the serial and then tells the engine. SetActive and OnParentChanged only detect a change of
 * activity, by comparing the new state with the old one; the work on the subtree is left to the
 * engine. The Behaviour methods at the end hand timed calls and routines to the engine's scheduler
 * under the component's id.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

namespace engine {

// The transform is put in the list directly, not through AttachComponent, so OnComponentAdded does
// not run for it. Being first in the list, it is the last one the destructor deletes.
GameObject::GameObject(std::string name, bool rect)
    : m_name(std::move(name)) {
    if (rect) {
        auto* t = new RectTransform();
        TypeOf<RectTransform>().Adopt(t);
        m_transform = t;
    } else {
        m_transform = new Transform();
        TypeOf<Transform>().Adopt(m_transform);
    }
    m_transform->m_gameObject = this;
    m_components.emplace_back(m_transform);
    ComponentsChanged();
    TypeOf<GameObject>().Adopt(this);
}

GameObject::~GameObject() {
    // Components go in reverse order so that the transform, which others may use, goes last.
    while (!m_components.empty()) {
        Component* c = m_components.back();
        // Taken off the list before the delete, so that a lookup made while the component is being
        // destroyed cannot find it.
        m_components.pop_back();
        delete c;
    }
}

void GameObject::Reflect(TypeBuilder<GameObject>& t) {
    t.Getter("name", &GameObject::name);
    t.Getter("activeSelf", &GameObject::activeSelf);
    t.Getter("activeInHierarchy", &GameObject::activeInHierarchy);
    t.Getter("transform", &GameObject::TransformRef);
    t.Getter("layer", &GameObject::layer);
    t.Getter("tag", &GameObject::tag);
    t.Op("SetActive", &GameObject::SetActive);
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
    Engine& e = Engine::Current();
    return e.CreateObject(std::move(name), scene ? scene : e.scenes().GetActiveScene(), false);
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
    Engine& e = Engine::Current();
    // The parent's scene wins over the active one, so the new element starts in the same scene as
    // its parent.
    Scene* scene = parent ? parent->gameObject()->scene() : e.scenes().GetActiveScene();
    GameObject* go = e.CreateObject(std::move(name), scene, true);
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine& e = Engine::Current();
    // Any slash makes the text a path, so an object whose own name contains one cannot be found by
    // that name. An inactive match does not end the search; the next scene is tried.
    if (nameOrPath.find('/') != std::string_view::npos) {
        for (Scene* s : e.scenes().loadedScenes())
            if (GameObject* go = s->FindByPath(nameOrPath); go && go->activeInHierarchy()) return go;
        return nullptr;
    }
    for (GameObject* go : e.SceneObjects())
        if (go->activeInHierarchy() && go->name() == nameOrPath) return go;
    return nullptr;
}

bool GameObject::ParentActive() const {
    // Without a scene the answer is false, which keeps a template inactive whatever its own flag
    // says.
    if (isTemplate()) return false;
    Transform* p = m_transform->parent();
    return p ? p->gameObject()->activeInHierarchy() : true;
}

void GameObject::SetActive(bool on) {
    if (m_activeSelf == on) return;
    m_activeSelf = on;
    // The own flag is stored even when nothing else happens. Under an inactive parent,
    // SetActive(true) gives now = false, which equals m_activeInHierarchy, so the engine is not
    // called.
    bool now = on && ParentActive();
    if (now == m_activeInHierarchy) return;
    if (now)
        Engine::Current().ActivateTree(this);
    else
        Engine::Current().DeactivateTree(this);
}

// The new parent must already be in place, because ParentActive reads it, while wasActive carries
// the state from before. An active object moved under an inactive parent gives false against true,
// so its tree is deactivated.
void GameObject::OnParentChanged(bool wasActive) {
    bool now = m_activeSelf && ParentActive();
    if (now == wasActive) return;
    if (now)
        Engine::Current().ActivateTree(this);
    else
        Engine::Current().DeactivateTree(this);
}

void GameObject::SetSceneRecursive(Scene* s) {
    m_scene = s;
    for (Transform* c : m_transform->children())
        c->gameObject()->SetSceneRecursive(s);
}

void GameObject::ComponentsChanged() {
    // One counter serves all objects, so two objects cannot hold the same serial. It is raised
    // before use, so 0 is not handed out.
    static uint64_t serial = 0;
    m_componentsSerial = ++serial;
}

void GameObject::AttachComponent(Component* c) {
    // The back pointer and the list entry are set before the engine is told, so OnComponentAdded
    // can already reach the object.
    c->m_gameObject = this;
    m_components.emplace_back(c);
    ComponentsChanged();
    if (Engine::HasCurrent()) Engine::Current().OnComponentAdded(c);
}

void GameObject::AttachComponent(Component* c, const ComponentIdentity& identity) {
    TypeInfo* info = TypeRegistry::Find(identity.type);
    if (!info) {
        // Known by name from now on; its fields and operations come when it is registered.
        info = &TypeRegistry::Insert(identity.type, DemangledTypeName(identity.type));
        info->kind = TypeInfo::Kind::Component;
        info->isInstance = identity.isInstance;
        info->fromObject = identity.fromObject;
        info->createComponent = identity.create;
    }
    // Adopted before it is attached, the same order as in AddComponent, so the engine hears of a
    // component its type already knows.
    info->Adopt(c);
    AttachComponent(c);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.createComponent) {
        Log::EngineF(LogLevel::Error, "object", "cannot add a component of type {} to \"{}\"", type.fullName,
                     Path());
        return nullptr;
    }
    // The constructor has made the transform and m_transform points to it; a second one in the
    // list would compete with it.
    if (type.cppType == typeid(Transform) || type.cppType == typeid(RectTransform)) {
        Log::EngineF(LogLevel::Error, "object", "\"{}\" already has its transform", Path());
        return nullptr;
    }
    Component* c = type.createComponent();
    type.Adopt(c);
    AttachComponent(c);
    return c;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (Component* c : m_components)
        if (type.IsInstance(c)) return c;
    return nullptr;
}

std::string GameObject::Path() const {
    std::string path;
    // Walks from the object up to the root and puts each name in front: "/Child" becomes
    // "/Root/Child".
    for (const Transform* t = m_transform; t; t = t->parent())
        path = "/" + t->gameObject()->name() + path;
    return path;
}

// ---------------------------------------------------------------------------------------

Component::~Component() = default;

Transform* Component::transform() const {
    return m_gameObject ? m_gameObject->transform() : nullptr;
}

std::string_view Component::name() const {
    // The view points into the object's own string, so it must not be kept past a SetName or the
    // object's end.
    return m_gameObject ? std::string_view(m_gameObject->name()) : std::string_view();
}

Ref<GameObject> Component::GameObjectRef() const {
    return Ref<GameObject>(m_gameObject);
}
Ref<Transform> Component::TransformRef() const {
    return Ref<Transform>(transform());
}

void Behaviour::SetEnabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    // Without a current engine only the flag changes.
    if (Engine::HasCurrent()) Engine::Current().OnBehaviourEnabled(this, on);
}

bool Behaviour::isActiveAndEnabled() const {
    return m_enabled && isAwake() && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::Invoke(std::string_view op, float seconds) {
    // Sharing InvokeRepeating gives both calls the same lookup and the same error.
    InvokeRepeating(op, seconds, 0);
}

void Behaviour::InvokeRepeating(std::string_view op, float seconds, float repeatRate) {
    // The name is resolved now, so a wrong one is reported at the call and not when the time is
    // up.
    const OpInfo* info = type() ? type()->FindOp(op, 0) : nullptr;
    if (!info || !info->params.empty()) {
        Log::EngineF(LogLevel::Error, "invoke", "{} has no operation \"{}\" without arguments to call later",
                     type() ? type()->fullName : "this component", op);
        return;
    }
    Engine::Current().scheduler().Invoke(id(), info, seconds, repeatRate);
}

void Behaviour::CancelInvoke() {
    Engine::Current().scheduler().CancelInvoke(id(), {});
}
void Behaviour::CancelInvoke(std::string_view op) {
    // The overload without a name passes an empty one to the scheduler, so an empty op must stop
    // here or it would act as that overload.
    if (!op.empty()) Engine::Current().scheduler().CancelInvoke(id(), op);
}
bool Behaviour::IsInvoking() const {
    return Engine::Current().scheduler().IsInvoking(id(), {});
}
bool Behaviour::IsInvoking(std::string_view op) const {
    return !op.empty() && Engine::Current().scheduler().IsInvoking(id(), op);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // Only the object's activity counts: a disabled behaviour on an active object can still start
    // a routine. A refusal returns an empty handle.
    if (!gameObject() || !gameObject()->activeInHierarchy() || IsDestroying()) {
        Log::EngineF(LogLevel::Error, "routine", "cannot start a waiting routine on inactive \"{}\"",
                     gameObject() ? gameObject()->Path() : std::string("?"));
        return {};
    }
    return Engine::Current().scheduler().Start(std::move(routine), id());
}

void Behaviour::StopCoroutine(RoutineHandle h) {
    Engine::Current().scheduler().Stop(h);
}
void Behaviour::StopAllCoroutines() {
    Engine::Current().scheduler().StopAll(id());
}

} // namespace engine
