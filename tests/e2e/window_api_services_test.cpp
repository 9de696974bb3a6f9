// The window, webview and image services in the real shell, called from the
// embedded page: each answer is checked against the live window, the
// settings, the X server, or the pixels that went in.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "tests/e2e/bridge_fixture.h"
#include "tests/e2e/window_api_support.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;

// The command is wrapped in single quotes as it stands, so it must not contain a quote or a
// backslash. The payload is spliced in as JavaScript source, not JSON, which lets cases write
// `{label: 'main'}` or `new Uint8Array(8)`.
std::string call(std::string_view command, std::string_view payload_js = "{}") {
  return invoke_outcome_js("'" + std::string(command) + "'", payload_js);
}

// One call and its whole outcome. `command` is the bare name; the helper that runs the case adds
// the service's prefix.
struct CommandCase {
  std::string command;
  std::string payload_js;
  // An `ok(...)` or `err(...)` value, so a case fixes both whether the call succeeds and what it
  // answers.
  json expected;
};

// Runs the cases one after another in the same page. A mismatch is recorded and the rest still
// run, with the command and payload printed to tell apart rows that share a command.
void expect_window_answers(ShellHarness& harness, std::span<const CommandCase> cases) {
  for (const CommandCase& c : cases) {
    EXPECT_EQ(harness.eval(window_call(c.command, c.payload_js)), c.expected) << c.command << " " << c.payload_js;
  }
}

// Shapes a size read from the window in C++ like the page's answer. The comparison covers the
// whole object, so a missing or an additional key fails too.
json size_json(platform::PhysicalSize size) { return {{"width", size.width}, {"height", size.height}}; }
json position_json(platform::PhysicalPosition position) { return {{"x", position.x}, {"y", position.y}}; }

// GoogleTest builds a new fixture object for each test, so each starts with its own harness, and
// windows or resources from one test do not carry over into the next.
class WindowApiServices : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test calls a service from a
  // page that has not loaded.
  void SetUp() override { ASSERT_TRUE(harness_.wait_loaded("shell://localhost/")); }
  ShellHarness harness_{"shell://localhost/"};
};

// Asks for the window's state through the bridge and compares it with constants or with what
// `platform::Window` reports directly.
TEST_F(WindowApiServices, WindowQueriesAnswerWhatTheLiveWindowIs) {
  platform::Window& window = harness_.window();
  const double scale = window.scale_factor();
  // Converts logical to physical pixels, rounding to the nearest. At a scale of 1.25 the 1280 x
  // 800 content becomes 1600 x 1000.
  const auto physical = [scale](double logical) { return static_cast<std::uint32_t>(std::lround(logical * scale)); };
  const std::string invalid_label = "invalid args `label` for command `title`: ";

  // The expected sizes and positions are read from the window while this table is built, before
  // the first call, which holds because the queries do not change the window. The `title` rows fix
  // how `label` is read: absent or null means the calling window, a name must match in case, and a
  // number is a type error rather than an unknown window.
  const CommandCase cases[] = {
      {"title", "{}", ok("Quillmark Nuvri")},
      {"title", "{label: 'main'}", ok("Quillmark Nuvri")},
      {"title", "{label: null}", ok("Quillmark Nuvri")},
      {"title", "{label: 'Main'}", err("window not found")},
      {"title", "{label: 7}", err(invalid_label + "invalid type: integer `7`, expected a borrowed string")},
      {"inner_size", "{}", ok({{"width", physical(1280)}, {"height", physical(800)}})},
      {"outer_size", "{}", ok(size_json(window.outer_size()))},
      {"inner_position", "{}", ok(position_json(window.inner_position()))},
      {"outer_position", "{}", ok(position_json(window.outer_position()))},
      {"scale_factor", "{}", ok(scale)},
      {"theme", "{}", ok(window.theme() == platform::Theme::dark ? "dark" : "light")},
      {"is_fullscreen", "{}", ok(false)},
      {"is_minimized", "{}", ok(false)},
      {"is_maximized", "{}", ok(false)},
      {"is_decorated", "{}", ok(true)},
      {"is_resizable", "{}", ok(true)},
      {"is_maximizable", "{}", ok(true)},
      {"is_minimizable", "{}", ok(true)},
      {"is_closable", "{}", ok(true)},
      {"is_visible", "{}", ok(true)},
      {"is_enabled", "{}", ok(true)},
      {"is_always_on_top", "{}", ok(false)},
      {"activity_name", "{}", ok(nullptr)},
      {"scene_identifier", "{}", ok(nullptr)},
      {"get_all_windows", "{}", ok({"main"})},
  };
  expect_window_answers(harness_, cases);

  // Read right after the answer: another program's window may take the focus.
  const json focused = harness_.eval(window_call("is_focused"));
  EXPECT_EQ(focused, ok(window.is_focused()));

  // The frame adds to the content; it never takes from it.
  const json outer = harness_.eval(window_call("outer_size"))["ok"];
  // A frame may have no borders at the sides, so the widths may be equal. The height must grow,
  // since the window is decorated.
  EXPECT_GE(outer.at("width").get<std::uint32_t>(), physical(1280));
  EXPECT_GT(outer.at("height").get<std::uint32_t>(), physical(800));
}

