// The one way a host's call gets into the plug-in. Every function of every
// table a host is given (VST 2's AEffect, each CLAP table, the LV2
// descriptors, a window procedure) is made here from a plain function or a
// member function, so that none can forget to compute in the plug-in's own
// floating-point environment (FloatEnvironment.h):
//
//   hostEntry<&function>             calls function(args...)
//   hostEntry<&lookup, &Type::member> calls lookup(handle).member(args...),
//                                    where lookup is Type& (*)(Handle) and
//                                    Handle is the first ABI argument
//   hostEntryStdcall<...>            the same in the Windows API's
//                                    convention (window procedures, COM);
//                                    elsewhere the same as hostEntry
//   inPluginEnvironment(callable)    for an entry that cannot be a plain
//                                    function pointer, such as the override
//                                    of a virtual method: calls callable()
//
// The C convention every format's tables are declared with is the
// compiler's default for a plain function, on every target.
#pragma once

#include <utility>

#include "base/FloatEnvironment.h"

#if defined(_WIN32)
#define TORVIX_STDCALL __stdcall
#else
#define TORVIX_STDCALL
#endif

namespace torvix {

template <typename Callable>
decltype(auto) inPluginEnvironment(Callable&& callable) {
  const FloatEnvironment environment;
  return std::forward<Callable>(callable)();
}

namespace detail {

// Both conventions around one body, Target::run.
template <typename Target, typename Result, typename... Args>
struct Conventions {
  static Result call(Args... args) {
    const FloatEnvironment environment;
    return Target::run(args...);
  }
  static Result TORVIX_STDCALL callStdcall(Args... args) {
    const FloatEnvironment environment;
    return Target::run(args...);
  }
};

template <auto... Target>
struct HostEntry;

template <typename Result, typename... Args, Result (*Function)(Args...)>
struct HostEntry<Function> : Conventions<HostEntry<Function>, Result, Args...> {
  static Result run(Args... args) { return Function(args...); }
};

template <typename Handle, typename Type, Type& (*Lookup)(Handle), typename Result, typename... Args,
          Result (Type::*Member)(Args...)>
struct HostEntry<Lookup, Member> : Conventions<HostEntry<Lookup, Member>, Result, Handle, Args...> {
  static Result run(Handle handle, Args... args) { return (Lookup(handle).*Member)(args...); }
};

template <typename Handle, typename Type, Type& (*Lookup)(Handle), typename Result, typename... Args,
          Result (Type::*Member)(Args...) const>
struct HostEntry<Lookup, Member> : Conventions<HostEntry<Lookup, Member>, Result, Handle, Args...> {
  static Result run(Handle handle, Args... args) { return (Lookup(handle).*Member)(args...); }
};

}  // namespace detail

template <auto... Target>
inline constexpr auto hostEntry = &detail::HostEntry<Target...>::call;

template <auto... Target>
inline constexpr auto hostEntryStdcall = &detail::HostEntry<Target...>::callStdcall;

}  // namespace torvix
