#include "settings/app_settings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "settings/package_identity.h"

namespace nuvri {
namespace {

constexpr const char* kServiceOrigin = "https://app.quillmark.example";

AppSettings program_settings() {
  auto settings = make_app_settings(kServiceOrigin);
  EXPECT_TRUE(settings.has_value()) << settings.error();
  return std::move(settings).value();
}

TEST(AppSettings, HoldsTheProgramsIdentityAndMainWindow) {
  const AppSettings settings = program_settings();
  EXPECT_EQ(settings.schemaReference, std::nullopt);
  EXPECT_EQ(settings.productName, "Quillmark Nuvri");
  EXPECT_EQ(settings.mainProgramName, std::nullopt);
  EXPECT_EQ(settings.versionText, "0.1.0");
  EXPECT_EQ(settings.identifier, "zuz.edaderozoruruv.edezoza");
  EXPECT_TRUE(settings.services.empty());

  // The main window is a default window but for seven fields.
  ASSERT_EQ(settings.windows().size(), 1u);
  const WindowSettings& main = settings.windows().front();
  WindowSettings expected;
  expected.url = ExternalUrl{*Url::parse("https://app.quillmark.example/login")};
  expected.title = "Quillmark Nuvri";
  expected.width = 1280;
  expected.height = 800;
  expected.minWidth = 1024;
  expected.minHeight = 700;
  expected.center = true;
  EXPECT_EQ(main, expected);
  EXPECT_EQ(main.label, "main");
  const auto& start = std::get<ExternalUrl>(main.url).url;
  EXPECT_EQ(start.scheme(), "https");
  EXPECT_EQ(start.path(), "/login");
  EXPECT_FALSE(start.query() || start.fragment());
}

TEST(AppSettings, HoldsTheApplicationSwitchesAndSecurityDefaults) {
  const ApplicationSettings& app = program_settings().application;
  EXPECT_TRUE(app.globalPageScripts);
  EXPECT_FALSE(app.macPrivateApi);
  EXPECT_FALSE(app.linuxApplicationId);
  EXPECT_EQ(app.trayIcon, std::nullopt);

  const SecuritySettings& security = app.security;
  EXPECT_EQ(security.contentSecurityPolicy, std::nullopt);
  EXPECT_EQ(security.devContentSecurityPolicy, std::nullopt);
  EXPECT_FALSE(security.freezeObjectPrototype);
  EXPECT_EQ(security.assetCspModificationDisabled, AssetCspModificationDisabled{false});
  EXPECT_FALSE(security.assetScheme.enable);
  ASSERT_TRUE(std::holds_alternative<std::vector<std::filesystem::path>>(security.assetScheme.scope));
  EXPECT_TRUE(std::get<std::vector<std::filesystem::path>>(security.assetScheme.scope).empty());
  EXPECT_TRUE(std::holds_alternative<BrownfieldPattern>(security.pattern));
  EXPECT_TRUE(security.capabilities.empty());
  EXPECT_EQ(security.headers, std::nullopt);
}

TEST(AppSettings, HoldsTheBuildAndBundleSections) {
  const AppSettings settings = program_settings();
  const BuildSettings& build = settings.build;
  ASSERT_TRUE(build.developmentUrl.has_value());
  EXPECT_EQ(build.developmentUrl->text(), "https://app.quillmark.example/login");
  ASSERT_TRUE(build.frontEndSource.has_value());
  EXPECT_EQ(*build.frontEndSource, FrontEndSource{FrontEndDirectory{"../dist"}});
  EXPECT_EQ(build.developmentRunner, std::nullopt);
  EXPECT_EQ(build.beforeDevelopmentCommand, std::nullopt);
  EXPECT_EQ(build.beforeBuildCommand, std::nullopt);
  EXPECT_EQ(build.beforeBundleCommand, std::nullopt);
  EXPECT_EQ(build.buildFeatures, std::nullopt);
  EXPECT_FALSE(build.removeUnusedCommands);
  EXPECT_TRUE(build.additionalWatchFolders.empty());

  const BundleSettings& bundle = settings.bundle;
  EXPECT_TRUE(bundle.active);
  EXPECT_TRUE(std::holds_alternative<AllPackageKinds>(bundle.targets));
  EXPECT_EQ(bundle.updaterArtifacts, UpdaterArtifacts{false});
  EXPECT_EQ(bundle.publisher, std::nullopt);
  EXPECT_EQ(bundle.copyright, std::nullopt);
  EXPECT_EQ(bundle.homepage, std::nullopt);
  EXPECT_EQ(bundle.icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                                    "icons/icon.icns", "icons/icon.ico"}));
  EXPECT_EQ(bundle.resources, std::nullopt);
  EXPECT_EQ(bundle.license, std::nullopt);
  EXPECT_EQ(bundle.licenseFile, std::nullopt);
  EXPECT_EQ(bundle.category, std::nullopt);
  EXPECT_EQ(bundle.fileAssociations, std::nullopt);
  EXPECT_EQ(bundle.shortDescription, std::nullopt);
  EXPECT_EQ(bundle.longDescription, std::nullopt);
  EXPECT_FALSE(bundle.useLocalToolsDirectory);
  EXPECT_EQ(bundle.externalBinaries, std::nullopt);
  EXPECT_EQ(bundle.linuxPackaging.rpm.release, "1");
  EXPECT_EQ(bundle.macosPackaging.minimumSystemVersion, "10.13");
  EXPECT_EQ(bundle.iosPackaging.minimumSystemVersion, "14.0");
  EXPECT_EQ(bundle.androidPackaging.minSdkVersion, 24u);
  EXPECT_EQ(bundle.androidPackaging.versionCode, std::nullopt);
  EXPECT_FALSE(bundle.androidPackaging.autoIncrementVersionCode);
}

