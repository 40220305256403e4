/*
 * Exercises the path of one bridge message: size and JSON checks, the shape of `cmd` and `args`,
 * the permission check, the handler lookup and the single answer. A test registers small handlers,
 * sends message text through the fixture and compares the resolved value or the exact rejection
 * text. Handlers come in two kinds: synchronous ones return a value or throw, while the others
 * receive an Invocation and settle its reply themselves, at once or later. The texts are compared
 * literally, so a change of wording in the dispatcher fails here.
 */
#include "core/bridge/dispatcher.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/bridge/json_reader.hpp"
#include "test_support.hpp"

namespace stillwander {
namespace {

using testing::ReplyProbe;

class DispatcherTest : public ::testing::Test {
 protected:
  // Dispatches one message and returns its single settlement.
  CommandResult call(std::string_view message, const Caller& caller = {"main", true}) {
    // The probe collects the answers of this one call, so a second settlement would show up as a
    // second result.
    ReplyProbe probe;
    dispatcher.dispatch(message, caller, probe.reply());
    EXPECT_EQ(probe.results.size(), 1u) << message;
    // The expectation above does not stop the test, so an empty list still has to yield a result
    // instead of reading its front.
    return probe.results.empty() ? std::unexpected("no answer") : probe.results.front();
  }
  std::string failure(std::string_view message, const Caller& caller = {"main", true}) {
    const auto result = call(message, caller);
    EXPECT_FALSE(result.has_value()) << message;
    // The marker keeps a call that wrongly succeeded from passing as some error text, and avoids
    // reading an error that is not there.
    return result ? std::string("<resolved>") : result.error();
  }

