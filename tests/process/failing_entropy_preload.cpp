// Preloaded into a program, this takes the place of the C library's
// getentropy: the system's random source fails as a broken one would.
#include <cerrno>
#include <cstddef>

extern "C" int getentropy(void*, std::size_t) {
  errno = EIO;
  return -1;
}
