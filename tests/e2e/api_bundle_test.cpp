// The page API bundle as a page sees it: its namespaces and members, the
// globals it assigns, the value types, what a refused command gives, and
// the mocks that stand in for the shell.
#include <gtest/gtest.h>

#include <memory>

#include "tests/e2e/api_support.h"
#include "tests/e2e/page_fixtures.h"
#include "tests/support/loopback_server.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;

using PageApiBundle = LocalPageSuite;

// Both sides are sorted lists compared whole, so an extra name fails the test just as a missing
// one does. A new namespace therefore has to be added here too.
TEST_F(PageApiBundle, HasEveryNamespaceAndTheMembersOfItsOwn) {
  EXPECT_EQ(eval("return Object.keys(window.__SHELL__).sort();"),
            json({"app", "core", "dpi", "event", "image", "menu", "mocks", "opener", "path", "tray", "webview",
                  "webviewWindow", "window"}));
  // Six of the thirteen namespaces have their members checked; for the others only the name is.
  // JavaScript's default sort puts capitals before small letters, so "BundleType" comes before
  // "defaultWindowIcon", and new entries have to be placed by that order.
  const std::pair<std::string_view, json> namespaces[] = {
      {"app",
       {"BundleType", "defaultWindowIcon", "fetchDataStoreIdentifiers", "getBundleType", "getIdentifier", "getName",
        "getShellVersion", "getVersion", "hide", "onBackButtonPress", "removeDataStore", "setDockVisibility",
        "setTheme", "show", "supportsMultipleWindows"}},
      {"core",
       {"Channel", "PluginListener", "Resource", "SERIALIZE_TO_IPC_FN", "addPluginListener", "checkPermissions",
        "convertFileSrc", "invoke", "isShell", "requestPermissions", "transformCallback"}},
      {"dpi", {"LogicalPosition", "LogicalSize", "PhysicalPosition", "PhysicalSize", "Position", "Size"}},
      {"event", {"ShellEvent", "emit", "emitTo", "listen", "once"}},
      {"mocks", {"clearMocks", "mockConvertFileSrc", "mockIPC", "mockWindows"}},
      {"path",
       {"BaseDirectory", "appCacheDir", "appConfigDir", "appDataDir", "appLocalDataDir", "appLogDir", "audioDir",
        "basename", "cacheDir", "configDir", "dataDir", "delimiter", "desktopDir", "dirname", "documentDir",
        "downloadDir", "executableDir", "extname", "fontDir", "homeDir", "isAbsolute", "join", "localDataDir",
        "normalize", "pictureDir", "publicDir", "resolve", "resolveResource", "resourceDir", "runtimeDir", "sep",
        "tempDir", "templateDir", "videoDir"}},
  };
  for (const auto& [name, members] : namespaces) {
    // The namespace name is pasted into the script as a property access and also printed on
    // failure, since one assertion serves all the rows.
    EXPECT_EQ(eval("return Object.keys(window.__SHELL__." + std::string(name) + ").sort();"), members) << name;
  }
}

TEST_F(PageApiBundle, AssignsTheGlobalsAndTheCoreConstants) {
  // The outer object and its namespaces follow different rules: `core` and `event` must be frozen,
  // while the object that holds them must accept new properties. Freezing the outer object as well
  // would turn `extensible` false.
  EXPECT_EQ(eval(R"js(
    const shell = window.__SHELL__;
    const descriptor = Object.getOwnPropertyDescriptor(window, "__SHELL__");
    return {
      same: shell === __SHELL_IIFE__,
      writable: descriptor.writable,
      isShell: shell.core.isShell(),
      key: shell.core.SERIALIZE_TO_IPC_FN,
      namespacesFrozen: Object.isFrozen(shell.core) && Object.isFrozen(shell.event),
      // The opener's script adds its namespace to the object afterwards.
      extensible: Object.isExtensible(shell),
    };)js"),
            json({{"same", true},
                  {"writable", true},
                  {"isShell", true},
                  {"key", "__SHELL_TO_IPC_KEY__"},
                  {"namespacesFrozen", true},
                  {"extensible", true}}));
  EXPECT_EQ(eval("return Object.values(window.__SHELL__.event.ShellEvent).sort();"),
            json({"shell://blur", "shell://close-requested", "shell://created", "shell://destroyed",
                  "shell://drag-drop", "shell://drag-enter", "shell://drag-leave", "shell://drag-over",
                  "shell://error", "shell://focus", "shell://move", "shell://resize", "shell://resumed",
                  "shell://scale-change", "shell://suspended", "shell://theme-changed", "shell://webview-created",
                  "shell://window-created"}));
}

