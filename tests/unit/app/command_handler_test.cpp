/*
 * Sends bridge calls through CommandHandler and checks what comes back over the Reply callback.
 * One helper builds the call, another gives it to a fresh handler and catches what is sent, and
 * the tests compare that outcome with exact texts. A good answer is serialized JSON text, a
 * refusal carries an error message, and an unknown command gets no answer at all.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/command_handler.h"

namespace nuvri {
namespace {

using nlohmann::json;

// Only the command and the body vary between tests. The parsed origin is dereferenced without a
// check, so the literal URL has to stay one that parses.
BridgeCall call(std::string command, BridgeBody body) {
  return BridgeCall{
      .command = std::move(command),
      .callback_id = 1,
      .error_id = 2,
      .origin = *Url::parse("shell://localhost"),
      .body = std::move(body),
      .headers = {},
      .invoke_key = "k",
  };
}

// What the handler sent, if anything.
struct Outcome {
  bool handled = false;
  std::optional<BridgeReply> reply;
};

// The callback writes to a local that is read as soon as handle returns, so only an answer given
// during the call is caught.
Outcome run(const BridgeCall& bridge_call) {
  std::optional<BridgeReply> sent;
  Reply reply([&](BridgeReply r) { sent = std::move(r); });
  const bool handled = CommandHandler{}.handle(bridge_call, reply);
  EXPECT_EQ(handled, reply.answered()) << "a handled call is answered, an unknown one is not";
  return {handled, std::move(sent)};
}

std::string greeting(std::string_view name) {
  return "Hello, " + std::string(name) + "! You've been greeted from C++!";
}

TEST(GreetCommand, GreetsTheNameUnchanged) {
  const std::string_view names[] = {"Ada", "", "  spaced  ", "quote \" backslash \\ slash /", "Zoë 日本 🙂",
                                    "line\nbreak"};
  for (const auto name : names) {
    // The extra key shows that fields the command does not use are ignored. An empty name is
    // accepted too and gives "Hello, ! You've been greeted from C++!".
    const auto outcome = run(call("greet", json{{"name", name}, {"extra", {1, 2}}}));
    ASSERT_TRUE(outcome.handled);
    ASSERT_TRUE(outcome.reply && outcome.reply->is_ok());
    const auto& text = std::get<BridgeReply::OkJson>(outcome.reply->outcome()).text;
    EXPECT_EQ(json::parse(text), greeting(name)) << text;
  }
  EXPECT_EQ(std::get<BridgeReply::OkJson>(run(call("greet", json{{"name", "a\"b\\"}})).reply->outcome()).text,
            R"("Hello, a\"b\\! You've been greeted from C++!")");
}

TEST(GreetCommand, RejectsAnUnusableName) {
  const std::string invalid_frame = "invalid args `name` for command `greet`: ";
  const std::string invalid = invalid_frame + "invalid type: ";
  struct Case {
    BridgeBody body;
    std::string error;
  };
  // A value of the wrong type adds "invalid type: " to the frame, a missing key does not. The bare
  // null and the bare string use parentheses because braces could make json wrap them in an array.
  const Case cases[] = {
      {json{{"name", nullptr}}, invalid + "null, expected a borrowed string"},
      {json{{"name", 42}}, invalid + "integer `42`, expected a borrowed string"},
      {json{{"name", -3}}, invalid + "integer `-3`, expected a borrowed string"},
      {json{{"name", 1.5}}, invalid + "floating point `1.5`, expected a borrowed string"},
      {json{{"name", true}}, invalid + "boolean `true`, expected a borrowed string"},
      {json{{"name", json::array({"x"})}}, invalid + "sequence, expected a borrowed string"},
      {json{{"name", json::object()}}, invalid + "map, expected a borrowed string"},
      {json::object(), invalid_frame + "command greet missing required key name"},
      {json{{"Name", "x"}}, invalid_frame + "command greet missing required key name"},
      {json(nullptr), invalid_frame + "command greet missing required key name"},
      {json::array({"name"}), invalid_frame + "command greet missing required key name"},
      {json("name"), invalid_frame + "command greet missing required key name"},
      {RawBytes{'x'}, invalid_frame + "command greet expected a value for key name but the IPC call used a bytes payload"},
  };
  for (const auto& c : cases) {
    const auto outcome = run(call("greet", c.body));
    ASSERT_TRUE(outcome.handled);
    ASSERT_TRUE(outcome.reply && !outcome.reply->is_ok());
    EXPECT_EQ(std::get<BridgeReply::Error>(outcome.reply->outcome()).value, c.error);
  }
}

TEST(GreetCommand, LeavesOtherNamesUnanswered) {
  for (const std::string_view name : {"Greet", "GREET", "greet ", " greet", "gree", "greets", "", "plugin:greet"}) {
    const auto outcome = run(call(std::string(name), json{{"name", "x"}}));
    EXPECT_FALSE(outcome.handled) << name;
    EXPECT_FALSE(outcome.reply.has_value()) << name;
  }
  // The length of 6 keeps the NUL in the string. Without it the name would end at "greet" and
  // match the command.
  const auto embedded_nul = run(call(std::string("greet\0", 6), json{{"name", "x"}}));
  EXPECT_FALSE(embedded_nul.handled);
}

}  // namespace
}  // namespace nuvri
