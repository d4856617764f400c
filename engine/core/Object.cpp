#include "engine/core/Object.h"

namespace engine {
namespace {
uint32_t g_nextSerial = 1;
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> f;
    return f;
}
} // namespace

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
    static std::vector<Slot> slots(1); // slot 0 stays empty
    return slots;
}

ObjectId ObjectTable::Add(Object* o) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = uint32_t(slots.size());
        slots.emplace_back();
    }
    uint32_t serial = g_nextSerial++;
    if (g_nextSerial == 0) g_nextSerial = 1;
    slots[index] = {o, serial};
    return {index, serial};
}

void ObjectTable::Remove(ObjectId id) {
    auto& slots = Slots();
    if (id.index >= slots.size() || slots[id.index].serial != id.serial) return;
    slots[id.index] = {};
    FreeSlots().push_back(id.index);
}

size_t ObjectTable::LiveCount() {
    size_t n = 0;
    for (auto& s : Slots())
        n += s.object != nullptr;
    return n;
}

Object::Object()
    : m_id(ObjectTable::Add(this)) {}

Object::~Object() {
    ObjectTable::Remove(m_id);
}

} // namespace engine
