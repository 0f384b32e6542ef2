// The CLAP binary interface as the plug-in and its hosts agree on it, written
// from the published facts of the ABI: calling convention, export, versions,
// identifiers and the size checks every other declaration uses.
#pragma once

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) || defined(__CYGWIN__)
#define CLAP_ABI __cdecl
#else
#define CLAP_ABI
#endif

#if defined(_WIN32)
#define CLAP_EXPORT __attribute__((dllexport))
#else
#define CLAP_EXPORT __attribute__((visibility("default")))
#endif

// The size or offset a declaration must have on the target being built:
// any 64-bit target, 32-bit Windows, 32-bit Linux (where double and int64_t
// align to 4 inside structs).
#if UINTPTR_MAX > 0xFFFFFFFFu
#define CLAP_PICK(on64, onW32, onL32) (on64)
#elif defined(_WIN32)
#define CLAP_PICK(on64, onW32, onL32) (onW32)
#else
#define CLAP_PICK(on64, onW32, onL32) (onL32)
#endif
#define CLAP_CHECK_SIZE(type, on64, onW32, onL32) \
  static_assert(sizeof(type) == CLAP_PICK(on64, onW32, onL32), "size of " #type)
#define CLAP_CHECK_OFFSET(type, field, on64, onW32, onL32) \
  static_assert(offsetof(type, field) == CLAP_PICK(on64, onW32, onL32), "offset of " #type "::" #field)

extern "C" {

typedef uint32_t clap_id;
inline constexpr clap_id CLAP_INVALID_ID = UINT32_MAX;

inline constexpr uint32_t CLAP_NAME_SIZE = 256;
inline constexpr uint32_t CLAP_PATH_SIZE = 1024;

// Fixed point, 2^31 per beat or second.
typedef int64_t clap_beattime;
typedef int64_t clap_sectime;
inline constexpr int64_t CLAP_BEATTIME_FACTOR = int64_t{1} << 31;
inline constexpr int64_t CLAP_SECTIME_FACTOR = int64_t{1} << 31;

// Seconds since the Unix epoch, 0 when unknown.
typedef uint64_t clap_timestamp;

typedef struct clap_version {
  uint32_t major;
  uint32_t minor;
  uint32_t revision;
} clap_version_t;

// The release these declarations follow.
inline constexpr clap_version_t CLAP_VERSION = {1, 2, 10};

// 0.x were pre-releases; every 1.x loads in every 1.y.
inline constexpr bool clap_version_is_compatible(clap_version_t v) { return v.major >= 1; }

}  // extern "C"

CLAP_CHECK_SIZE(clap_version_t, 12, 12, 12);
static_assert(alignof(clap_version_t) == 4);
static_assert(sizeof(bool) == 1);
