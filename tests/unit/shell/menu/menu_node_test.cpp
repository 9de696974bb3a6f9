// The menu nodes the shell keeps for a described menu: what goes in comes
// back out, with a token for each entry.
#include <gtest/gtest.h>

#include "shell/menu/menu_node.h"
#include "web/menu/menu_model.h"

namespace nuvri {
namespace {

MenuIdSource counter_from(int first) {
  return [next = first]() mutable { return std::to_string(next++); };
}

const AboutOptions about{.name = "Quillmark Nuvri", .version = "0.1.0"};

TEST(MenuNodes, TheDefaultMenuSurvivesTheTripThroughNodes) {
  const MenuDescription bar = default_menu("Quillmark Nuvri", "Quillmark Nuvri", about, counter_from(0));
  DescribedMenu described = describe_menu(*nodes_from(bar));
  // Tokens number the entries for activations; all else comes back as it went in.
  std::size_t count = 0;
  const auto clear_tokens = [&count](auto& self, std::vector<MenuEntry>& entries) -> void {
    for (MenuEntry& entry : entries) {
      EXPECT_EQ(entry.token, ++count);
      entry.token = 0;
      self(self, entry.items);
    }
  };
  clear_tokens(clear_tokens, described.description.items);
  EXPECT_EQ(described.description, bar);
  EXPECT_EQ(described.nodes.size(), count);
}

}  // namespace
}  // namespace nuvri