// Takes the primary monitor's answer, checks it against the screen the windowing system reports,
// and then uses it as the expected value for the other monitor commands.
TEST_F(WindowApiServices, MonitorsAreTheWindowingSystemsScreen) {
  const platform::testing::ScreenRect screen = platform::testing::primary_screen();
  // With an empty screen the size comparisons below would prove nothing.
  ASSERT_GT(screen.width, 0);
  const double scale = harness_.window().scale_factor();
  // Multiplying by the scale makes these floating-point numbers. The JSON library compares numbers
  // by value, so 1920.0 still equals an integer 1920 from the page.
  const json screen_size = {{"width", screen.width * scale}, {"height", screen.height * scale}};

  // If the call were refused, `ok` would be null here and the first `at` below would throw, which
  // ends the test.
  const json primary = harness_.eval(window_call("primary_monitor"))["ok"];
  EXPECT_EQ(primary.at("size"), screen_size);
  EXPECT_EQ(primary.at("position"), json({{"x", 0}, {"y", 0}}));
  EXPECT_EQ(primary.at("scaleFactor"), scale);
  // Only the presence of the key is checked, because the name depends on the machine.
  EXPECT_TRUE(primary.contains("name"));
  const json area = primary.at("workArea");
  // Panels can make the work area smaller than the screen; without any the two are equal, hence
  // not a strict comparison.
  EXPECT_LE(area.at("size").at("width").get<int>(), screen_size.at("width").get<int>());
  EXPECT_LE(area.at("size").at("height").get<int>(), screen_size.at("height").get<int>());

  // These rows assume a single screen of at least 1920 x 1080. On one of exactly that size,
  // (1919.5, 1079.5) lies in the last pixel and must still hit, while x = -1 is just outside and
  // gives null. A point on no monitor is an answer, whereas a missing or mistyped coordinate is an
  // error.
  const CommandCase cases[] = {
      {"current_monitor", "{}", ok(primary)},
      {"available_monitors", "{}", ok({primary})},
      {"monitor_from_point", "{x: 10, y: 10}", ok(primary)},
      {"monitor_from_point", "{x: 1919.5, y: 1079.5}", ok(primary)},
      {"monitor_from_point", "{x: -1, y: 10}", ok(nullptr)},
      {"monitor_from_point", "{x: 10, y: 1000000}", ok(nullptr)},
      {"monitor_from_point", "{x: 10}", err("command monitor_from_point missing required key y")},
      {"monitor_from_point", "{x: '10', y: 10}",
       err("invalid args `x` for command `monitor_from_point`: invalid type: string \"10\", expected f64")},
  };
  expect_window_answers(harness_, cases);
}

