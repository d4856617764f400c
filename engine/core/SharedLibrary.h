#pragma once
// A shared library opened when first needed (dlopen) instead of with the program, so that a
// start that does not use it does not pay for loading it and the libraries it brings. The
// user names the functions it calls in a list and keeps, in its own namespace, pointers named
// as the library's functions: its code then calls them as it would call the library.
//
//     #define MY_FUNCTIONS(X) X(Lib_Open) X(Lib_Close)
//     MY_FUNCTIONS(STONEDELVER_LIBRARY_POINTER)
//     ...
//     SharedLibrary library("libfoo.so.1", "the foo library");
//     MY_FUNCTIONS(STONEDELVER_LIBRARY_FIND)
//     if (!library.loaded()) ... library.error() ...
#include <string>

namespace engine {

class SharedLibrary {
public:
    /// Opens the library of that name; it stays open for the run (its threads and callbacks
    /// may outlive any one use). `what` names it in errors ("the sound library").
    SharedLibrary(const char* soname, const char* what);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    /// Opened, and every function asked for was found.
    bool loaded() const { return m_handle && m_error.empty(); }
    /// Why it cannot be used: "<what> cannot be loaded: <why>", or "<what> has no <function>
    /// (<soname>)" for the first function missing.
    const std::string& error() const { return m_error; }
    /// Points `function` at the library's function `name`; null (and an error) when missing.
    template <class F> void Find(F*& function, const char* name) {
        function = reinterpret_cast<F*>(Symbol(name));
    }

private:
    void* Symbol(const char* name);
    void* m_handle = nullptr;
    const char* m_soname;
    const char* m_what;
    std::string m_error;
};

} // namespace engine

/// A pointer named as the library's function, for the list of functions.
#define STONEDELVER_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;
/// Finds the function in the SharedLibrary named `library`, for the list of functions.
#define STONEDELVER_LIBRARY_FIND(name) library.Find(name, #name);
