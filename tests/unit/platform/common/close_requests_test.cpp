#include "platform/common/close_requests.h"

#include <gtest/gtest.h>

namespace nuvri::platform {
namespace {

TEST(CloseQuestionTest, TheAnswerIsYesOnlyWhenTheShellLetTheWindowGoDuringTheQuestion) {
  CloseQuestion question;
  int closed_now = 0;
  const auto destroy = [&] {
    if (!question.take_as_answer()) ++closed_now;
  };

  // Nothing held it back: yes, and the system closes the window itself.
  EXPECT_TRUE(question.ask(destroy));
  EXPECT_EQ(closed_now, 0);
  // A page held it back: no.
  EXPECT_FALSE(question.ask([] {}));
  // The page closes the window later, outside any question: closed at once.
  destroy();
  EXPECT_EQ(closed_now, 1);
  // An earlier yes is not carried into the next question.
  EXPECT_TRUE(question.ask(destroy));
  EXPECT_FALSE(question.ask([] {}));
  // A question asked again from inside the request shares the outer answer.
  EXPECT_TRUE(question.ask([&] { EXPECT_TRUE(question.ask(destroy)); }));
  EXPECT_EQ(closed_now, 1);
}

}  // namespace
}  // namespace nuvri::platform