// Compares the web view's answers with measurements the page takes of itself and with the native
// web view's position.
TEST_F(WindowApiServices, WebviewQueriesAnswerWhatThePageSees) {
  // The page measures in CSS pixels and the service answers in physical ones. At a ratio of 2, an
  // inner size of 1280 x 800 becomes 2560 x 1600.
  const json page = harness_.eval("return [innerWidth * devicePixelRatio, innerHeight * devicePixelRatio];");
  const CommandCase cases[] = {
      {"get_all_webviews", "{}", ok({{{"label", "main"}, {"windowLabel", "main"}}})},
      {"webview_size", "{}", ok({{"width", page.at(0)}, {"height", page.at(1)}})},
      {"webview_size", "{label: 'main'}", ok({{"width", page.at(0)}, {"height", page.at(1)}})},
      {"webview_size", "{label: 'nope'}", err("webview not found")},
      {"webview_position", "{}", ok(position_json(harness_.webview().position()))},
      {"webview_position", "{label: 'nope'}", err("webview not found")},
      // `devtools` is not set for the main window: nothing opens.
      {"internal_toggle_devtools", "{}", ok(nullptr)},
  };
  // Goes through `call` with the webview prefix, since `expect_window_answers` builds window
  // commands.
  for (const CommandCase& c : cases) {
    EXPECT_EQ(harness_.eval(call("plugin:webview|" + c.command, c.payload_js)), c.expected) << c.command;
  }
  // The toggle answers null whether or not an inspector opens, so its answer alone would not show
  // that nothing did.
  EXPECT_EQ(own_window_count(harness_), 1u);
}

// Adds the image service's prefix; the payload is passed on as JavaScript source.
std::string image_call(std::string_view command, std::string_view payload_js) {
  return call("plugin:image|" + std::string(command), payload_js);
}

// Toggles the inspector on and off again with one and the same command. The answers are null both
// times, so the effect is read from the windows and the page's size.
TEST(WindowApiDevtools, TheInspectorTogglesOnlyForAWebviewWhoseSettingsAllowIt) {
  // Changes the settings of the first window, the one the harness then runs with, so that
  // `devtools` is set for it.
  ShellHarness harness("shell://localhost/", {.add_services = {}, .adjust_context = [](AppContext& context) {
                                                context.settings.application.windows.at(0).devtools = true;
                                              }});
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  // The inspector opens in a window of its own or attached below the page,
  // which then has less room.
  const std::string page_area = "return innerWidth * innerHeight;";
  // The baseline has to be read before the first toggle, because an attached inspector changes the
  // area.
  const json full = harness.eval(page_area);
  // True for either form of inspector. The page is only asked when there are not two windows, as
  // the window count is tested first.
  const auto inspector_shown = [&] {
    return platform::testing::shown_windows().size() == 2 || harness.eval(page_area) != full;
  };
  const std::string toggle = call("plugin:webview|internal_toggle_devtools");
  EXPECT_EQ(harness.eval(toggle), ok(nullptr));
  // The toggle's answer does not say that the inspector is up yet, so it is polled for at most ten
  // seconds. Waiting here also matters for the second toggle: without it, the check for a hidden
  // inspector could pass before the inspector had ever appeared.
  EXPECT_TRUE(harness.pump_until(inspector_shown, std::chrono::seconds(10)));
  EXPECT_EQ(harness.eval(toggle), ok(nullptr));
  EXPECT_TRUE(harness.pump_until([&] { return !inspector_shown(); }, std::chrono::seconds(10)));
}

// Clears `maximizable` for the window and checks that the toggle then answers normally but leaves
// the window as it was.
TEST(WindowApiSettings, AWindowThatMayNotBeMaximisedIsNotToggled) {
  ShellHarness harness("shell://localhost/", {.add_services = {}, .adjust_context = [](AppContext& context) {
                                                context.settings.application.windows.at(0).maximizable = false;
                                              }});
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  EXPECT_EQ(harness.eval(window_call("is_maximizable")), ok(false));
  // Stays true, which shows that clearing one setting does not clear the other.
  EXPECT_EQ(harness.eval(window_call("is_resizable")), ok(true));
  EXPECT_EQ(harness.eval(window_call("internal_toggle_maximize")), ok(nullptr));
  // A window manager applies a maximise request some time after it is made. Reading the state at
  // once could give false even if a request had gone out, so events are pumped for half a second
  // first.
  harness.pump_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(harness.window().is_maximized());
}

