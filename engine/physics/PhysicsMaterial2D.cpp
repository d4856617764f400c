/*
 * Tells reflection how a shared material pointer is written, read and copied. The stored value is
 * null for no material, a path for an asset, or a record with the fields inline.
 */
#include "engine/physics/PhysicsMaterial2D.h"

#include "engine/core/Reflection.h"

namespace engine {

template <> const TypeDesc& DescOf<std::shared_ptr<PhysicsMaterial2D>>() {
    using P = std::shared_ptr<PhysicsMaterial2D>;
    static const TypeDesc d = [] {
        TypeDesc x{TypeDesc::Kind::Asset, "PhysicsMaterial2D",
                   [](const void* p, WriteContext& c) -> Value {
                       auto& m = *static_cast<const P*>(p);
                       if (!m) return Value();
                       // A material with a path is saved as the path alone; values changed in
                       // memory are not written here.
                       if (!m->path().empty()) return Value(m->path());
                       return detail::WriteRecord(m.get(), TypeOf<PhysicsMaterial2D>(), c);
                   },
                   [](void* p, const Value& v, ReadContext& c) {
                       auto& out = *static_cast<P*>(p);
                       if (v.IsNull()) {
                           out.reset();
                           return true;
                       }
                       if (v.IsObject()) {
                           // Filled apart and handed over only on success, so a failed read leaves
                           // the previous material in place.
                           auto m = std::make_shared<PhysicsMaterial2D>();
                           if (!detail::ReadRecord(m.get(), TypeOf<PhysicsMaterial2D>(), v, c)) return false;
                           out = std::move(m);
                           return true;
                       }
                       std::string path;
                       if (!detail::ReadString(path, v, c)) return false;
                       auto a = std::dynamic_pointer_cast<PhysicsMaterial2D>(
                           c.LoadAsset(path, typeid(PhysicsMaterial2D)));
                       // A path that loads nothing, or an asset of another type, fails the read.
                       if (!a) return false;
                       out = std::move(a);
                       return true;
                   }};
        // Copies the pointer, not the material: both fields then share one object.
        x.copy = [](void* dst, const void* src) { *static_cast<P*>(dst) = *static_cast<const P*>(src); };
        return x;
    }();
    return d;
}

} // namespace engine
