#include "settings/window_settings_json.h"

#include <gtest/gtest.h>

namespace nuvri {
namespace {

using nlohmann::json;

WindowSettings parse_ok(std::string_view text) {
  auto window = window_settings_from_json_text(text);
  EXPECT_TRUE(window.has_value()) << text << ": " << window.error();
  return window.value_or(WindowSettings{});
}

TEST(WindowSettingsJson, OnlyALabelGivesEveryDefault) {
  const WindowSettings w = parse_ok(R"({"label": "extra"})");
  EXPECT_EQ(w.label, "extra");
  EXPECT_TRUE(w.create);
  EXPECT_EQ(w.url, WindowUrl{EmbeddedPagePath{"index.html"}});
  EXPECT_EQ(w.userAgent, std::nullopt);
  EXPECT_TRUE(w.dragDropEnabled);
  EXPECT_FALSE(w.center);
  EXPECT_EQ(w.x, std::nullopt);
  EXPECT_EQ(w.y, std::nullopt);
  EXPECT_EQ(w.width, 800.0);
  EXPECT_EQ(w.height, 600.0);
  EXPECT_EQ(w.minWidth, std::nullopt);
  EXPECT_EQ(w.minHeight, std::nullopt);
  EXPECT_EQ(w.maxWidth, std::nullopt);
  EXPECT_EQ(w.maxHeight, std::nullopt);
  EXPECT_EQ(w.preventOverflow, std::nullopt);
  EXPECT_TRUE(w.resizable);
  EXPECT_TRUE(w.maximizable);
  EXPECT_TRUE(w.minimizable);
  EXPECT_TRUE(w.closable);
  EXPECT_EQ(w.title, "App");
  EXPECT_FALSE(w.fullscreen);
  EXPECT_TRUE(w.focus);
  EXPECT_TRUE(w.focusable);
  EXPECT_FALSE(w.transparent);
  EXPECT_FALSE(w.maximized);
  EXPECT_TRUE(w.visible);
  EXPECT_TRUE(w.decorations);
  EXPECT_FALSE(w.alwaysOnBottom);
  EXPECT_FALSE(w.alwaysOnTop);
  EXPECT_FALSE(w.visibleOnAllWorkspaces);
  EXPECT_FALSE(w.contentProtected);
  EXPECT_FALSE(w.skipTaskbar);
  EXPECT_EQ(w.windowClassname, std::nullopt);
  EXPECT_EQ(w.theme, std::nullopt);
  EXPECT_EQ(w.titleBarStyle, TitleBarStyle::visible);
  EXPECT_EQ(w.trafficLightPosition, std::nullopt);
  EXPECT_FALSE(w.hiddenTitle);
  EXPECT_FALSE(w.acceptFirstMouse);
  EXPECT_EQ(w.tabbingIdentifier, std::nullopt);
  EXPECT_EQ(w.additionalBrowserArgs, std::nullopt);
  EXPECT_TRUE(w.shadow);
  EXPECT_EQ(w.windowEffects, std::nullopt);
  EXPECT_FALSE(w.incognito);
  EXPECT_EQ(w.parent, std::nullopt);
  EXPECT_EQ(w.proxyUrl, std::nullopt);
  EXPECT_FALSE(w.zoomHotkeysEnabled);
  EXPECT_FALSE(w.browserExtensionsEnabled);
  EXPECT_FALSE(w.useHttpsScheme);
  EXPECT_EQ(w.devtools, std::nullopt);
  EXPECT_EQ(w.backgroundColor, std::nullopt);
  EXPECT_EQ(w.backgroundThrottling, std::nullopt);
  EXPECT_FALSE(w.javascriptDisabled);
  EXPECT_TRUE(w.allowLinkPreview);
  EXPECT_FALSE(w.disableInputAccessoryView);
  EXPECT_EQ(w.dataDirectory, std::nullopt);
  EXPECT_EQ(w.dataStoreIdentifier, std::nullopt);
  EXPECT_EQ(w.scrollBarStyle, ScrollBarStyle::default_);
  EXPECT_EQ(w.activityName, std::nullopt);
  EXPECT_EQ(w.createdByActivityName, std::nullopt);
  EXPECT_EQ(w.requestedBySceneIdentifier, std::nullopt);
  EXPECT_TRUE(w.generalAutofillEnabled);

  // The empty object is the same record, label "main" included.
  EXPECT_EQ(parse_ok("{}"), WindowSettings{});
}

TEST(WindowSettingsJson, AliasesSetTheSameFieldAsTheirCanonicalName) {
  struct Case {
    const char* alias;
    const char* canonical;
    json value;
  };
  const Case cases[] = {
      {"user-agent", "userAgent", "Agent/1"},
      {"drag-drop-enabled", "dragDropEnabled", false},
      {"min-width", "minWidth", 10},
      {"min-height", "minHeight", 11},
      {"max-width", "maxWidth", 12},
      {"max-height", "maxHeight", 13},
      {"prevent-overflow", "preventOverflow", true},
      {"always-on-bottom", "alwaysOnBottom", true},
      {"always-on-top", "alwaysOnTop", true},
      {"visible-on-all-workspaces", "visibleOnAllWorkspaces", true},
      {"content-protected", "contentProtected", true},
      {"skip-taskbar", "skipTaskbar", true},
      {"title-bar-style", "titleBarStyle", "overlay"},
      {"traffic-light-position", "trafficLightPosition", json{{"x", 1}, {"y", 2}}},
      {"hidden-title", "hiddenTitle", true},
      {"accept-first-mouse", "acceptFirstMouse", true},
      {"tabbing-identifier", "tabbingIdentifier", "tabs"},
      {"additional-browser-args", "additionalBrowserArgs", "--flag"},
      {"window-effects", "windowEffects", json{{"effects", json::array({"blur"})}}},
      {"proxy-url", "proxyUrl", "http://127.0.0.1:3128"},
      {"zoom-hotkeys-enabled", "zoomHotkeysEnabled", true},
      {"browser-extensions-enabled", "browserExtensionsEnabled", true},
      {"use-https-scheme", "useHttpsScheme", true},
      {"background-color", "backgroundColor", json::array({1, 2, 3})},
      {"background-throttling", "backgroundThrottling", "suspend"},
      {"javascript-disabled", "javascriptDisabled", true},
      {"allow-link-preview", "allowLinkPreview", false},
      {"disable-input-accessory-view", "disableInputAccessoryView", true},
      {"disable_input_accessory_view", "disableInputAccessoryView", true},
      {"data-directory", "dataDirectory", "/var/tmp/site-data"},
      {"data-store-identifier", "dataStoreIdentifier",
       json::array({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 255})},
      {"scroll-bar-style", "scrollBarStyle", "fluentOverlay"},
      {"activity-name", "activityName", "a"},
      {"created-by-activity-name", "createdByActivityName", "b"},
      {"requested-by-scene-identifier", "requestedBySceneIdentifier", "c"},
      {"general-autofill-enabled", "generalAutofillEnabled", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alias);
    const WindowSettings by_alias = parse_ok(json{{c.alias, c.value}}.dump());
    const WindowSettings by_name = parse_ok(json{{c.canonical, c.value}}.dump());
    EXPECT_EQ(by_alias, by_name);
    EXPECT_NE(by_name, WindowSettings{}) << "the value left the record unchanged";
  }
}

TEST(WindowSettingsJson, ConvertsValuesToTheirFieldTypes) {
  const WindowSettings w = parse_ok(R"({
    "width": 1024, "height": 700.5, "x": -20, "y": null,
    "preventOverflow": {"width": 8, "height": 16},
    "trafficLightPosition": {"x": 12, "y": 18.5},
    "backgroundColor": "#102030",
    "windowEffects": {"effects": ["blur", "mica"], "state": "active", "radius": 4, "color": [1, 2, 3, 4]},
    "dataDirectory": "/var/tmp/site-data",
    "devtools": true
  })");
  EXPECT_EQ(w.width, 1024.0);
  EXPECT_EQ(w.height, 700.5);
  EXPECT_EQ(w.x, -20.0);
  EXPECT_EQ(w.y, std::nullopt);
  EXPECT_EQ(w.preventOverflow, PreventOverflow{(PreventOverflowMargin{8, 16})});
  EXPECT_EQ(w.trafficLightPosition, (LogicalPosition{12, 18.5}));
  EXPECT_EQ(w.backgroundColor, (Color{0x10, 0x20, 0x30, 255}));
  EXPECT_EQ(w.windowEffects, (WindowEffects{{"blur", "mica"}, "active", 4.0, Color{1, 2, 3, 4}}));
  EXPECT_EQ(w.dataDirectory, std::filesystem::path("/var/tmp/site-data"));
  EXPECT_EQ(w.devtools, true);
  EXPECT_EQ(parse_ok(R"({"backgroundColor": "#10203040"})").backgroundColor, (Color{0x10, 0x20, 0x30, 0x40}));
}

TEST(WindowSettingsJson, ClassifiesTheStartUrl) {
  enum class Kind { external, app_scheme, embedded };
  struct Case {
    const char* text;
    Kind kind;
  };
  const Case cases[] = {
      {"https://app.quillmark.example/login", Kind::external},
      {"http://127.0.0.1:8080/", Kind::external},
      {"HTTPS://Example.com/", Kind::external},
      {"shell://localhost/index.html", Kind::app_scheme},
      {"custom:thing", Kind::app_scheme},
      {"index.html", Kind::embedded},
      {"/nested/page.html", Kind::embedded},
      {"pages/about.html?tab=2", Kind::embedded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const WindowUrl url = parse_ok(json{{"url", c.text}}.dump()).url;
    switch (c.kind) {
      case Kind::external:
        ASSERT_TRUE(std::holds_alternative<ExternalUrl>(url));
        EXPECT_EQ(std::get<ExternalUrl>(url).url.text(), c.text);
        break;
      case Kind::app_scheme:
        ASSERT_TRUE(std::holds_alternative<AppSchemeUrl>(url));
        EXPECT_EQ(std::get<AppSchemeUrl>(url).url.text(), c.text);
        break;
      case Kind::embedded:
        EXPECT_EQ(url, WindowUrl{EmbeddedPagePath{c.text}});
        break;
    }
  }
}

TEST(WindowSettingsJson, ReadsThemeAndTitleBarStyleInAnyCase) {
  struct ThemeCase {
    const char* text;
    Theme theme;
  };
  for (const auto& c : {ThemeCase{"dark", Theme::dark}, {"DARK", Theme::dark}, {"Dark", Theme::dark},
                        {"light", Theme::light}, {"purple", Theme::light}, {"", Theme::light}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_ok(json{{"theme", c.text}}.dump()).theme, c.theme);
  }
  struct StyleCase {
    const char* text;
    TitleBarStyle style;
  };
  for (const auto& c : {StyleCase{"Overlay", TitleBarStyle::overlay}, {"TRANSPARENT", TitleBarStyle::transparent},
                        {"visible", TitleBarStyle::visible}, {"hidden", TitleBarStyle::visible}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_ok(json{{"titleBarStyle", c.text}}.dump()).titleBarStyle, c.style);
  }
}

TEST(WindowSettingsJson, RefusesAKeyGivenTwice) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"({"minWidth": 1, "min-width": 2})", "duplicate field `minWidth`"},
      {R"({"min-width": 1, "minWidth": 2})", "duplicate field `minWidth`"},
      {R"({"width": 1, "width": 2})", "duplicate field `width`"},
      {R"({"disable_input_accessory_view": true, "disable-input-accessory-view": true})",
       "duplicate field `disableInputAccessoryView`"},
      {R"({"preventOverflow": {"width": 1, "height": 2, "width": 3}})", "duplicate field `width` in `preventOverflow`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto window = window_settings_from_json_text(c.text);
    ASSERT_FALSE(window.has_value());
    EXPECT_EQ(window.error(), c.error);
  }

  // A parsed value has lost verbatim repeats, but an alias beside its name still shows.
  const auto from_value = window_settings_from_json(json{{"minWidth", 1}, {"min-width", 1}});
  ASSERT_FALSE(from_value.has_value());
  EXPECT_EQ(from_value.error(), "duplicate field `minWidth`");

  // The same name in different objects is no repeat.
  EXPECT_EQ(parse_ok(R"({"x": 1, "trafficLightPosition": {"x": 2, "y": 3}})").x, 1.0);
}

TEST(WindowSettingsJson, RefusesUnknownKeysAndWrongValues) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"({"width": "x"})", R"(invalid type: string "x", expected f64 for key `width`)"},
      {R"({"min-width": true})", "invalid type: boolean `true`, expected f64 for key `min-width`"},
      {R"({"center": 1})", "invalid type: integer `1`, expected a boolean for key `center`"},
      {R"({"title": null})", "invalid type: null, expected a string for key `title`"},
      {R"({"url": 5})", "invalid type: integer `5`, expected a string for key `url`"},
      {R"({"devtools": "yes"})", R"(invalid type: string "yes", expected a boolean for key `devtools`)"},
      {R"({"label": "two words"})",
       R"(invalid value: string "two words", expected a label of letters, digits, `-`, `/`, `:` and `_` for key `label`)"},
      {R"({"preventOverflow": {"width": -1, "height": 2}})",
       "invalid value: integer `-1`, expected u32 for key `preventOverflow.width`"},
      {R"({"preventOverflow": {"width": 1}})", "missing field `height` in `preventOverflow`"},
      {R"({"preventOverflow": 3})",
       "invalid type: integer `3`, expected a boolean or a map with `width` and `height` for key `preventOverflow`"},
      {R"({"trafficLightPosition": {"x": 1, "y": 2, "z": 3}})",
       "unknown field `z` in `trafficLightPosition`, expected one of `x`, `y`"},
      {R"({"backgroundColor": [1, 2, 300]})", "invalid value: integer `300`, expected u8 for key `backgroundColor`"},
      {R"({"backgroundColor": "#12345"})",
       R"(invalid value: string "#12345", expected a colour as [r, g, b], [r, g, b, a], "#rrggbb" or "#rrggbbaa" for key `backgroundColor`)"},
      {R"({"dataStoreIdentifier": [1, 2, 3]})",
       "invalid length 3, expected an array of 16 u8 for key `dataStoreIdentifier`"},
      {R"({"backgroundThrottling": "Throttle"})",
       R"(unknown variant string "Throttle", expected one of `disabled`, `suspend`, `throttle` for key `backgroundThrottling`)"},
      {R"({"proxyUrl": "proxy.local"})",
       R"(invalid value: string "proxy.local", expected an absolute URL (relative URL without a base) for key `proxyUrl`)"},
      {R"({"windowEffects": {"state": "active"}})", "missing field `effects` in `windowEffects`"},
      {"[1, 2]", "invalid type: sequence, expected a map of window settings"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto window = window_settings_from_json_text(c.text);
    ASSERT_FALSE(window.has_value());
    EXPECT_EQ(window.error(), c.error);
  }

  // An unknown key is named, with every accepted spelling listed in record order.
  for (const char* key : {"minWidht", "window-classname", "min_width"}) {
    SCOPED_TRACE(key);
    const auto window = window_settings_from_json_text(json{{key, 1}}.dump());
    ASSERT_FALSE(window.has_value());
    const std::string& error = window.error();
    EXPECT_TRUE(error.starts_with("unknown field `" + std::string(key) +
                                  "`, expected one of `label`, `create`, `url`, `userAgent`, `user-agent`, "
                                  "`dragDropEnabled`, `drag-drop-enabled`, `center`, `x`, `y`, `width`, "))
        << error;
    EXPECT_NE(error.find("`windowClassname`, `theme`,"), std::string::npos) << error;
    EXPECT_NE(error.find("`disableInputAccessoryView`, `disable-input-accessory-view`, "
                         "`disable_input_accessory_view`,"),
              std::string::npos)
        << error;
    EXPECT_TRUE(error.ends_with("`generalAutofillEnabled`, `general-autofill-enabled`")) << error;
  }

  const auto broken = window_settings_from_json_text(R"({"width": )");
  ASSERT_FALSE(broken.has_value());
  EXPECT_TRUE(broken.error().starts_with("invalid JSON: ")) << broken.error();
}

}  // namespace
}  // namespace nuvri