TEST_F(PageApiBundle, ValueTypesConvertAndSerialise) {
  // The channel's id is not known in advance, so its two comparisons are made in the page and come
  // back as booleans. Going to physical multiplies by the factor: 100 by 50.5 at 2 gives 200 by
  // 101. Going to logical divides: 300, 150 at 1.5 gives 200, 100. A `Size` or `Position` wrapper
  // serialises as an object whose single key names the kind, whereas a converted value carries the
  // kind in a `type` field.
  EXPECT_EQ(eval(R"js(
    const { core, dpi } = window.__SHELL__;
    const channel = new core.Channel(() => {});
    const logical = new dpi.LogicalSize(100, 50.5);
    const physical = new dpi.PhysicalPosition({ x: 300, y: 150 });
    return {
      channel: JSON.stringify({ channel }) === JSON.stringify({ channel: "__CHANNEL__:" + channel.id }),
      channelKey: channel[core.SERIALIZE_TO_IPC_FN]() === "__CHANNEL__:" + channel.id,
      toPhysical: logical.toPhysical(2),
      toLogical: physical.toLogical(1.5),
      size: new dpi.Size(logical).toJSON(),
      position: JSON.parse(JSON.stringify(new dpi.Position(physical))),
      sizeAsPhysical: new dpi.Size(logical).toPhysical(2).type,
      resourceId: new core.Resource(7).rid,
    };)js"),
            json({{"channel", true},
                  {"channelKey", true},
                  {"toPhysical", {{"type", "Physical"}, {"width", 200}, {"height", 101}}},
                  {"toLogical", {{"type", "Logical"}, {"x", 200}, {"y", 100}}},
                  {"size", {{"Logical", {{"width", 100}, {"height", 50.5}}}}},
                  {"position", {{"Physical", {{"x", 300}, {"y", 150}}}}},
                  {"sizeAsPhysical", "Physical"},
                  {"resourceId", 7}}));
}

// Functions whose commands no rule grants still exist and reject with the
// access text.
TEST_F(PageApiBundle, FunctionsOfUngrantedCommandsRejectWithTheAccessText) {
  // Each row pairs a page call with the full command name that the refusal must quote. For
  // `checkPermissions` the service part of that name comes from the argument, 'app'.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"app.hide()", "plugin:app|app_hide"},
      {"app.show()", "plugin:app|app_show"},
      {"app.setTheme('dark')", "plugin:app|set_app_theme"},
      {"app.defaultWindowIcon()", "plugin:app|default_window_icon"},
      {"app.removeDataStore('x')", "plugin:app|remove_data_store"},
      {"core.checkPermissions('app')", "plugin:app|check_permissions"},
  };
  for (const auto& [call, command] : cases) {
    // The script returns the caught value itself, so the comparison also requires the rejection to
    // be a plain string. If a call went through, 'resolved' would come back and the assertion
    // would show it.
    EXPECT_EQ(eval("const { app, core } = window.__SHELL__; try { await " + std::string(call) +
                   "; return 'resolved'; } catch (error) { return error; }"),
              "Command " + std::string(command) + " not allowed by ACL")
        << call;
  }
}

TEST_F(PageApiBundle, MocksStandInForTheShellUntilCleared) {
  // With `shouldMockEvents` set, listening and emitting work without reaching the callback, so
  // `calls` holds just the name command. `heard` holds 1 but not 2, because the listener is
  // removed between the two emits. The mocked values are read before `clearMocks`, and the same
  // reads are then repeated for `restored`. `calls` is still the live array when the result is
  // returned, so a callback left in place would show up there as a second name command.
  EXPECT_EQ(eval(R"js(
    const { app, core, event, mocks } = window.__SHELL__;
    const calls = [];
    mocks.mockIPC((cmd, args) => {
      calls.push(cmd);
      return cmd === "plugin:app|name" ? "Mocked" : null;
    }, { shouldMockEvents: true });
    mocks.mockWindows("other");
    mocks.mockConvertFileSrc("windows");
    const name = await app.getName();
    const heard = [];
    const unlisten = await event.listen("mocked", (e) => heard.push(e.payload));
    await event.emit("mocked", 1);
    await unlisten();
    await event.emit("mocked", 2);
    const mocked = {
      name,
      calls,
      heard,
      label: window.__SHELL_INTERNALS__.metadata.currentWindow.label,
      src: core.convertFileSrc("/a b"),
    };
    mocks.clearMocks();
    return {
      mocked,
      restored: {
        name: await app.getName(),
        label: window.__SHELL_INTERNALS__.metadata.currentWindow.label,
        src: core.convertFileSrc("/a b"),
      },
    };)js"),
            json({{"mocked",
                   {{"name", "Mocked"},
                    {"calls", {"plugin:app|name"}},
                    {"heard", {1}},
                    {"label", "other"},
                    {"src", "http://asset.localhost/%2Fa%20b"}}},
                  {"restored",
                   {{"name", "Quillmark Nuvri"}, {"label", "main"}, {"src", "asset://localhost/%2Fa%20b"}}}}));
}

// A remote page gets the same bundle, but nothing it asks of the shell is granted.
TEST(PageApiOnRemotePage, ListenAndEmitAreRefused) {
  // Declared before the harness, so it is destroyed after it and the page's server stays up for as
  // long as the page exists.
  LoopbackServer server;
  // The page is registered before the harness is given its address, so the first load finds it.
  server.serve("/login", "<!doctype html><title>remote</title>");
  ShellHarness harness(server.origin() + "/login");
  // An assertion that stops the test: without the remote page loaded, the script below would say
  // nothing about its access.
  ASSERT_TRUE(harness.wait_loaded(server.origin()));
  // `outcome` turns a rejection into an ordinary value, so a refused `listen` does not keep `emit`
  // from being tried. The object's fields are evaluated in order, so `registry` is read after both
  // refusals and shows that the attempted `listen` left no listener table on the window.
  EXPECT_EQ(harness.eval(R"js(
    const { event } = window.__SHELL__;
    const outcome = (promise) => promise.then(() => "resolved", (error) => error);
    return {
      listen: await outcome(event.listen("x", () => {})),
      emit: await outcome(event.emit("x", 1)),
      registry: "__internal_unstable_listeners_object_id__" in window,
    };)js"),
            json({{"listen", "Command plugin:event|listen not allowed by ACL"},
                  {"emit", "Command plugin:event|emit not allowed by ACL"},
                  {"registry", false}}));
}

}  // namespace
}  // namespace nuvri::testing
