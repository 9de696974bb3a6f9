/*
 * Draws random bytes from the operating system, turns them into printable text and compares a
 * presented key with the expected one. Encoding works on groups of four bytes, each giving five
 * characters, and failures come back as error text rather than exceptions.
 */
#include "web/bridge/invoke_key.h"

#include <sys/types.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace nuvri {
namespace {

constexpr std::string_view kZ85Alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
static_assert(kZ85Alphabet.size() == 85);

// A multiple of 4, as z85_encode demands; 16 bytes give 16 / 4 * 5 = 20 characters.
constexpr std::size_t kInvokeKeyBytes = 16;

}  // namespace

std::expected<std::string, std::string> z85_encode(std::span<const std::uint8_t> bytes) {
  if (bytes.size() % 4 != 0) return std::unexpected(std::string("Z85 input length must be a multiple of 4"));
  std::string text;
  text.reserve(bytes.size() / 4 * 5);
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    std::uint32_t value = (std::uint32_t{bytes[i]} << 24) | (std::uint32_t{bytes[i + 1]} << 16) |
                          (std::uint32_t{bytes[i + 2]} << 8) | std::uint32_t{bytes[i + 3]};
    std::array<char, 5> digits{};
    // Filled from the last digit back, since the remainder yields the lowest digit first: the
    // value 86 gives "00011". Five digits suffice because 85^5 exceeds 2^32.
    for (std::size_t d = digits.size(); d-- > 0;) {
      digits[d] = kZ85Alphabet[value % 85];
      value /= 85;
    }
    text.append(digits.data(), digits.size());
  }
  return text;
}

std::expected<std::string, std::string> generate_invoke_key() {
  std::array<std::uint8_t, kInvokeKeyBytes> bytes{};
  if (getentropy(bytes.data(), bytes.size()) != 0) {
    return std::unexpected(std::system_category().message(errno));
  }
  return z85_encode(bytes);
}

bool invoke_key_matches(std::string_view sent, std::string_view expected) {
  // Only the length can end the comparison early; this test also keeps expected[i] in range below.
  if (sent.size() != expected.size()) return false;
  // Accumulate every difference instead of stopping at the first one; the
  // volatile store keeps the compiler from turning this into an early exit.
  volatile unsigned char difference = 0;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    difference = static_cast<unsigned char>(difference | (static_cast<unsigned char>(sent[i]) ^
                                                          static_cast<unsigned char>(expected[i])));
  }
  return difference == 0;
}

}  // namespace nuvri
