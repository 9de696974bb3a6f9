// What the built-in services answer to arguments they cannot use: the text
// the page's promise is rejected with.
#include <gtest/gtest.h>

#include "tests/unit/shell/support/fake_shell.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;

TEST(ShellServices, ArgumentsTheyCannotUseAreRefusedWithTheReason) {
  FakeShell shell;
  struct Case {
    std::string_view command;
    std::string_view args;
    std::string_view error;
  };
  // The rows cover a mistyped key, a missing key and a value of the right type that cannot be
  // used. In the image row a 1 x 1 picture needs 1 * 1 * 4 = 4 bytes, and three are given.
  const Case cases[] = {
      {"plugin:window|title", R"({"label":5})",
       "invalid args `label` for command `title`: invalid type: integer `5`, expected a borrowed string"},
      {"plugin:window|title", R"({"label":"nope"})", "window not found"},
      {"plugin:window|monitor_from_point", R"({"y":1})", "command monitor_from_point missing required key x"},
      {"plugin:window|monitor_from_point", R"({"x":"a","y":1})",
       "invalid args `x` for command `monitor_from_point`: invalid type: string \"a\", expected f64"},
      {"plugin:path|resolve_directory", R"({})", "command resolve_directory missing required key directory"},
      {"plugin:path|resolve_directory", R"({"directory":"x"})",
       "invalid args `directory` for command `resolve_directory`: invalid type: string \"x\", expected u16"},
      {"plugin:image|new", R"({"rgba":[1,2,3],"width":1,"height":1})",
       "the RGBA data of a 1 x 1 image must be 4 bytes, not 3"},
      {"plugin:menu|new", R"({})", "command new missing required key kind"},
      {"plugin:menu|new", R"({"kind":"Nope"})", "unknown menu item kind `Nope`"},
      {"plugin:event|listen", R"({})", "command listen missing required key event"},
      {"plugin:resources|close", R"({"rid":"x"})",
       "invalid args `rid` for command `close`: invalid type: string \"x\", expected u32"},
  };
  for (const Case& c : cases) {
    // The arguments are kept as JSON text so that a row shows what the page sends; they are parsed
    // only here.
    const auto outcome = shell.invoke(c.command, json::parse(c.args));
    ASSERT_TRUE(outcome) << c.command << " " << c.args;
    EXPECT_EQ(outcome->kind, "error") << c.command << " " << c.args;
    // The whole text is compared, so a change of wording in a service, even in the quotes, has to
    // be made in this table too.
    EXPECT_EQ(outcome->value, c.error) << c.command << " " << c.args;
  }
}

// Every service reads its keyed arguments through the one reader, under the
// command's own name: a byte payload, a missing key and a mistyped optional
// key are told apart the same way everywhere.
TEST(ShellServices, EveryServiceReadsItsArgumentsTheSameWay) {
  FakeShell shell;
  struct Case {
    std::string_view command;
    std::string_view key;  // the first one the command reads
  };
  const Case cases[] = {
      {"plugin:window|title", "label"},
      {"plugin:webview|webview_size", "label"},
      {"plugin:path|resolve_directory", "directory"},
      {"plugin:event|listen", "event"},
      {"plugin:app|register_listener", "event"},
      {"plugin:image|new", "rgba"},
      {"plugin:menu|new", "kind"},
      {"plugin:resources|close", "rid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Error texts name the command without its service: "plugin:window|title" gives "title".
    const std::string name(c.command.substr(c.command.find('|') + 1));
    HttpRequest bytes = shell.invoke_request(c.command, json::object());
    // The prepared request is JSON. The content type and the body are both replaced, so that the
    // call arrives as a bytes payload.
    for (HttpHeader& header : bytes.headers) {
      if (header.name == "Content-Type") header.value = "application/octet-stream";
    }
    bytes.body = {1, 2, 3};
    const auto outcome = shell.send("main", std::move(bytes));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->kind, "error");
    // The message names the key being read when the payload was found to be bytes. A service that
    // starts reading another key first therefore fails here until its row is changed.
    EXPECT_EQ(outcome->value, "command " + name + " expected a value for key " + std::string(c.key) +
                                  " but the IPC call used a bytes payload");
  }

  // An optional key: absent and null are the default, another type is refused.
  shell.window().state().title = "Notes";
  // Both forms fall back to the calling page's window, whose title was set above.
  for (const json& args : {json::object(), json{{"label", nullptr}}}) {
    const auto outcome = shell.invoke("plugin:window|title", args);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->value, "Notes") << args;
  }
  // A present value of the wrong type must not be taken for an absent one, or the call would
  // quietly answer for the page's own window.
  const auto mistyped = shell.invoke("plugin:webview|webview_size", {{"label", true}});
  ASSERT_TRUE(mistyped);
  EXPECT_EQ(mistyped->value,
            "invalid args `label` for command `webview_size`: invalid type: boolean `true`, expected a borrowed string");
}

TEST(ShellServices, TheyAskTheDesktopAndPassItsRefusalOn) {
  FakeShell shell;
  // Set after the shell is built, because its constructor resets the fake system. The destructor
  // resets it again, before the next test.
  platform::fake::fake_system().decode = [](std::span<const std::uint8_t>) {
    return std::expected<platform::DecodedImage, std::string>(std::unexpected(std::string("damaged PNG")));
  };
  const auto decoded = shell.invoke("plugin:image|from_bytes", {{"bytes", {1, 2, 3}}});
  ASSERT_TRUE(decoded);
  // The desktop's own text reaches the page unchanged, with no prefix from the service.
  EXPECT_EQ(decoded->value, "damaged PNG");

  shell.window().state().title = "Notes";
  shell.open_window("other");
  shell.window("other").state().title = "Other";
  // invoke() sends from the web view "main", so that is the window meant when no label is given.
  // The two titles differ so that each answer shows which window was asked.
  const auto own = shell.invoke("plugin:window|title");
  const auto named = shell.invoke("plugin:window|title", {{"label", "other"}});
  ASSERT_TRUE(own && named);
  EXPECT_EQ(own->value, "Notes") << "without a label, the calling page's own window";
  EXPECT_EQ(named->value, "Other");
}

}  // namespace
}  // namespace nuvri::testing