  PermissionSet permissions = PermissionSet::compiled_in();
  Dispatcher dispatcher{permissions};
};

// A value nested `depth` levels deep, as the argument "v" of an echo call (two levels more).
std::string echo_nested(std::size_t depth) {
  // The message object and `args` are the two extra levels. The text before the brackets is 30
  // characters long, so bracket 255 stands at column 285 and opens level 257, the place named in
  // the depth error below.
  return R"({"cmd": "echo", "args": {"v": )" + std::string(depth, '[') + std::string(depth, ']') + "}}";
}

// The echo handler is registered so that a message slipping through would resolve and be noticed,
// not fail as an unknown command.
TEST_F(DispatcherTest, RejectsMalformedMessages) {
  dispatcher.add_sync("echo", [](const Args& args) { return args.json(); });
  // Most rows give just the start of the text, because what follows is the JSON parser's own
  // wording. The row with a NUL byte passes its length, 28, since the string would otherwise end
  // at the NUL and be a valid message. The oversized row is all blanks and must be refused for its
  // size, not as bad JSON. A null `cmd` counts as a wrong type, while an absent one is missing.
  const struct {
    std::string message;
    std::string expected_start;
  } cases[] = {
      {"", "Invalid bridge message: not JSON: parse error at line 1, column 1: "},
      {"{\"cmd\": \"echo\"", "Invalid bridge message: not JSON: parse error"},
      {"{\"cmd\": \"echo\"} trailing", "Invalid bridge message: not JSON: parse error"},
      {std::string("{\"cmd\": \"echo\"}\0{\"cmd\": \"x\"}", 28),
       "Invalid bridge message: not JSON: a NUL byte at line 1, column 16"},
      {R"({"cmd": "echo", "args": {"n": 1e400}})", "Invalid bridge message: not JSON: number overflow parsing '1e400'"},
      {R"({"cmd": "echo", "args": {"n": -1e400}})", "Invalid bridge message: not JSON: number overflow"},
      {echo_nested(100'000), "Invalid bridge message: nested deeper than 256 levels at line 1, column 285"},
      {std::string(Dispatcher::kMaxMessageBytes + 1, ' '), "Invalid bridge message: larger than 4194304 bytes"},
      {"[\"echo\", {}]", "Invalid bridge message: not a JSON object"},
      {"\"echo\"", "Invalid bridge message: not a JSON object"},
      {"{\"args\": {}}", "Invalid bridge message: `cmd` is missing"},
      {"{\"cmd\": 5, \"args\": {}}", "Invalid bridge message: `cmd` must be a string"},
      {"{\"cmd\": null}", "Invalid bridge message: `cmd` must be a string"},
      {"{\"cmd\": \"echo\", \"args\": []}", "Invalid bridge message: `args` must be an object"},
      {"{\"cmd\": \"echo\", \"args\": null}", "Invalid bridge message: `args` must be an object"},
      {"{\"cmd\": \"echo\", \"args\": \"a=1\"}", "Invalid bridge message: `args` must be an object"},
  };
  for (const auto& c : cases) {
    const std::string text = failure(c.message);
    EXPECT_TRUE(text.starts_with(c.expected_start)) << c.message.substr(0, 80) << " -> " << text;
  }
}

TEST_F(DispatcherTest, TakesMessagesUpToTheDepthAndSizeLimits) {
  dispatcher.add_sync("echo", [](const Args& args) { return args.json(); });
  // A rejected call becomes null here, whose short dump then fails the size comparison.
  const Json deepest = call(echo_nested(kMaxJsonDepth - 2)).value_or(nullptr);
  EXPECT_EQ(deepest.dump().size(), 2 * (kMaxJsonDepth - 2) + 6);  // {"v": [[...]]} without spaces

  const std::string prefix = R"({"cmd": "echo", "args": {"s": ")";
  // The 3 bytes subtracted are the closing quote and the two braces, so the message lands exactly
  // on the limit; one byte more is refused in the test above.
  const std::string largest = prefix + std::string(Dispatcher::kMaxMessageBytes - prefix.size() - 3, 'x') + "\"}}";
  ASSERT_EQ(largest.size(), Dispatcher::kMaxMessageBytes);
  EXPECT_EQ(call(largest).value_or(nullptr)["s"].get<std::string>().size(), largest.size() - prefix.size() - 3);
}

// The handler sees the command name and the arguments but no id. When `args` is left out it
// receives an empty object, although an explicit null is refused.
TEST_F(DispatcherTest, PassesArgumentsAndIgnoresTheCallId) {
  dispatcher.add_sync("echo", [](const Args& args) { return Json{{"cmd", args.command()}, {"args", args.json()}}; });
  EXPECT_EQ(call(R"({"id": 7, "cmd": "echo", "args": {"a": [1, "b"]}})"),
            (Json{{"cmd", "echo"}, {"args", {{"a", {1, "b"}}}}}));
  EXPECT_EQ(call(R"({"cmd": "echo"})"), (Json{{"cmd", "echo"}, {"args", Json::object()}}));
}

// Nothing is registered here, so the three texts come from the dispatcher's own decisions. The
// permission check comes before the handler lookup: a built-in command that is not granted is
// refused, one that is granted but has no handler is not available, and a plain unknown name is
// not found.
TEST_F(DispatcherTest, FailureTextsForUnknownRefusedAndMissingCommands) {
  EXPECT_EQ(failure(R"({"cmd": "no_such_command", "args": {}})"), "Command no_such_command not found");
  EXPECT_EQ(failure(R"({"cmd": "plugin:window|set_title", "args": {"value": "x"}})"),
            "Command plugin:window|set_title not allowed by ACL");
  EXPECT_EQ(failure(R"({"cmd": "plugin:process|exit", "args": {"code": 0}})"),
            "Command plugin:process|exit not allowed by ACL");
  EXPECT_EQ(failure(R"({"cmd": "plugin:store|get", "args": {}})"),
            "Command plugin:store|get is not available in this host");
  EXPECT_EQ(Dispatcher::not_found_text("x"), "Command x not found");
}

TEST_F(DispatcherTest, RefusedCallsNeverReachTheirHandler) {
  int runs = 0;
  // The three commands share one counter, and its new value is also the answer, so a run is
  // visible from both sides.
  const auto count = [&runs](const Args&) { return Json(++runs); };
  dispatcher.add_sync("plugin:window|set_title", count);
  dispatcher.add_sync("plugin:window|show", count);
  dispatcher.add_sync("send_custom_notification", count);

  EXPECT_EQ(failure(R"({"cmd": "plugin:window|set_title"})"), "Command plugin:window|set_title not allowed by ACL");
  // Another window, or a page that is not ours, is refused built-in and own commands alike,
  // known or not (a foreign page learns nothing about which commands exist).
  for (const Caller& stranger : {Caller{"main", false}, Caller{"other", true}}) {
    EXPECT_EQ(failure(R"({"cmd": "plugin:window|show"})", stranger), "Command plugin:window|show not allowed by ACL");
    EXPECT_EQ(failure(R"({"cmd": "send_custom_notification"})", stranger),
              "Command send_custom_notification not allowed by ACL");
    EXPECT_EQ(failure(R"({"cmd": "no_such_command"})", stranger), "Command no_such_command not allowed by ACL");
  }
  EXPECT_EQ(runs, 0);

  // The answers 1 and 2 confirm that these handlers do run for the main page, so the zero above
  // came from the refusals.
  EXPECT_EQ(call(R"({"cmd": "plugin:window|show"})"), Json(1));
  EXPECT_EQ(call(R"({"cmd": "send_custom_notification"})"), Json(2));
}

// A thrown exception becomes a rejection and does not leave dispatch. The text of a CommandError
// or standard exception is passed on unchanged, without the command's name; args.fail adds the
// command and key itself. A thrown value that is no exception has no text, so a general one is
// used.
TEST_F(DispatcherTest, ThrowingHandlersRejectWithTheirText) {
  dispatcher.add_sync("bad_args", [](const Args&) -> Json { throw CommandError("bad arguments"); });
  dispatcher.add_sync("quoting", [](const Args& args) -> Json {
    args.fail("label", "is \"" + args.required<std::string>("label") + "\"");
  });
  dispatcher.add_sync("broken", [](const Args&) -> Json { throw std::runtime_error("disk full"); });
  dispatcher.add_sync("weird", [](const Args&) -> Json { throw 42; });
  EXPECT_EQ(failure(R"({"cmd": "bad_args"})"), "bad arguments");
  EXPECT_EQ(failure(R"({"cmd": "broken"})"), "disk full");
  EXPECT_EQ(failure(R"({"cmd": "weird"})"), "Command weird failed");
  // The expected string needs its length of 42 because it contains a NUL; built from the literal
  // alone it would end after the x.
  EXPECT_EQ(failure(R"({"cmd": "quoting", "args": {"label": "x\u0000y"}})"),
            std::string("Command quoting: argument `label` is \"x\0y\"", 42))
      << "a NUL byte the page sent does not cut the text";
}

TEST_F(DispatcherTest, ArgumentErrorsNameCommandAndKey) {
  dispatcher.add_sync("greet", [](const Args& args) {
    const auto name = args.required<std::string>("name");
    // The requested type sets the range: 255 fits, while 256 and -1 are integers out of range and
    // 1.5 is no integer at all. A null optional argument counts as absent and gives 1, whereas a
    // null required one is reported as missing.
    const auto times = args.optional<std::uint8_t>("times").value_or(1);
    return Json(name + ":" + std::to_string(times));
  });
  const struct {
    const char* args;
    const char* expected;
  } cases[] = {
      {R"({})", "Command greet: argument `name` is missing"},
      {R"({"name": null})", "Command greet: argument `name` is missing"},
      {R"({"name": 3})", "Command greet: argument `name` must be a string"},
      {R"({"name": "a", "times": "2"})", "Command greet: argument `times` must be an integer"},
      {R"({"name": "a", "times": 1.5})", "Command greet: argument `times` must be an integer"},
      {R"({"name": "a", "times": 256})", "Command greet: argument `times` is out of range"},
      {R"({"name": "a", "times": -1})", "Command greet: argument `times` is out of range"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure(std::string(R"({"cmd": "greet", "args": )") + c.args + "}"), c.expected) << c.args;
  }
  EXPECT_EQ(call(R"({"cmd": "greet", "args": {"name": "a", "times": null}})"), Json("a:1"));
  EXPECT_EQ(call(R"({"cmd": "greet", "args": {"name": "a", "times": 255}})"), Json("a:255"));
}

// The first settlement wins: a later resolve or a later exception changes nothing. A handler that
// returns without answering lets its reply be destroyed, and that rejects with the dropped text,
// so the page is not left waiting.
TEST_F(DispatcherTest, EveryCallSettlesExactlyOnce) {
  dispatcher.add("twice", [](Invocation& call) {
    call.reply.resolve("first");
    call.reply.resolve("second");
  });
  dispatcher.add("answer_then_throw", [](Invocation& call) {
    call.reply.resolve("answered");
    throw std::runtime_error("late failure");
  });
  dispatcher.add("silent", [](Invocation&) {});
  EXPECT_EQ(call(R"({"cmd": "twice"})"), Json("first"));
  EXPECT_EQ(call(R"({"cmd": "answer_then_throw"})"), Json("answered"));
  EXPECT_EQ(failure(R"({"cmd": "silent"})"), Reply::kDropped);
}

TEST_F(DispatcherTest, AsyncHandlersAnswerLater) {
  std::vector<Reply> pending;
  // The reply is moved out of the invocation; left there, it would go away with the call and
  // reject as dropped.
  dispatcher.add("later", [&pending](Invocation& call) { pending.push_back(std::move(call.reply)); });
  ReplyProbe probe;
  dispatcher.dispatch(R"({"cmd": "later"})", {"main", true}, probe.reply());
  EXPECT_TRUE(probe.results.empty());
  ASSERT_EQ(pending.size(), 1u);
  pending.front().resolve(Json{{"done", true}});
  // Destroying a reply that has already been settled must not add a second result.
  pending.clear();
  ASSERT_EQ(probe.results.size(), 1u);
  EXPECT_EQ(probe.results.front(), (Json{{"done", true}}));
}

// A row named show is registered as plugin:window|show, and the bare row name stays unknown. The
// handler reads the window label from its caller, so a single function can serve several rows and
// windows.
TEST_F(DispatcherTest, AServiceTableRegistersEachRowUnderItsPrefixAndHandlersSeeTheCaller) {
  const auto who = [](const Args& args) {
    return Json{{"cmd", args.command()}, {"window", args.caller().window_label}};
  };
  dispatcher.add_service("window", {{"is_visible", who}, {"show", who}});
  EXPECT_TRUE(dispatcher.has("plugin:window|is_visible"));
  EXPECT_FALSE(dispatcher.has("is_visible"));
  EXPECT_EQ(call(R"({"cmd": "plugin:window|show"})"), (Json{{"cmd", "plugin:window|show"}, {"window", "main"}}));
  // The table's commands pass the permission set like any built-in command.
  EXPECT_EQ(failure(R"({"cmd": "plugin:window|show"})", {"other", true}),
            "Command plugin:window|show not allowed by ACL");
}

TEST_F(DispatcherTest, ARegisteredNameCannotBeTakenTwice) {
  dispatcher.add_sync("once", [](const Args&) { return Json(); });
  EXPECT_TRUE(dispatcher.has("once"));
  EXPECT_THROW(dispatcher.add_sync("once", [](const Args&) { return Json(); }), std::invalid_argument);
  dispatcher.add_service("store", {{"get", [](const Args&) { return Json(); }}});
  // The first row is new and the second is taken, so a single clash anywhere in the table makes
  // the call throw.
  EXPECT_THROW(dispatcher.add_service("store", {{"keys", [](const Args&) { return Json(); }},
                                                {"get", [](const Args&) { return Json(); }}}),
               std::invalid_argument);
}

}  // namespace
}  // namespace stillwander
