#pragma once
// Names of C++ types as data files and messages write them ("VomoEvent.EventManager"), for
// code that names a type without the reflection machinery.
#include <string>
#include <typeinfo>

namespace engine {

/// Full name of a C++ type with namespaces joined by '.', from the compiler's type name.
std::string DemangledTypeName(const std::type_info& t);
/// The full name the type is registered under; its demangled name when it is not registered.
std::string RegisteredTypeName(const std::type_info& t);

} // namespace engine
