// Libraries opened when first needed: found functions are the library's own, and a missing
// library or function is an error that names it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/SharedLibrary.h"

namespace {

using engine::SharedLibrary;

// Calling the found functions shows that the addresses are real, not merely non-null.
TEST(SharedLibrary, FunctionsFoundAreTheLibrarysOwn) {
    SharedLibrary library("libc.so.6", "the C library");
    // decltype takes the exact signature from the header, so the pointer cannot disagree with the
    // declaration.
    decltype(&::strlen) length = nullptr;
    decltype(&::atoi) number = nullptr;
    library.Find(length, "strlen");
    library.Find(number, "atoi");
    ASSERT_TRUE(library.loaded()) << library.error();
    EXPECT_EQ(library.error(), "");
    ASSERT_NE(length, nullptr);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(length("seven c"), 7u);
    EXPECT_EQ(number("-42"), -42);
}

// Either failure leaves loaded() false, even when the library itself opened and only the function
// is missing.
TEST(SharedLibrary, AMissingLibraryOrFunctionIsAnErrorNamingIt) {
    struct Case {
        const char* what;
        const char* soname;
        const char* function;
        std::string error; // its start
    } cases[] = {
        {"a function the library lacks", "libc.so.6", "no_such_function_here",
         "the C library has no no_such_function_here (libc.so.6)"},
        {"a library that is not there", "libno-such-library.so.9", "strlen",
         "the C library cannot be loaded: libno-such-library.so.9"},
    };
    for (const Case& c : cases) {
        SharedLibrary library(c.soname, "the C library");
        // Starts as a valid address, so the null check below proves that Find clears the pointer
        // on failure.
        decltype(&::strlen) found = &::strlen;
        library.Find(found, c.function);
        EXPECT_FALSE(library.loaded()) << c.what;
        EXPECT_EQ(found, nullptr) << c.what;
        // Only the start is compared, because the loader's own wording may follow it.
        EXPECT_EQ(library.error().substr(0, c.error.size()), c.error) << c.what << ": " << library.error();
    }
}

} // namespace
