// The window and web view services' page scripts in the real engine: the
// drag-region walk on synthetic events for both platform rules, and print.
// Real presses on a drag region are in window_api_input_test.cpp.
#include <gtest/gtest.h>
#include <unistd.h>

#include "drag_region_js.h"
#include "tests/e2e/bridge_fixture.h"
#include "tests/e2e/window_api_support.h"
#include "tests/support/loopback_server.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;

// The embedded script is a sized byte array, so the string is built from pointer and length and
// needs no terminating zero. The test puts this text in front of its own code in a single eval,
// which brings `installDragRegions` into scope for `kRunDragCases`.
std::string drag_region_source() {
  return {reinterpret_cast<const char*>(embedded::drag_region_js.data()), embedded::drag_region_js.size()};
}

// Regions and controls in every arrangement the walk tells apart.
constexpr std::string_view kDragFixture = R"html(
  <div id="plain" data-shell-drag-region><span id="plainChild">text</span></div>
  <div id="trueValue" data-shell-drag-region="true"></div>
  <button id="markedButton" data-shell-drag-region>b</button>
  <span id="unmarked">u</span>
  <div data-shell-drag-region="deep">
    <span id="deepChild">d</span>
    <button id="button"><span id="inButton">b</span></button>
    <a id="link" href="#x">a</a>
    <input id="input">
    <label id="label">l</label>
    <div role="tab" id="tab">t</div>
    <div role="presentation" id="presentation">p</div>
    <div tabindex="0"><span id="inFocusable">f</span></div>
    <div tabindex="-1"><span id="inUnfocusable">n</span></div>
    <div contenteditable="true"><span id="inEditable">e</span></div>
    <div contenteditable="false"><span id="inNotEditable">e</span></div>
    <div data-shell-drag-region="false"><span id="optedOut">o</span></div>
    <div data-shell-drag-region><span id="nestedPlainChild">c</span></div>
    <div id="host"></div>
  </div>)html";

// One row of the table. Only `mac` and `steps` travel to the page; `what`, `invoked` and
// `prevented` stay here and are matched to the page's answer by index.
struct DragCase {
  std::string what;
  // Passed to `installDragRegions` as an argument, so the rules of both platforms run whatever
  // system the test itself runs on.
  bool mac;
  // Events in order: [type, element id, MouseEvent init].
  json steps;
  json invoked;    // the commands sent, in order
  bool prevented;  // whether the first event's default was prevented
};

// `init` is spread over the defaults in `kRunDragCases`, so a case names only the fields that
// differ. For example `press("plain", {{"button", 1}})` becomes `["mousedown", "plain", {"button":
// 1}]` and keeps `detail` at 1.
json press(std::string_view id, json init = json::object()) { return json::array({"mousedown", id, init}); }
json release(std::string_view id, json init = json::object()) { return json::array({"mouseup", id, init}); }

// Commands as the script hands them to its callback. In these cases the callback only records the
// name, so no window is moved or maximised.
const std::string kDrag = "plugin:window|start_dragging";
const std::string kToggle = "plugin:window|internal_toggle_maximize";

// Runs `cases` against `fixture`. Each case gets its own detached copy of
// the fixture: its events reach only the listeners installed on that copy,
// not the page's own drag regions.
constexpr std::string_view kRunDragCases = R"js(
  return cases.map(({mac, steps}) => {
    const root = document.createElement('div');
    root.innerHTML = fixture;
    const shadow = root.querySelector('#host').attachShadow({mode: 'open'});
    shadow.innerHTML = '<span id="shadowed">s</span>';
    const invoked = [];
    installDragRegions(root, mac, (command) => invoked.push(command));
    const prevented = steps.map(([type, id, init]) => {
      const defaults = {bubbles: true, composed: true, cancelable: true, button: 0, detail: 1};
      const event = new MouseEvent(type, {...defaults, ...init});
      (root.querySelector('#' + id) || shadow.querySelector('#' + id)).dispatchEvent(event);
      return event.defaultPrevented;
    });
    return {invoked, prevented: prevented[0]};
  });
)js";

