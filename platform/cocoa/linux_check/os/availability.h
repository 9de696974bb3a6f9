// Linux-only: read by scripts/check-macos, never by a macOS build. Apple's
// availability macros, as the SDK's <os/availability.h> spells them, made into
// clang's availability attributes, so that on the check's macOS target an
// API newer than the deployment target used outside an @available guard is
// an error, as with Xcode. GNUstep's headers define none of them.
//
//   API_AVAILABLE(macos(11.3))                    introduced in
//   API_AVAILABLE(macos(11.0), ios(14.0))         up to three platforms
//   API_DEPRECATED("why", macos(10.9, 14.0))      introduced, deprecated in
//   API_UNAVAILABLE(ios)                          not on that platform
#pragma once

#if defined(__APPLE__)
#error "linux_check/ is for the Linux syntax check only; a macOS build uses the SDK's own headers"
#endif

#define NUVRI_AVAILABLE_macos(version) __attribute__((availability(macos, introduced = version)))
#define NUVRI_AVAILABLE_ios(version) __attribute__((availability(ios, introduced = version)))
#define NUVRI_AVAILABLE_macCatalyst(version) __attribute__((availability(macCatalyst, introduced = version)))
#define NUVRI_AVAILABLE_tvos(version) __attribute__((availability(tvos, introduced = version)))
#define NUVRI_AVAILABLE_watchos(version) __attribute__((availability(watchos, introduced = version)))
#define NUVRI_AVAILABLE_1(a) NUVRI_AVAILABLE_##a
#define NUVRI_AVAILABLE_2(a, b) NUVRI_AVAILABLE_##a NUVRI_AVAILABLE_##b
#define NUVRI_AVAILABLE_3(a, b, c) NUVRI_AVAILABLE_##a NUVRI_AVAILABLE_##b NUVRI_AVAILABLE_##c

#define NUVRI_DEPRECATED_macos(introduced_in, deprecated_in) \
  availability(macos, introduced = introduced_in, deprecated = deprecated_in
#define NUVRI_DEPRECATED_ios(introduced_in, deprecated_in) \
  availability(ios, introduced = introduced_in, deprecated = deprecated_in
#define NUVRI_DEPRECATED_macCatalyst(introduced_in, deprecated_in) \
  availability(macCatalyst, introduced = introduced_in, deprecated = deprecated_in
#define NUVRI_DEPRECATED_ONE(why, a) __attribute__((NUVRI_DEPRECATED_##a, message = why)))
#define NUVRI_DEPRECATED_1(why, a) NUVRI_DEPRECATED_ONE(why, a)
#define NUVRI_DEPRECATED_2(why, a, b) NUVRI_DEPRECATED_ONE(why, a) NUVRI_DEPRECATED_ONE(why, b)
#define NUVRI_DEPRECATED_3(why, a, b, c) \
  NUVRI_DEPRECATED_ONE(why, a) NUVRI_DEPRECATED_ONE(why, b) NUVRI_DEPRECATED_ONE(why, c)

#define NUVRI_UNAVAILABLE_ONE(platform) __attribute__((availability(platform, unavailable)))
#define NUVRI_UNAVAILABLE_1(a) NUVRI_UNAVAILABLE_ONE(a)
#define NUVRI_UNAVAILABLE_2(a, b) NUVRI_UNAVAILABLE_ONE(a) NUVRI_UNAVAILABLE_ONE(b)
#define NUVRI_UNAVAILABLE_3(a, b, c) NUVRI_UNAVAILABLE_ONE(a) NUVRI_UNAVAILABLE_ONE(b) NUVRI_UNAVAILABLE_ONE(c)

#define NUVRI_PICK_3(_1, _2, _3, name, ...) name
#undef API_AVAILABLE
#undef API_DEPRECATED
#undef API_UNAVAILABLE
#define API_AVAILABLE(...) \
  NUVRI_PICK_3(__VA_ARGS__, NUVRI_AVAILABLE_3, NUVRI_AVAILABLE_2, NUVRI_AVAILABLE_1, unused)(__VA_ARGS__)
#define API_DEPRECATED(why, ...) \
  NUVRI_PICK_3(__VA_ARGS__, NUVRI_DEPRECATED_3, NUVRI_DEPRECATED_2, NUVRI_DEPRECATED_1, unused)(why, __VA_ARGS__)
#define API_UNAVAILABLE(...) \
  NUVRI_PICK_3(__VA_ARGS__, NUVRI_UNAVAILABLE_3, NUVRI_UNAVAILABLE_2, NUVRI_UNAVAILABLE_1, unused)(__VA_ARGS__)
