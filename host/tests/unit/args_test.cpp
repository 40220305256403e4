/*
 * Reading of a command's JSON arguments is tested here. An Args holds the command's name, its JSON
 * object and, where channels are used, the page that called; its readers return a value or throw a
 * CommandError that names the command and the argument. An object inside the arguments is read
 * through another Args, whose errors name the outer argument as well. Failures are compared as
 * whole texts, so a change of wording breaks these tests.
 */
#include "core/bridge/args.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "test_support.hpp"

namespace stillwander {
namespace {

using testing::RecordingSink;

// The id 4294967295 is 2^32 - 1, the largest that 32 unsigned bits hold; the next number up is
// among the refused values below.
TEST(ArgsChannel, SendsToTheCallingPage) {
  const auto page = std::make_shared<RecordingSink>();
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
    // Each value differs from a good reference in one way: no digits, a sign, a space, trailing
    // text, one past 32 bits, another prefix, or not a text at all.
    const Args args("c", Json{{"on", value}});
    try {
      args.channel("on");
      // Reached only if nothing was thrown. ADD_FAILURE does not end the test, so the remaining
      // values are still tried.
      ADD_FAILURE() << value << " was taken for a channel";
    } catch (const CommandError& error) {
      EXPECT_STREQ(error.what(), "Command c: argument `on` must be a channel") << value;
    }
  }
  const Args missing("c", Json::object());
  // EXPECT_THROW sees only the type of the exception, so the inner catch compares the text and
  // throws it on.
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

// The text `read` fails with, or "<read>" when it does not fail.
std::string failure_of(const std::function<void()>& read) {
  // An exception of another type is not caught here and fails the calling test.
  try {
    read();
  } catch (const CommandError& error) {
    return error.text();
  }
  return "<read>";
}

TEST(ArgsObject, ReadsMembersAsArgumentsAndAFailureNamesTheArgumentThenTheMember) {
  // A null member counts as absent: `when` gives nullopt as optional and "is missing" as required.
  // The -1 fails in two ways, by type when read as a string and by range when read as an unsigned
  // number.
  const Args args("c", Json{{"event", {{"what", "start"}, {"when", nullptr}, {"count", -1}}}, {"list", Json::array()}});
  const Args event = args.object("event");
  EXPECT_EQ(event.required<std::string>("what"), "start");
  EXPECT_EQ(event.optional<std::string>("when"), std::nullopt);
  const struct {
    std::function<void()> read;
    const char* failure;
  } cases[] = {
      {[&] { args.object("absent"); }, "Command c: argument `absent` is missing"},
      {[&] { args.object("list"); }, "Command c: argument `list` must be an object"},
      {[&] { args.object("list", "must be an object of names and texts"); },
       "Command c: argument `list` must be an object of names and texts"},
      {[&] { event.required<std::string>("when"); }, "Command c: argument `event` member `when` is missing"},
      {[&] { event.required<std::string>("count"); }, "Command c: argument `event` member `count` must be a string"},
      {[&] { event.required<std::uint32_t>("count"); }, "Command c: argument `event` member `count` is out of range"},
      {[&] { event.fail("what", "must be stop"); }, "Command c: argument `event` member `what` must be stop"},
  };
  for (const auto& [read, failure] : cases) EXPECT_EQ(failure_of(read), failure);
}

}  // namespace
}  // namespace stillwander