// Runs the whole table in one eval and then compares row by row. The events are synthetic and go
// to detached copies of the fixture, so the outcome depends on the script's decisions and not on
// the pointer or the window manager.
TEST(WindowApiPage, DragRegionWalkDecidesFromThePressedElementOutwards) {
  ShellHarness harness("shell://localhost/");
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  // `detail` is the click count of a mouse event, so 2 stands for the second press or release of a
  // double click.
  const json twice = {{"detail", 2}};
  // A press made with `twice` leaves `screenX` at its default of 0, so a release at 9 counts as
  // moved.
  const json twice_moved = {{"detail", 2}, {"screenX", 9}};

  // `{kDrag}` builds a list of one command. A row that expects no command must say
  // `json::array()`, because empty braces would give null, which does not equal the `[]` the page
  // returns.
  const std::vector<DragCase> cases = {
      {"marked element itself", false, {press("plain")}, {kDrag}, true},
      {"value true", false, {press("trueValue")}, {kDrag}, true},
      {"inside a plain region", false, {press("plainChild")}, json::array(), false},
      {"a marked button", false, {press("markedButton")}, {kDrag}, true},
      {"outside any region", false, {press("unmarked")}, json::array(), false},
      {"inside a deep region", false, {press("deepChild")}, {kDrag}, true},
      {"button in a deep region", false, {press("inButton")}, json::array(), false},
      {"link", false, {press("link")}, json::array(), false},
      {"input", false, {press("input")}, json::array(), false},
      {"label", false, {press("label")}, json::array(), false},
      {"role tab", false, {press("tab")}, json::array(), false},
      {"role presentation", false, {press("presentation")}, {kDrag}, true},
      {"tabindex 0", false, {press("inFocusable")}, json::array(), false},
      {"tabindex -1", false, {press("inUnfocusable")}, {kDrag}, true},
      {"contenteditable", false, {press("inEditable")}, json::array(), false},
      {"contenteditable false", false, {press("inNotEditable")}, {kDrag}, true},
      {"false inside deep", false, {press("optedOut")}, json::array(), false},
      {"plain region nested in deep decides first", false, {press("nestedPlainChild")}, json::array(), false},
      {"through a shadow root", false, {press("shadowed")}, {kDrag}, true},
      {"double click", false, {press("plain", twice)}, {kToggle}, true},
      {"triple click", false, {press("plain", {{"detail", 3}})}, json::array(), false},
      {"middle button", false, {press("plain", {{"button", 1}})}, json::array(), false},
      {"double click, released", false, {press("plain", twice), release("plain", twice)}, {kToggle}, true},
      {"macOS: single press", true, {press("deepChild")}, {kDrag}, true},
      {"macOS: double click waits for the release", true, {press("plain", twice)}, json::array(), false},
      {"macOS: released in place", true, {press("plain", twice), release("plain", twice)}, {kToggle}, false},
      {"macOS: moved before the release",
       true,
       {press("plain", twice), release("plain", twice_moved)},
       json::array(),
       false},
      {"macOS: release without a press", true, {release("plain", twice)}, json::array(), false},
      {"macOS: released off the region",
       true,
       {press("plain", twice), release("plainChild", twice)},
       json::array(),
       false},
      {"macOS: not a region", true, {press("plainChild", twice), release("plainChild", twice)}, json::array(), false},
  };
  // Keeps the order of `cases`; the comparison below relies on it to pair `results[i]` with
  // `cases[i]`.
  json steps = json::array();
  for (const DragCase& c : cases) steps.push_back({{"mac", c.mac}, {"steps", c.steps}});

  // The order of the pieces matters: the script first, then the constants `fixture` and `cases`,
  // which `kRunDragCases` reads as free names. The fixture is HTML and has to be quoted by
  // `js_string`, while dumped JSON can be spliced in as a JavaScript literal. The line break after
  // the script keeps a closing line comment in it from swallowing the next statement.
  const json results = harness.eval(drag_region_source() + "\nconst fixture = " + js_string(kDragFixture) +
                                    ";\nconst cases = " + steps.dump() + ";\n" + std::string(kRunDragCases));
  // Fatal, since the loop below indexes the result and `at` would throw on anything but an array
  // of the full length.
  ASSERT_TRUE(results.is_array()) << results;
  ASSERT_EQ(results.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // A mismatch does not stop the loop, and `what` names the row, so one run reports every row
    // that differs.
    EXPECT_EQ(results.at(i).at("invoked"), cases[i].invoked) << cases[i].what;
    EXPECT_EQ(results.at(i).at("prevented"), cases[i].prevented) << cases[i].what;
  }
}

// Script body that turns both outcomes into a value: a rejected print gives `{err: reason}` and an
// accepted one `{ok: ...}`, so the test can compare a refusal like any other answer.
std::string print_outcome() {
  return "try { return {ok: await window.print()}; } catch (reason) { return {err: reason}; }";
}

// Asks for a print first from the embedded page and then from a page on a loopback server, and
// expects the same refusal both times.
TEST(WindowApiPage, PrintIsRefusedEverywhereAndOpensNoDialog) {
  LoopbackServer server;
  server.serve("/page", "<!doctype html><title>remote</title><p>remote</p>");
  ShellHarness harness("shell://localhost/");
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  // Compared whole, so an answer with `ok`, or with other wording, fails.
  const json refused = {{"err", "Command plugin:webview|print not allowed by ACL"}};

  EXPECT_EQ(harness.eval(print_outcome()), refused);
  // The one window is the shell's own. The refusal alone would not show that no dialog came up, so
  // the windows are counted as well.
  EXPECT_EQ(own_window_count(harness), 1u);

  // Fatal, because without the move the checks below would only ask the embedded page a second
  // time.
  ASSERT_TRUE(harness.navigate(server.origin() + "/page"));
  EXPECT_EQ(harness.eval(print_outcome()), refused);
  EXPECT_EQ(own_window_count(harness), 1u);
}

}  // namespace
}  // namespace nuvri::testing