// A 2 x 2 icon holding a 32-bit bitmap: red, half-transparent green / blue, (10, 20, 30, 40).
const std::vector<std::uint8_t> kIcoFile = {
    0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x02, 0x02, 0x00, 0x00, 0x01, 0x00, 0x20, 0x00, 0x40, 0x00, 0x00, 0x00,
    0x16, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00,
    0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0xff, 0x1e, 0x14, 0x0a, 0x28, 0x00, 0x00,
    0xff, 0xff, 0x00, 0xff, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
// Four values per pixel in the order red, green, blue, alpha, top row first, so 16 for 2 x 2.
// Colours are not multiplied by alpha: the half-transparent green stays 0, 255, 0, 128. The last
// pixel has four different values, so swapped channels would show, for example as 30, 20, 10, 40.
const json kIcoPixels = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 10, 20, 30, 40};

// Makes an image by `make_js` (an invoke expression giving a resource id),
// then reads its size and pixels back.
std::string image_round_trip_js(std::string_view make_js) {
  // `make_js` is placed after `await`, so it must be a single expression. A rejection at any of
  // the three calls gives `{err: reason}` without the other keys. `Array.from` turns the bytes
  // into a plain list that compares with a JSON array. The image is not closed here, so each
  // successful round trip leaves one more resource held.
  return "const invoke = window.__SHELL_INTERNALS__.invoke;"
         "try { const rid = await " +
         std::string(make_js) +
         ";"
         "  const size = await invoke('plugin:image|size', {rid});"
         "  const rgba = Array.from(new Uint8Array(await invoke('plugin:image|rgba', {rid})));"
         "  return {rid, size, rgba};"
         "} catch (reason) { return {err: reason}; }";
}

