#pragma once

// What the C++20 library of Debian's emscripten (libc++ 14) lacks and the
// shared sources use, given to every file of the module (-include). Each is
// defined only where the library has no such name.

#include <bit>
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

#if !defined(__cpp_lib_bit_cast)
namespace std {
// The bytes of `from` read as a To of the same size (the compiler's own cast).
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}
} // namespace std
#endif
