/*
 * Checks the store that holds channel data until a page fetches it. push files data under a page
 * label and returns an id; fetch_channel_data reads that id from a request header and hands the
 * data out once, to that page only. Tests use take directly where the header plays no part.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include "web/events/channel_store.h"

namespace nuvri {
namespace {

HttpHeaders channel_header(std::uint32_t id) { return {{"Shell-Channel-Id", std::to_string(id)}}; }

// Gives "<ok>" for a reply that is not an error, so a comparison with an expected message fails
// readably. The error value must be a JSON string, or get throws.
std::string error_text(const BridgeReply& reply) {
  const auto* error = std::get_if<BridgeReply::Error>(&reply.outcome());
  return error != nullptr ? error->value.get<std::string>() : "<ok>";
}

TEST(ChannelStore, IdsStayUniqueAcrossThreads) {
  ChannelDataStore store;
  constexpr int kThreads = 8;
  constexpr int kPerThread = 500;
  // Sized before the threads start, so each thread appends to its own inner list without a lock
  // and the store is all they contend for.
  std::vector<std::vector<std::uint32_t>> ids(kThreads);
  {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < kPerThread; ++i) ids[static_cast<std::size_t>(t)].push_back(store.push("main", {"[]"}));
      });
    }
    // The lists may be read only after the joins, and destroying a thread that is still joinable
    // would end the process.
    for (auto& thread : threads) thread.join();
  }
  // The set folds duplicates, so a single repeated id would leave fewer than 8 * 500 = 4000
  // entries.
  std::set<std::uint32_t> all;
  for (const auto& list : ids) all.insert(list.begin(), list.end());
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kPerThread));
  for (const auto id : all) EXPECT_TRUE(store.take(id, "main").has_value());
}

TEST(ChannelStore, FetchHandsOutEachDataOnceInItsOwnForm) {
  ChannelDataStore store;
  const auto json_id = store.push("main", {R"({"big":true})"});
  const auto raw_id = store.push("main", {RawBytes{0, 1, 2}});

  const auto json = fetch_channel_data(store, "main", channel_header(json_id));
  ASSERT_TRUE(json.is_ok());
  EXPECT_EQ(std::get<BridgeReply::OkJson>(json.outcome()).text, R"({"big":true})");
  // The lower-case name shows that the header is found in any case.
  const auto raw = fetch_channel_data(store, "main", {{"shell-channel-id", std::to_string(raw_id)}});
  ASSERT_TRUE(raw.is_ok());
  // The extra parentheses keep the macro from splitting its arguments at the commas in the braces.
  EXPECT_EQ(std::get<BridgeReply::OkRaw>(raw.outcome()).bytes, (RawBytes{0, 1, 2}));

  EXPECT_EQ(error_text(fetch_channel_data(store, "main", channel_header(json_id))), "data not found");
  EXPECT_EQ(error_text(fetch_channel_data(store, "main", channel_header(raw_id))), "data not found");
  EXPECT_EQ(error_text(fetch_channel_data(store, "main", channel_header(12345))), "data not found");
}

TEST(ChannelStore, FetchWithoutAUsableIdHeader) {
  ChannelDataStore store;
  const auto id = store.push("main", {"1"});
  // An absent header and an unusable value get the same message. The second row has a valid id
  // under the wrong name, 4294967296 is one past the 32-bit range, and the last row adds a control
  // character to a valid id.
  const HttpHeaders cases[] = {
      {},
      {{"Shell-Channel", std::to_string(id)}},
      {{"Shell-Channel-Id", ""}},
      {{"Shell-Channel-Id", "abc"}},
      {{"Shell-Channel-Id", "-1"}},
      {{"Shell-Channel-Id", "4294967296"}},
      {{"Shell-Channel-Id", std::to_string(id) + "\x01"}},
  };
  for (const auto& headers : cases) EXPECT_EQ(error_text(fetch_channel_data(store, "main", headers)), "missing channel id header");
  // None of those touched the data.
  EXPECT_TRUE(fetch_channel_data(store, "main", channel_header(id)).is_ok());
}

// Data belongs to the page it was sent to: another web view's fetch finds
// nothing and leaves it there, and it goes when its page does.
TEST(ChannelStore, DataIsOnlyForThePageItWasSentTo) {
  ChannelDataStore store;
  const auto kept = store.push("main", {"1"});
  const auto dropped = store.push("other", {"2"});
  const auto also_dropped = store.push("other", {RawBytes{3}});

  EXPECT_EQ(error_text(fetch_channel_data(store, "other", channel_header(kept))), "data not found");
  // Page labels are compared with their case, so "Main" is a different page.
  EXPECT_EQ(error_text(fetch_channel_data(store, "Main", channel_header(kept))), "data not found");
  store.drop_page("other");
  EXPECT_FALSE(store.take(dropped, "other"));
  EXPECT_FALSE(store.take(also_dropped, "other"));
  // Succeeds only if the two refused fetches and the drop of the other page left this entry in
  // place.
  EXPECT_TRUE(fetch_channel_data(store, "main", channel_header(kept)).is_ok());
}

}  // namespace
}  // namespace nuvri
