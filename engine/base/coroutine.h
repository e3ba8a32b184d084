#pragma once
// The coroutine library types under std. emscripten 3.1.6's libc++ still keeps them in
// <experimental/coroutine>: there they are brought into std, which its clang looks in as well.

#ifndef __EMSCRIPTEN__
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