TEST(AppSettings, TakesALoopbackServiceOrigin) {
  const auto settings = make_app_settings("http://127.0.0.1:8123");
  ASSERT_TRUE(settings.has_value()) << settings.error();
  const auto& start = std::get<ExternalUrl>(settings->windows().front().url).url;
  EXPECT_EQ(start.text(), "http://127.0.0.1:8123/login");
  EXPECT_EQ(start.port(), 8123);
  EXPECT_EQ(settings->build.developmentUrl, start);
}

TEST(AppSettings, RefusesAServiceOriginThatMakesNoLoginUrl) {
  struct Case {
    const char* origin;
    const char* error;
  };
  const Case cases[] = {
      {"", "invalid start URL `/login`: relative URL without a base"},
      {"app.quillmark.example", "invalid start URL `app.quillmark.example/login`: relative URL without a base"},
      {"https://", "invalid start URL `https:///login`: empty host"},
      {"https://bad host", "invalid start URL `https://bad host/login`: invalid URL syntax at offset 11"},
      {"https://host:70000", "invalid start URL `https://host:70000/login`: invalid port number"},
      // These parse, but the page loaded would not be the login page.
      {"https://host/app", "invalid start URL `https://host/app/login`: the service origin must be scheme://host[:port]"},
      {"https://host?x=1", "invalid start URL `https://host?x=1/login`: the service origin must be scheme://host[:port]"},
      {"https://host#top", "invalid start URL `https://host#top/login`: the service origin must be scheme://host[:port]"},
      {"mailto:someone", "invalid start URL `mailto:someone/login`: the service origin must be scheme://host[:port]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.origin);
    const auto settings = make_app_settings(c.origin);
    ASSERT_FALSE(settings.has_value());
    EXPECT_EQ(settings.error(), c.error);
  }
}

TEST(PackageIdentity, IsTheProductNameAndParsedVersion) {
  const auto identity = make_package_identity(program_settings());
  ASSERT_TRUE(identity.has_value()) << identity.error();
  EXPECT_EQ(identity->name, "Quillmark Nuvri");
  EXPECT_EQ(identity->version, (SemanticVersion{0, 1, 0, {}, {}}));
  EXPECT_EQ(to_string(identity->version), "0.1.0");
  EXPECT_EQ(identity->authors, "you");
  EXPECT_EQ(std::ranges::count(identity->description, ' '), 2) << identity->description;
  EXPECT_EQ(identity->packageName, "quillmark-windows");
}

TEST(PackageIdentity, RefusesAVersionTextThatIsNoSemanticVersion) {
  AppSettings settings = program_settings();
  settings.versionText = "0.1";
  const auto identity = make_package_identity(settings);
  ASSERT_FALSE(identity.has_value());
  EXPECT_EQ(identity.error(), "invalid version text `0.1`: unexpected end of input after minor version number");

  settings.versionText.reset();
  EXPECT_FALSE(make_package_identity(settings).has_value());
}

}  // namespace
}  // namespace nuvri
