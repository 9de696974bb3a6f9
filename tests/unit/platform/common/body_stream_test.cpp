#include "platform/common/body_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace nuvri::platform {
namespace {

// A stream that hands out these reads in turn: a text is that many bytes
// read, "" the end, "!" a failure, "+" a read that claims one byte more than
// the buffer holds.
StreamRead stream_of(std::vector<std::string> reads) {
  return [reads = std::move(reads), next = std::size_t{0}](std::span<std::uint8_t> buffer) mutable -> std::ptrdiff_t {
    if (next == reads.size()) return 0;
    const std::string& step = reads[next++];
    if (step == "!") return -1;
    if (step == "+") return static_cast<std::ptrdiff_t>(buffer.size() + 1);
    std::ranges::copy(step, buffer.begin());
    return static_cast<std::ptrdiff_t>(step.size());
  };
}

TEST(BodyStreamTest, OnlyAStreamReadToItsEndIsABody) {
  struct Case {
    std::vector<std::string> reads;
    std::optional<std::string> body;  // nothing: the body fails
  };
  const Case cases[] = {
      {{""}, ""},
      {{"{\"a\":", "1}", ""}, "{\"a\":1}"},
      {{"abcdefgh", "ijklmnop"}, "abcdefghijklmnop"},  // a full buffer twice, then the end
      {{"!"}, std::nullopt},
      {{"{\"a\":", "!"}, std::nullopt},  // part read, then an error: not a shorter body
      {{"ab", "+"}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto read = read_body_stream(stream_of(c.reads), 8);
    if (c.body) {
      ASSERT_TRUE(read.has_value()) << testing::PrintToString(c.reads);
      EXPECT_EQ(std::string(read->begin(), read->end()), *c.body);
    } else {
      ASSERT_FALSE(read.has_value()) << testing::PrintToString(c.reads);
      EXPECT_EQ(read.error(), kBodyReadFailed);
    }
  }
}

}  // namespace
}  // namespace nuvri::platform
