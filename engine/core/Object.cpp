#include "engine/core/Object.h"

#include "engine/core/SlotPool.h"

namespace engine {

namespace {
SlotPool<Object*, Object>& Pool() {
    // Never destroyed: objects held by other statics may go after it at exit.
    static auto* pool = new SlotPool<Object*, Object>;
    return *pool;
}
} // namespace

Object* ObjectTable::Find(ObjectId id) {
    Object* const* o = Pool().Get(id);
    return o ? *o : nullptr;
}

size_t ObjectTable::LiveCount() {
    return Pool().size();
}

Object::Object()
    : m_id(Pool().Allocate()) {
    *Pool().Get(m_id) = this;
}

Object::~Object() {
    Pool().Free(m_id);
}

} // namespace engine
