#include "engine/core/Object.h"

namespace engine {

SlotPool<Object*, Object>& ObjectTable::Pool() {
    // Never destroyed: objects held by other statics may go after it at exit.
    static auto* pool = new SlotPool<Object*, Object>;
    return *pool;
}

Object::Object()
    : m_id(ObjectTable::Pool().Allocate()) {
    *ObjectTable::Pool().Get(m_id) = this;
}

Object::~Object() {
    ObjectTable::Pool().Free(m_id);
}

} // namespace engine
