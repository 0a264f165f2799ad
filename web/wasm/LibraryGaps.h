#pragma once

// What the C++20 library of Debian's emscripten (libc++ 14) lacks and the
// shared sources use, given to every file of the module (-include). Each is
// defined only where the library has no such name.

#include <memory>
#include <type_traits>

#if !defined(__cpp_lib_smart_ptr_for_overwrite)
namespace std {
// An array of T, its elements default-initialised (left unwritten).
template <class T>
requires is_unbounded_array_v<T>
    unique_ptr<T> make_unique_for_overwrite(size_t n)
{
    return unique_ptr<T>(new remove_extent_t<T>[n]);
}
} // namespace std
#endif
