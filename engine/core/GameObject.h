#pragma once
// A scene object: a name, an own active flag, a layer, a transform and components.
// Objects belong to a scene, or to no scene when they are the loaded copy of a template
// (a template's components never run their lifecycle; clones of it do).
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ReflectionFwd.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    /// A new active object at the root of the active scene (or of `scene`).
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);
    /// As Create, with a RectTransform for interface elements.
    static GameObject* CreateUI(std::string name, Transform* parent = nullptr);
    /// Finds an active object by name, or by a path "/Root/Child" from a scene root.
    static GameObject* Find(std::string_view nameOrPath);

    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string n) { m_name = std::move(n); }
    int layer() const { return m_layer; }
    void SetLayer(int l) { m_layer = l; }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string t) { m_tag = std::move(t); }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Activating runs Awake/OnEnable of the components that become active (Start follows
    /// before their next frame); deactivating runs OnDisable and stops their routines.
    void SetActive(bool on);

    Transform* transform() const { return m_transform; }
    Scene* scene() const { return m_scene; }
    bool isTemplate() const { return m_scene == nullptr; }

    template <class T> T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto* c = new T();
        AttachComponent(
            c,
            ComponentIdentity{typeid(T), [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; },
                              [](Object* o) -> void* { return static_cast<T*>(o); },
                              []() -> Component* { return new T(); }});
        return c;
    }
    /// Adds a component of a registered type; nullptr when the type cannot be created.
    Component* AddComponent(const TypeInfo& type);

    template <class T> T* GetComponent() const {
        for (Component* c : m_components)
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    Component* GetComponent(const TypeInfo& type) const;
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (Component* c : m_components)
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    /// In the order they were added, the transform first; the object owns them.
    const std::vector<Component*>& components() const { return m_components; }
    /// Changes whenever a component is added or removed, never to a value it had before (on
    /// any object): what is derived from the component list can be kept until it changes.
    uint64_t componentsSerial() const { return m_componentsSerial; }

    /// Scene path "/Root/Child/Grandchild".
    std::string Path() const;

    static void Reflect(TypeBuilder<GameObject>& t);

private:
    friend class Engine;
    friend class Transform;
    friend class SceneLoader;
    GameObject(std::string name, bool rect);
    void AttachComponent(Component* c);
    /// What adding a component in code tells the registry about its type, which may never
    /// have been registered: enough to name it and test instances.
    struct ComponentIdentity {
        const std::type_info& type;
        bool (*isInstance)(const Object*);
        void* (*fromObject)(Object*);
        Component* (*create)();
    };
    void AttachComponent(Component* c, const ComponentIdentity& identity);
    void SetSceneRecursive(Scene* s);
    /// Recomputes activeInHierarchy after a re-parenting and runs the lifecycle for the change.
    void OnParentChanged(bool wasActive);
    bool ParentActive() const;
    Ref<Transform> TransformRef() const { return Ref<Transform>(m_transform); }

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    Scene* m_scene = nullptr;
    Transform* m_transform = nullptr;
    // Owned: deleted when removed (Engine::DestroyComponentNow) or with the object. Raw
    // pointers keep <memory> out of every file that includes this one.
    std::vector<Component*> m_components;
    uint64_t m_componentsSerial = 0;
    void ComponentsChanged();
    size_t m_engineIndex = 0;
};

// ---------------------------------------------------------------------------------------

template <class T> T* Component::GetComponent() const {
    return m_gameObject ? m_gameObject->GetComponent<T>() : nullptr;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy && !isTemplate()) return nullptr;
    if (auto* c = GetComponent<T>()) return c;
    for (Transform* child : m_transform->children())
        if (auto* c = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !m_activeInHierarchy && !isTemplate()) return out;
    for (auto* c : GetComponents<T>())
        out.push_back(c);
    for (Transform* child : m_transform->children())
        for (auto* c : child->gameObject()->GetComponentsInChildren<T>(includeInactive))
            out.push_back(c);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (Transform* t = m_transform; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

} // namespace engine