// Makes four images in turn, from raw pixels, PNG bytes, ICO bytes and an ICO file, and compares
// what comes back with what went in. The resource count is followed throughout.
TEST_F(WindowApiServices, ImagesFromPixelsFilesAndBytesRoundTripThroughTheResourceTable) {
  // Later counts are taken relative to this one, so the test does not depend on the shell starting
  // with an empty table.
  const std::size_t held_before = harness_.shell().resources().size();

  // Two pixels of four bytes match 2 x 1. The values from 250 up would come back changed if bytes
  // were treated as signed somewhere on the way.
  const json made = harness_.eval(image_round_trip_js(
      "invoke('plugin:image|new', {rgba: new Uint8Array([1, 2, 3, 4, 250, 251, 252, 253]), width: 2, height: 1})"));
  // Fatal, because this id is needed again for the close at the end.
  ASSERT_TRUE(made.contains("rid")) << made;
  EXPECT_EQ(made.at("size"), json({{"width", 2}, {"height", 1}}));
  EXPECT_EQ(made.at("rgba"), json({1, 2, 3, 4, 250, 251, 252, 253}));
  // One more than before: making the image adds an entry, and reading its size and pixels adds
  // none.
  EXPECT_EQ(harness_.shell().resources().size(), held_before + 1);

  // The page's own PNG encoder makes the file.
  const json png = harness_.eval(image_round_trip_js(R"js((async () => {
      const canvas = document.createElement('canvas');
      canvas.width = 2; canvas.height = 1;
      const context = canvas.getContext('2d');
      const data = context.createImageData(2, 1);
      data.data.set([255, 0, 0, 255, 0, 0, 255, 255]);
      context.putImageData(data, 0, 0);
      const blob = await new Promise((done) => canvas.toBlob(done, 'image/png'));
      return invoke('plugin:image|from_bytes', {bytes: new Uint8Array(await blob.arrayBuffer())});
    })())js"));
  EXPECT_EQ(png.at("size"), json({{"width", 2}, {"height", 1}})) << png;
  // Both pixels are opaque on purpose: a canvas may round the colours of transparent pixels, and
  // that would blur an exact comparison.
  EXPECT_EQ(png.at("rgba"), json({255, 0, 0, 255, 0, 0, 255, 255}));

  // Sends the bytes as a plain list of numbers, whereas the PNG above went as a `Uint8Array`, so
  // `from_bytes` is exercised with both forms.
  json ico_bytes = json::array();
  for (const std::uint8_t byte : kIcoFile) ico_bytes.push_back(byte);
  const json ico =
      harness_.eval(image_round_trip_js("invoke('plugin:image|from_bytes', {bytes: " + ico_bytes.dump() + "})"));
  EXPECT_EQ(ico.at("size"), json({{"width", 2}, {"height", 2}})) << ico;
  EXPECT_EQ(ico.at("rgba"), kIcoPixels);

  // The process id in the name keeps test processes that run at the same time from writing to the
  // same file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("nuvri-icon-" + std::to_string(getpid()) + ".ico");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the page asks for the file.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(kIcoFile.data()), static_cast<std::streamsize>(kIcoFile.size()));
  const json from_file =
      harness_.eval(image_round_trip_js("invoke('plugin:image|from_path', {path: " + js_string(file.string()) + "})"));
  // The answer is already in, so the file can go; removing it before the check means a throwing
  // `at` leaves nothing behind.
  std::filesystem::remove(file);
  EXPECT_EQ(from_file.at("rgba"), kIcoPixels) << from_file;

  // Closing gives the resource back; the id means nothing afterwards.
  const std::string rid = made.at("rid").dump();
  EXPECT_EQ(harness_.eval(invoke_outcome_js("'plugin:resources|close'", "{rid: " + rid + "}")), ok(nullptr));
  EXPECT_EQ(harness_.eval(image_call("size", "{rid: " + rid + "}")), err("no image has the resource id " + rid));
  // Four images were made and one was closed, 4 - 1 = 3. The refused `size` call added nothing.
  EXPECT_EQ(harness_.shell().resources().size(), held_before + 3);
}

// A large image is decoded away from the main loop: a call the page makes
// after it is answered while the decoding goes on.
TEST_F(WindowApiServices, DecodingALargeImageHoldsUpNoOtherCall) {
  // The canvas has 4096 x 4096 = 16777216 pixels, which is under the decoder's limit of 67108864
  // yet takes a while. The decoding call is sent first and the lookup second. The lookup uses an
  // id that no image has, so it is answered by a rejection, and its `catch` records it. `finally`
  // records the image and still passes its id on for the close.
  const json order = harness_.eval(R"js(
    const invoke = window.__SHELL_INTERNALS__.invoke;
    const canvas = document.createElement('canvas');
    canvas.width = 4096; canvas.height = 4096;
    const blob = await new Promise((done) => canvas.toBlob(done, 'image/png'));
    const bytes = new Uint8Array(await blob.arrayBuffer());
    const order = [];
    const image = invoke('plugin:image|from_bytes', {bytes}).finally(() => order.push('image'));
    const quick = invoke('plugin:image|size', {rid: 4000000000}).catch(() => order.push('quick'));
    const rid = await image;
    await quick;
    await invoke('plugin:resources|close', {rid});
    return order;)js");
  // If the decoding held up the main loop, the answers would come in the order sent, image first.
  // A lookup that succeeded would not be recorded, and the list would be one short.
  EXPECT_EQ(order, json({"quick", "image"}));
}

