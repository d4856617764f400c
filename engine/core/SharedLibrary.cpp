/*
 * Opens the library once in the constructor and looks functions up through that handle; the first
 * failure is kept in m_error and later ones leave it alone.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* soname, const char* what)
    : m_soname(soname)
    , m_what(what) {
    m_handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = dlerror();
        m_error = std::string(what) + " cannot be loaded: " + (why ? why : soname);
    }
}

void* SharedLibrary::Symbol(const char* name) {
    if (!m_handle) return nullptr;
    void* symbol = dlsym(m_handle, name);
    // Later misses still return null without replacing the first message.
    if (!symbol && m_error.empty()) m_error = std::string(m_what) + " has no " + name + " (" + m_soname + ")";
    return symbol;
}

} // namespace engine
