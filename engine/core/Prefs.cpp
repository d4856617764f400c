#include "engine/core/Prefs.h"

#include "engine/core/SettingsStore.h"

#include <utility>

namespace engine {
namespace {

SettingsStore* g_store = nullptr;

SettingsStore& Current() {
    // Never destroyed, so a Prefs call from a late static destructor still finds a store.
    static SettingsStore* inMemory = new SettingsStore({});
    return g_store ? *g_store : *inMemory;
}

} // namespace

void Prefs::Use(SettingsStore* store) {
    g_store = store;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    return Current().GetInt(key, defaultValue);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Current().GetFloat(key, defaultValue);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Current().GetString(key, defaultValue);
}
PrefKind Prefs::KindOf(std::string_view key) {
    return Current().KindOf(key);
}

bool Prefs::SetInt(std::string_view key, int value) {
    return Current().SetInt(key, value);
}
bool Prefs::SetFloat(std::string_view key, float value) {
    return Current().SetFloat(key, value);
}
bool Prefs::SetString(std::string_view key, std::string_view value) {
    return Current().SetString(key, value);
}

bool Prefs::HasKey(std::string_view key) {
    return Current().HasKey(key);
}
bool Prefs::DeleteKey(std::string_view key) {
    return Current().DeleteKey(key);
}
void Prefs::DeleteAll() {
    Current().DeleteAll();
}

// The batch stays with the store it began on, even if Use() changes the store meanwhile.
Prefs::Batch::Batch()
    : m_store(&Current()) {
    m_store->BeginTransaction();
}

Prefs::Batch::~Batch() {
    if (m_store) m_store->EndTransaction();
}

bool Prefs::Batch::Commit() {
    if (m_store) m_ok = std::exchange(m_store, nullptr)->EndTransaction();
    return m_ok;
}

} // namespace engine
