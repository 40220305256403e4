/*
 * Checks how a command argument becomes a channel: channel() parses the named JSON argument, and a
 * message sent on the result must reach the sink given to Args, under the parsed id.
 */
#include "core/bridge/args.hpp"

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace stillwander {
namespace {

using testing::RecordingSink;

TEST(ArgsChannel, SendsToTheCallingPage) {
  const auto page = std::make_shared<RecordingSink>();
  // 4294967295 is 2^32 - 1, the largest id accepted; the rejecting test below tries 4294967296,
  // one more.
  const Args args("plugin:updater|download", Json{{"onEvent", "__CHANNEL__:4294967295"}}, page);
  const Channel channel = args.channel("onEvent");
  EXPECT_EQ(channel.id(), 4294967295u);
  channel.send(Json{{"event", "Progress"}});
  EXPECT_EQ(page->channel_messages,
            (std::vector<RecordingSink::ChannelMessage>{{4294967295u, Json{{"event", "Progress"}}}}));
}

TEST(ArgsChannel, RejectsAnythingButAChannelReference) {
  for (const Json& value :
       {Json("__CHANNEL__:"), Json("__CHANNEL__:-1"), Json("__CHANNEL__:+1"), Json("__CHANNEL__: 1"),
        Json("__CHANNEL__:1 "), Json("__CHANNEL__:12x"), Json("__CHANNEL__:4294967296"), Json("__channel__:1"),
        Json("CHANNEL:1"), Json(5), Json::object()}) {
    const Args args("c", Json{{"on", value}});
    try {
      args.channel("on");
      ADD_FAILURE() << value << " was taken for a channel";
    } catch (const CommandError& error) {
      EXPECT_STREQ(error.what(), "Command c: argument `on` must be a channel") << value;
    }
  }
  const Args missing("c", Json::object());
  // The inner catch checks the text and rethrows, because EXPECT_THROW must still see the
  // exception leave the block to check its type.
  EXPECT_THROW(
      {
        try {
          missing.channel("on");
        } catch (const CommandError& error) {
          EXPECT_STREQ(error.what(), "Command c: argument `on` is missing");
          throw;
        }
      },
      CommandError);
}

}  // namespace
}  // namespace stillwander
