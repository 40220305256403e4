// The window and app commands over a recorded window shell: the page's names, shapes and texts,
// whatever platform answers them.
#include "core/window/window_commands.hpp"

#include <gtest/gtest.h>

#include <map>

#include "core/app/app_commands.hpp"
#include "test_support.hpp"

namespace stillwander {
namespace {

// Answers queries with fixed values and notes each action as a word in `done`, so a test can tell
// which method a command reached.
class RecordingWindow final : public ShellWindow {
 public:
  // Just two flags are set, so a query that asks for the wrong flag can show up as a wrong answer.
  bool flag(WindowFlag flag) const override { return flag == WindowFlag::visible || flag == WindowFlag::closable; }
  std::string title() const override { return "Stillwander"; }
  // Inner and outer values differ on purpose in height and y (1200 and 1260, 60 and 0): a command
  // that mixed them up would fail.
  PixelSize inner_size() const override { return {1600, 1200}; }
  PixelSize outer_size() const override { return {1600, 1260}; }
  PixelPosition inner_position() const override { return {20, 60}; }
  PixelPosition outer_position() const override { return {20, 0}; }
  double scale_factor() const override { return 2; }
  Theme theme() const override { return Theme::dark; }
  void show() override { done.push_back("show"); }
  void hide() override { done.push_back("hide"); }
  void focus() override { done.push_back("focus"); }
  void unminimize() override { done.push_back("unminimize"); }
  void request_attention(std::optional<Attention> kind) override {
    // An empty kind is tested first, because dereferencing it would be undefined; it stands for
    // ending the request.
    done.push_back(!kind ? "attention ends" : *kind == Attention::critical ? "critical" : "informational");
  }
  void destroy() override { done.push_back("destroy"); }

  std::vector<std::string> done;
};

class RecordingShell final : public WindowShell {
 public:
  // Null for an unknown label is what leads to the "names no open window" refusal. The lookup
  // needs a `std::string`, as this map's default comparison takes no `string_view`.
  ShellWindow* find(std::string_view label) const override {
    const auto it = windows.find(std::string(label));
    return it == windows.end() ? nullptr : it->second;
  }
  // Fixed, not read from `windows`: a window added to the map doesn't appear here.
  std::vector<std::string> labels() const override { return {"main"}; }
  std::string engine_version() const override { return "2.50.6"; }
  void set_app_theme(ShellWindow* caller, std::optional<Theme> theme) override { themes.emplace_back(caller, theme); }

  // Not owned: the pointers must stay valid for as long as commands can look them up.
  std::map<std::string, ShellWindow*> windows;
  std::vector<std::pair<ShellWindow*, std::optional<Theme>>> themes;
};

class WindowCommandsTest : public ::testing::Test {
 protected:
  // The body runs once all members exist, so the shell and the window can be handed out by
  // address. Both command sets share one dispatcher.
  WindowCommandsTest() {
    shell.windows["main"] = &main_window;
    register_window_commands(dispatcher, shell);
    register_app_commands(dispatcher, context, shell);
  }

