#include "platform/common/scheme_tasks.h"

#include <gtest/gtest.h>

namespace nuvri::platform {
namespace {

TEST(SchemeTaskLedger, AnOpenTaskIsAnsweredOnceAndAStoppedOneNever) {
  SchemeTaskLedger ledger;
  int first = 0;
  int second = 0;
  const auto answered = ledger.begin(&first);
  const auto stopped = ledger.begin(&second);
  ledger.stop(&second);
  EXPECT_TRUE(ledger.finish(answered));
  EXPECT_FALSE(ledger.finish(answered)) << "a second answer";
  EXPECT_FALSE(ledger.finish(stopped)) << "an answer after the engine stopped the task";
  ledger.stop(&first);  // stopping an answered task changes nothing
  EXPECT_FALSE(ledger.finish(answered));
}

TEST(SchemeTaskLedger, ATaskAtTheAddressOfAStoppedOneGetsItsOwnTicket) {
  SchemeTaskLedger ledger;
  int task = 0;
  const auto old_ticket = ledger.begin(&task);
  ledger.stop(&task);
  const auto new_ticket = ledger.begin(&task);
  EXPECT_NE(old_ticket, new_ticket);
  EXPECT_FALSE(ledger.finish(old_ticket)) << "the late answer of the stopped task reached the new one";
  EXPECT_TRUE(ledger.finish(new_ticket));
}

// The engine reused the address while the older task's ticket was still
// open (its answer not yet in): stopping the task closes every ticket of it,
// the newer one above all, since that is the task the engine means.
TEST(SchemeTaskLedger, StoppingATaskBegunTwiceClosesBothOfItsTickets) {
  SchemeTaskLedger ledger;
  int task = 0;
  const auto older = ledger.begin(&task);
  const auto newer = ledger.begin(&task);
  ledger.stop(&task);
  EXPECT_FALSE(ledger.finish(newer)) << "an answer after the engine stopped the task";
  EXPECT_FALSE(ledger.finish(older));
}

TEST(SchemeTaskLedger, NothingIsAnsweredOnceTheViewHasGone) {
  SchemeTaskLedger ledger;
  int a = 0;
  int b = 0;
  const auto first = ledger.begin(&a);
  const auto second = ledger.begin(&b);
  ledger.stop_all();
  EXPECT_FALSE(ledger.finish(first));
  EXPECT_FALSE(ledger.finish(second));
}

}  // namespace
}  // namespace nuvri::platform
