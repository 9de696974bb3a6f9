/*
 * Checks the JavaScript texts that are put into a page before its own code runs: the transport,
 * metadata and init scripts, the wrapper for service scripts, and the final list that joins them.
 * The rendered text is searched, never executed. Inserted values are cut out of a script and
 * decoded again, while ordering is judged by comparing positions of known fragments. The last test
 * builds its expected list with the same render functions, so it checks order and selection and
 * leaves the content to the tests before it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "web/scripts/page_scripts.h"

namespace nuvri {
namespace {

// The JavaScript string literal that follows `prefix` and ends its line
// (rendered literals never contain a raw line break), decoded as JSON.
std::string literal_after(std::string_view script, std::string_view prefix, std::string_view terminator) {
  // A missing prefix or terminator returns a readable placeholder, so the caller's comparison
  // fails and prints what was not found.
  const auto start = script.find(prefix);
  if (start == std::string_view::npos) return "<prefix not found>";
  const auto begin = start + prefix.size();
  const auto end = script.find(terminator, begin);
  if (end == std::string_view::npos) return "<terminator not found>";
  // Parsing is itself a check: text that is not exactly one JSON literal throws and fails the
  // test.
  return nlohmann::json::parse(script.substr(begin, end - begin)).get<std::string>();
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t count(std::string_view haystack, std::string_view needle) {
  std::size_t n = 0;
  for (auto pos = haystack.find(needle); pos != std::string_view::npos; pos = haystack.find(needle, pos + 1)) ++n;
  return n;
}

// The values try quotes, backslashes, line breaks, a template marker and invalid UTF-8. Each must
// come back from the script as the same string, which shows that it stayed inside its literal and
// was not itself treated as a placeholder.
TEST(PageScripts, ConstantsCannotBreakOutOfTheirLiterals) {
  const std::vector<std::string> hostile = {
      "plain-Z85.key:+=^!/*?&<>()[]{}@%$#",
      "quote\" + alert(1) + \"",
      "back\\slash\\\" ; x",
      "line\nbreak\u2028separator",
      "__TEMPLATE_channel_fetch_command__",
      std::string("bad\xff utf8"),
  };
  for (const std::string& value : hostile) {
    SCOPED_TRACE(value);
    // Non-ASCII characters are written as escapes, so U+2028 cannot appear raw, and an invalid
    // byte is replaced with U+FFFD where the default would throw.
    const std::string literal = nlohmann::json(value).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    // Comparisons use this decoded form and not the input, because the two differ for the value
    // with the invalid byte.
    const std::string decoded = nlohmann::json::parse(literal).get<std::string>();

    const std::string with_key = render_transport_script(value);
    EXPECT_EQ(literal_after(with_key, "const invokeKey = ", ";\n"), decoded);
    // The key sits in its one constant and nowhere else in the script.
    EXPECT_EQ(count(with_key, literal), 1u);

    const std::string metadata = render_metadata_script(value, "main");
    EXPECT_EQ(literal_after(metadata, "currentWindow: { label: ", " },\n"), decoded);
    EXPECT_EQ(literal_after(metadata, "currentWebview: { label: ", " },\n"), "main");
  }
}

// Besides the fixed command name and the serialiser, this checks that no template marker is left
// unfilled in either script.
TEST(PageScripts, TransportCarriesChannelCommandAndSerialiser) {
  const std::string transport = render_transport_script("k");
  EXPECT_EQ(literal_after(transport, "const channelFetchCommand = ", ";\n"), "plugin:__SHELL_CHANNEL__|fetch");
  EXPECT_NE(transport.find("return function serializePayload(payload)"), std::string::npos);
  EXPECT_EQ(transport.find("__TEMPLATE_"), std::string::npos);
  EXPECT_EQ(render_metadata_script("main", "main").find("__TEMPLATE_"), std::string::npos);
}

TEST(PageScripts, FreezeStatementOnlyWhenOnAndFirst) {
  constexpr std::string_view freeze = "Object.freeze(Object.prototype);";
  const std::string off = render_init_script(false);
  const std::string on = render_init_script(true);
  EXPECT_EQ(off.find(freeze), std::string::npos);
  // The statement must start right after the 15 characters of the opening line, ahead of
  // everything else in the function.
  EXPECT_EQ(on.find(freeze), std::string_view("(function () {\n").size());
  for (const std::string& script : {off, on}) {
    EXPECT_TRUE(script.starts_with("(function () {\n"));
    EXPECT_TRUE(script.ends_with("})();\n"));
    // Pattern, internal ipc, core, event dispatch: each needs the one before.
    const auto pattern = script.find("\"__SHELL_PATTERN__\"");
    const auto ipc = script.find("\"ipc\", { value: internalIpc }");
    const auto core = script.find("[\"invoke\", invoke]");
    const auto dispatch = script.find("\"__internal_unstable_listeners_function_id__\"");
    // A fragment that is not found has the largest possible position, so a missing pattern, ipc or
    // core fails one of these comparisons. A missing dispatch would pass them, hence the separate
    // check.
    EXPECT_LT(pattern, ipc);
    EXPECT_LT(ipc, core);
    EXPECT_LT(core, dispatch);
    EXPECT_NE(dispatch, std::string::npos);
  }
}

TEST(PageScripts, ServiceScriptWrapper) {
  EXPECT_EQ(wrap_service_script("a();"), "(function () { a(); })();");
  EXPECT_EQ(wrap_service_script(""), "(function () {  })();");
}

// The expected order is presence, transport, metadata, init, wrapped services, global scripts,
// then the webview's own.
TEST(PageScripts, DocumentStartOrder) {
  const std::vector<std::string> services = {"service_one();", "service_two();"};
  const std::vector<std::string_view> globals = {"global_bundle();", "global_opener();"};
  const std::vector<std::string> own = {"webview_own();"};

  struct Case {
    bool globals_on;
    bool freeze;
  };
  // Two cases are enough to see each switch both on and off.
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.globals_on);
    // The global scripts are passed in both cases, so their absence from the second result is due
    // to the switch alone.
    const std::vector<std::string> scripts = assemble_document_start_scripts({
        .transport_script = "transport();",
        .window_label = "win",
        .webview_label = "view",
        .freeze_prototype = c.freeze,
        .service_scripts = services,
        .global_page_scripts_enabled = c.globals_on,
        .global_page_scripts = globals,
        .webview_scripts = own,
    });
    std::vector<std::string> expected = {
        std::string(presence_script()),
        "transport();",
        render_metadata_script("win", "view"),
        render_init_script(c.freeze),
        "(function () { service_one(); })();",
        "(function () { service_two(); })();",
    };
    // Unlike service scripts, these and the webview's own script are expected unwrapped, exactly
    // as given.
    if (c.globals_on) expected.insert(expected.end(), globals.begin(), globals.end());
    expected.push_back("webview_own();");
    EXPECT_EQ(scripts, expected);
  }
}

}  // namespace
}  // namespace nuvri
