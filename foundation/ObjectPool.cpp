/*
 * Holds the untemplated part of the pool: making an object from its run-time type, and handing out
 * emptied number lists.
 */
#include "foundation/ObjectPool.h"

namespace Core {

std::shared_ptr<void> ObjectPool::CreateInstance(std::type_index t) {
    auto it = m_factories.find(t);
    if (it == m_factories.end()) {
        engine::Log::Error(std::string("ObjectPool.CreateInstance: cannot make an object of type ") +
                           t.name());
        return nullptr;
    }
    // Take calls Learn first, so its types are always found here.
    return it->second();
}

std::shared_ptr<std::vector<int64_t>> ObjectPool::TakeListLong() {
    auto list = Take<std::vector<int64_t>>();
    // A reused list still holds its last user's elements.
    list->clear();
    return list;
}

std::shared_ptr<std::vector<int32_t>> ObjectPool::TakeListInt() {
    auto list = Take<std::vector<int32_t>>();
    list->clear();
    return list;
}

} // namespace Core
