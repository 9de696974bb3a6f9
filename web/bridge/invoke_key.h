#pragma once
// The per-launch invoke key: 16 bytes of OS entropy in Z85 text, which every
// page call must carry back.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace nuvri {

// Z85 (ZeroMQ RFC 32). The input length must be a multiple of 4.
std::expected<std::string, std::string> z85_encode(std::span<const std::uint8_t> bytes);

// 20 characters; the error is the system's text for the entropy failure.
std::expected<std::string, std::string> generate_invoke_key();

// Same answer as comparing lengths and then bytes, but for keys of equal
// length the time taken does not depend on where they differ.
bool invoke_key_matches(std::string_view sent, std::string_view expected);

// The standard-error line (without newline) for a call with a wrong key. It
// names neither key, so the log never helps anyone guess the real one.
inline constexpr std::string_view kInvalidInvokeKeyLine =
    "received ipc message with an invalid invoke key; dropping it";

}  // namespace nuvri