// Covers wrong sizes, wrong types, undecodable bytes, unsuitable paths and unknown ids. Each
// refusal must reach the page as a rejection with the exact text.
TEST_F(WindowApiServices, ImageCommandsRefuseWhatIsNotAnImageAsValues) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("nuvri-images-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path fifo = dir / "pipe.png";
  // `mkfifo` fails if the name already exists, which the directory named after the process id
  // makes unlikely. Fatal, since the row for the pipe needs a real one.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Never created, so opening it fails with the system's own message, which the expected text
  // includes.
  const std::filesystem::path missing = dir / "missing.png";
  // Deliberately left without its closing brace: each row adds the quoted path and then the brace.
  const std::string path_of = "{path: ";

  // The byte count is width x height x 4 and must not wrap: 65536 x 65536 x 4 is 17179869184,
  // which would be 0 in 32 bits and would then match the empty data. A 0 x 5 image needs 0 bytes
  // as well, so it is refused for its dimensions instead. For compressed images the limit is on
  // pixels: 60000 x 60000 is 3600000000, far above 67108864.
  const CommandCase cases[] = {
      {"new", "{rgba: [1, 2, 3], width: 1, height: 1}", err("the RGBA data of a 1 x 1 image must be 4 bytes, not 3")},
      {"new", "{rgba: new Uint8Array(8), width: 1, height: 1}",
       err("the RGBA data of a 1 x 1 image must be 4 bytes, not 8")},
      {"new", "{rgba: [], width: 0, height: 5}", err("an image must be at least 1 x 1 pixels")},
      {"new", "{rgba: [], width: 65536, height: 65536}",
       err("the RGBA data of a 65536 x 65536 image must be 17179869184 bytes, not 0")},
      {"new", "{rgba: [256, 0, 0, 0], width: 1, height: 1}",
       err("invalid args `rgba` for command `new`: invalid value: integer `256`, expected u8")},
      {"new", "{rgba: [0, 0, 0, 0], width: 1}", err("command new missing required key height")},
      {"from_bytes", "{bytes: [71, 73, 70, 56, 57, 97]}",
       err("unsupported image format: only PNG and ICO images can be decoded")},
      {"from_bytes", "{bytes: [137, 80, 78, 71, 13, 10, 26, 10, 0, 0]}",
       err("the PNG image could not be decoded: Premature end-of-file encountered")},
      // Only the header of a 60000 x 60000 image: refused before any pixel memory is taken.
      {"from_bytes",
       "{bytes: [137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 234, 96, 0, 0, 234, 96, 8, 6, 0, "
       "0, 0, 128, 210, 117, 66, 0, 0, 9, 44, 73, 68, 65, 84, 120, 156, 237, 193, 49, 1, 0, 0, 0, 194, 160, 245, 79, "
       "109, 10, 63, 160, 0, 0]}",
       err("the image is too large to decode: 60000 x 60000 pixels is more than 67108864")},
      {"from_path", "{path: 'icon.png'}", err("the image path must be absolute: `icon.png`")},
      {"from_path", path_of + js_string(dir.string()) + "}",
       err("the image `" + dir.string() + "` is not a regular file")},
      // A FIFO would block a plain open until someone writes to it.
      {"from_path", path_of + js_string(fifo.string()) + "}",
       err("the image `" + fifo.string() + "` is not a regular file")},
      {"from_path", "{path: '/dev/zero'}", err("the image `/dev/zero` is not a regular file")},
      {"from_path", path_of + js_string(missing.string()) + "}",
       err("cannot open the image `" + missing.string() + "`: No such file or directory")},
      {"rgba", "{rid: 4000000000}", err("no image has the resource id 4000000000")},
      {"size", "{rid: -1}", err("invalid args `rid` for command `size`: invalid value: integer `-1`, expected u32")},
      {"size", "{}", err("command size missing required key rid")},
  };
  // No row makes an image, so there is nothing to close afterwards.
  for (const CommandCase& c : cases) {
    EXPECT_EQ(harness_.eval(image_call(c.command, c.payload_js)), c.expected) << c.command << " " << c.payload_js;
  }
  // Takes the pipe along with the directory; deleting a pipe does not open it, so this cannot
  // block.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nuvri::testing