  // Members are initialized in the order of declaration, so the permissions must stay above the
  // dispatcher and the context that are built from them.
  PermissionSet permissions = PermissionSet::compiled_in();
  Dispatcher dispatcher{permissions};
  CompiledContext context{.permissions = permissions, .assets = AssetCatalog({}), .package = {.version = "1.2.3"}};
  RecordingWindow main_window;
  RecordingShell shell;
  testing::CommandCaller commands{dispatcher};
};

TEST_F(WindowCommandsTest, QueriesAnswerInThePagesShapes) {
  const std::vector<std::pair<std::string, Json>> cases = {
      {"is_visible", true},
      {"is_closable", true},
      {"is_minimized", false},
      {"is_always_on_top", false},
      {"title", "Stillwander"},
      {"inner_size", {{"width", 1600}, {"height", 1200}}},
      {"outer_size", {{"width", 1600}, {"height", 1260}}},
      {"inner_position", {{"x", 20}, {"y", 60}}},
      {"outer_position", {{"x", 20}, {"y", 0}}},
      {"scale_factor", 2.0},
      {"theme", "dark"},
  };
  for (const auto& [command, answer] : cases)
    EXPECT_EQ(commands.value_of("plugin:window|" + command, {{"label", "main"}}), answer) << command;
  // Needs no label, as it asks the shell and not one window.
  EXPECT_EQ(commands.value_of("plugin:window|get_all_windows", Json::object()), Json::array({"main"}));
}

TEST_F(WindowCommandsTest, ActionsReachTheNamedWindowAndAnswerNull) {
  // `cmd` is the test's own entry and names the command; the rest are its arguments. The expected
  // words all differ, so an action that recorded nothing would be caught by the word left from the
  // case before.
  const std::vector<std::pair<Json, std::string>> cases = {
      {{{"cmd", "show"}}, "show"},
      {{{"cmd", "hide"}}, "hide"},
      {{{"cmd", "set_focus"}}, "focus"},
      {{{"cmd", "unminimize"}}, "unminimize"},
      {{{"cmd", "request_user_attention"}, {"value", "critical"}}, "critical"},
      {{{"cmd", "request_user_attention"}, {"value", "informational"}}, "informational"},
      {{{"cmd", "request_user_attention"}, {"value", nullptr}}, "attention ends"},
      {{{"cmd", "destroy"}}, "destroy"},
  };
  for (const auto& [call, done] : cases) {
    // Works on a copy, since `cmd` must not be sent and is still read below. `{"cmd": "show"}`
    // thus goes out as `{"label": "main"}`.
    Json args = call;
    args.erase("cmd");
    args["label"] = "main";
    EXPECT_EQ(commands.value_of("plugin:window|" + call["cmd"].get<std::string>(), args), Json());
    // Stops the test before `back()`, which is undefined on an empty vector.
    ASSERT_FALSE(main_window.done.empty()) << call;
    EXPECT_EQ(main_window.done.back(), done) << call;
  }
}

TEST_F(WindowCommandsTest, ArgumentsTheyCannotUseAreRefusedNamingThem) {
  // The first two fail on the window's label, missing or unknown; the last two on a value outside
  // the allowed words. Each text names the command and the argument.
  const std::vector<std::tuple<std::string, Json, std::string>> cases = {
      {"plugin:window|show", Json::object(), "Command plugin:window|show: argument `label` is missing"},
      {"plugin:window|title",
       {{"label", "helper"}},
       "Command plugin:window|title: argument `label` names no open window (\"helper\")"},
      {"plugin:window|request_user_attention",
       {{"label", "main"}, {"value", "urgent"}},
       "Command plugin:window|request_user_attention: argument `value` must be \"critical\", \"informational\" or "
       "null"},
      {"plugin:app|set_app_theme",
       {{"theme", "blue"}},
       "Command plugin:app|set_app_theme: argument `theme` must be \"dark\", \"light\" or null"},
  };
  for (const auto& [command, args, text] : cases) EXPECT_EQ(commands.error_of(command, args), text);
  // A refusal must come before any effect: the window and the shell have recorded nothing after
  // all four calls.
  EXPECT_TRUE(main_window.done.empty());
  EXPECT_TRUE(shell.themes.empty());
}

TEST_F(WindowCommandsTest, AppCommandsAnswerFromTheBuildAndTheShell) {
  EXPECT_EQ(commands.value_of("plugin:app|version", Json::object()), "1.2.3");
  // The fixture sets only the package version, so this identifier doesn't come from the test's own
  // setup.
  EXPECT_EQ(commands.value_of("plugin:app|identifier", Json::object()), "com.stillwander.app");
  EXPECT_EQ(commands.value_of("plugin:app|shell_version", Json::object()), "2.50.6");

  // The theme goes to the calling window's screen; null follows the system again.
  EXPECT_EQ(commands.value_of("plugin:app|set_app_theme", {{"theme", "light"}}), Json());
  // No label is passed in either theme call; the window recorded below is the one the call is made
  // from.
  EXPECT_EQ(commands.value_of("plugin:app|set_app_theme", {{"theme", nullptr}}), Json());
  ASSERT_EQ(shell.themes.size(), 2u);
  // The cast gives the pair the same pointer type as the recorded one.
  EXPECT_EQ(shell.themes[0], std::make_pair(static_cast<ShellWindow*>(&main_window), std::optional(Theme::light)));
  // Json null has to arrive as an empty optional, not as a third theme.
  EXPECT_EQ(shell.themes[1].second, std::nullopt);
}

}  // namespace
}  // namespace stillwander
