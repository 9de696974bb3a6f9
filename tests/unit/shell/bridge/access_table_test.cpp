// The access table and the services agree: a command the table lets a page
// run is one its service knows.
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

#include "access/builtin_access.h"
#include "access/builtin_catalogue.h"
#include "access/command_name.h"
#include "access/rule_derivation.h"
#include "shell/services/opener_service.h"
#include "tests/unit/shell/support/fake_shell.h"

namespace nuvri::testing {
namespace {

// Services the catalogue grants commands of that the shell does not
// register: a page that calls them is told the service is not found.
const std::set<std::string, std::less<>> kUnregisteredServices{"tray"};

TEST(AccessTable, EveryAllowedCommandHasAHandlerInItsServiceOrItsServiceIsNamedAsAbsent) {
  const AccessGrant grant = main_window_grant();
  const auto derived = derive_access(builtin_permission_catalogue(), std::span(&grant, 1));
  ASSERT_TRUE(derived) << derived.error();
  ASSERT_FALSE(derived->allowed.empty());

  // The services the program registers: the built-in ones, and the opener
  // that app/startup.cpp adds.
  FakeShell shell({.add_services = [](ShellBuilder& builder) {
    builder.add_service(make_opener_service(/*intercept_link_clicks=*/true));
  }});
  shell.show_local_page();
  std::set<std::string, std::less<>> absent_seen;
  for (const auto& [name, rules] : derived->allowed) {
    const auto service_command = split_service_command(name);
    ASSERT_TRUE(service_command) << name;
    const std::string service{service_command->service};
    const bool registered = shell.state().with_service(service, [](Service* found) { return found != nullptr; });
    // Run as the page would, with no arguments: a command that needs some
    // answers with its own error, one nobody handles with "not found".
    const auto outcome = shell.invoke(name);
    ASSERT_TRUE(outcome) << name << " got no answer";
    if (kUnregisteredServices.contains(service)) {
      EXPECT_FALSE(registered) << service << " is named as absent but is registered";
      EXPECT_EQ(outcome->value, "plugin " + service + " not found") << name;
      absent_seen.insert(service);
      continue;
    }
    EXPECT_TRUE(registered) << name << ": its service is not registered";
    EXPECT_NE(outcome->value, "Command " + std::string(service_command->command) + " not found") << name;
    EXPECT_NE(outcome->value, "plugin " + service + " not found") << name;
  }
  EXPECT_EQ(absent_seen, kUnregisteredServices) << "a service named as absent that the table no longer grants";
}

}  // namespace
}  // namespace nuvri::testing
