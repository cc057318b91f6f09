#pragma once
// PALETKI_THROW(error): throws `error`; in a build without exceptions (the web page, where
// nothing would catch one) it ends the program at once instead, without making `error`.
#include <cstdlib>

#if defined(__cpp_exceptions)
#define PALETKI_THROW(...) throw __VA_ARGS__
#else
#define PALETKI_THROW(...) (static_cast<void>(sizeof(__VA_ARGS__)), std::abort())
#endif
