/*
 * Drives the tray, menu and resource commands through a dispatcher, as a page would, and checks
 * what reaches a recording desktop on one side and the page's sink on the other. Creating a tray
 * or a menu answers a `rid`, which later commands use to name it. Clicks and menu choices are
 * played by calling the callbacks the recording host kept, and come out as channel messages. Time
 * moves only when a test advances the manual scheduler, which is also the clock given to the
 * service.
 */
#include "core/tray/tray_commands.hpp"

#include <gtest/gtest.h>

#include <utility>

#include "store_test_support.hpp"
#include "test_support.hpp"

namespace stillwander {
namespace {

using testing::RecordingSink;

// What the desktop would show: one record per icon, kept after the icon is gone.
struct ShownIcon {
  TrayOptions options;
  std::vector<MenuEntry> menu;
  // The callback that came with the latest menu. Calling it with an entry's id plays the user
  // choosing that entry; it is empty until a menu is set.
  std::function<void(const std::string&)> choose;
  std::string tooltip;
  std::string title;
  bool removed = false;
};

// Each icon made adds one record to `shown` and one callback to `activate` at the same index, so
// activate[0] clicks the icon recorded in shown[0].
class RecordingTrayHost : public TrayHost {
 public:
  std::expected<std::unique_ptr<TrayIcon>, std::string> create(const TrayOptions& options,
                                                               std::function<void()> on_activate) override {
    // Answered before anything is recorded, so a failed creation leaves both lists as they were.
    if (!failure.empty()) return std::unexpected(failure);
    shown.push_back(std::make_shared<ShownIcon>(ShownIcon{options, {}, {}, {}, {}, false}));
    activate.push_back(std::move(on_activate));
    return std::make_unique<Icon>(shown.back());
  }

  std::string failure;
  std::vector<std::shared_ptr<ShownIcon>> shown;
  std::vector<std::function<void()>> activate;

 private:
  // Shares its record with the host's list. The record therefore outlives the icon, and a test can
  // still read the last tooltip after the tray is closed.
  class Icon : public TrayIcon {
   public:
    explicit Icon(std::shared_ptr<ShownIcon> shown) : shown_(std::move(shown)) {}
    ~Icon() override { shown_->removed = true; }
    void set_menu(const std::vector<MenuEntry>& entries, std::function<void(const std::string&)> on_choice) override {
      shown_->menu = entries;
      shown_->choose = std::move(on_choice);
    }
    void set_tooltip(const std::string& text) override { shown_->tooltip = text; }
    void set_title(const std::string& title) override { shown_->title = title; }

   private:
    std::shared_ptr<ShownIcon> shown_;
  };
};

class TrayCommandsTest : public ::testing::Test {
 protected:
  // The resource commands are needed as well: trays and menus are closed through
  // plugin:resources|close, on the same Resources the service is given.
  TrayCommandsTest() {
    register_tray_commands(dispatcher, service);
    register_resource_commands(dispatcher, resources);
  }

  // Answers the new tray's `rid`. Clicks on the icon go to channel 7, which keeps them apart from
  // the menus' channels 1 and 2.
  Json new_tray() {
    return commands.value_of("plugin:tray|new", {{"title", "Stillwander"}, {"handler", "__CHANNEL__:7"}});
  }
  // Answers the new menu's `rid`. The channel travels as text: channel 2 is written
  // "__CHANNEL__:2".
  Json new_menu(const Json& items, int channel) {
    return commands.value_of("plugin:menu|new",
                             {{"items", items}, {"handler", "__CHANNEL__:" + std::to_string(channel)}});
  }

  // The order of these members matters. They are built from top to bottom and destroyed from
  // bottom to top, so what the service, the dispatcher and the caller are given exists before them
  // and outlives them.
  RecordingTrayHost host;
  Resources resources;
  testing::ManualScheduler scheduler;
  TrayService service{host, resources, scheduler, [this] { return scheduler.now(); }};
  std::shared_ptr<RecordingSink> page = std::make_shared<RecordingSink>();
  PermissionSet permissions = PermissionSet::compiled_in();
  Dispatcher dispatcher{permissions};
  testing::CommandCaller commands{dispatcher, page};
};

// A choice goes to the channel named when its menu was made, not to the tray's own channel.
TEST_F(TrayCommandsTest, AMenuSetOnATraySendsEachChoiceToItsOwnChannel) {
  const Json tray = new_tray();
  const Json first =
      new_menu(Json::array({{{"id", "start-pause"}, {"text", "Start"}}, {{"id", "quit"}, {"text", "Quit"}}}), 1);
  const Json second = new_menu(Json::array({{{"id", "open-window"}, {"text", "Open"}}}), 2);
  EXPECT_NE(first, second);
  EXPECT_EQ(host.shown.at(0)->options.title, "Stillwander");

  EXPECT_EQ(commands.value_of("plugin:tray|set_menu", {{"rid", tray}, {"menu", first}}), Json());
  EXPECT_EQ(host.shown[0]->menu, (std::vector<MenuEntry>{{"start-pause", "Start"}, {"quit", "Quit"}}));
  // Chosen while the first menu is set, so it must arrive on channel 1. The choice made after the
  // swap must arrive on channel 2.
  host.shown[0]->choose("quit");
  // The tray keeps its menu even after the page lets go of the menu's handle.
  EXPECT_EQ(commands.value_of("plugin:tray|set_menu", {{"rid", tray}, {"menu", second}}), Json());
  EXPECT_EQ(commands.value_of("plugin:resources|close", {{"rid", second}}), Json());
  host.shown[0]->choose("open-window");
  EXPECT_EQ(host.shown[0]->menu, (std::vector<MenuEntry>{{"open-window", "Open"}}));

  // Activating the icon is reported as a DoubleClick on the tray's channel. The comparison below
  // also fixes the order of the three messages: 1, 2, then 7.
  host.activate[0]();
  EXPECT_EQ(page->channel_messages,
            (std::vector<RecordingSink::ChannelMessage>{
                {1, {{"id", "quit"}}}, {2, {{"id", "open-window"}}}, {7, {{"type", "DoubleClick"}}}}));
}

TEST_F(TrayCommandsTest, TooltipAndTitleReachTheIconUntilItIsClosed) {
  const Json tray = new_tray();
  EXPECT_EQ(commands.value_of("plugin:tray|set_tooltip", {{"rid", tray}, {"tooltip", "Focus - 25:00 left"}}), Json());
  EXPECT_EQ(commands.value_of("plugin:tray|set_title", {{"rid", tray}, {"title", "Stillwander - Ready"}}), Json());
  EXPECT_EQ(host.shown[0]->tooltip, "Focus - 25:00 left");
  EXPECT_EQ(host.shown[0]->title, "Stillwander - Ready");

  EXPECT_EQ(commands.value_of("plugin:resources|close", {{"rid", tray}}), Json());
  // Closing the resource destroys the icon, whose destructor sets this mark.
  EXPECT_TRUE(host.shown[0]->removed);
  // Once closed, the `rid` names nothing, so a second close fails too. The two texts differ
  // because one command looks for a resource of whatever kind and the other for a tray.
  EXPECT_EQ(commands.error_of("plugin:resources|close", {{"rid", tray}}),
            "Command plugin:resources|close: argument `rid` names no open resource (" + tray.dump() + ")");
  EXPECT_EQ(commands.error_of("plugin:tray|set_title", {{"rid", tray}, {"title", "x"}}),
            "Command plugin:tray|set_title: argument `rid` names no open tray (" + tray.dump() + ")");
}

TEST_F(TrayCommandsTest, ACountdownTooltipCountsOnTheHostUntilAnotherTooltipOrTheEnd) {
  const Json tray = new_tray();
  const Json countdown = {{"rid", tray}, {"prefix", "Break - "}, {"seconds", 300}, {"suffix", " left"}};
  EXPECT_EQ(commands.value_of("plugin:tray|set_tooltip_countdown", countdown), Json());
  EXPECT_EQ(host.shown[0]->tooltip, "Break - 5:00 left");
  // 300 seconds show as 5:00 at once; two seconds on, 298 are left, which is 4:58.
  scheduler.advance(std::chrono::seconds(2));
  EXPECT_EQ(host.shown[0]->tooltip, "Break - 4:58 left");

  // A plain tooltip ends it.
  EXPECT_EQ(commands.value_of("plugin:tray|set_tooltip", {{"rid", tray}, {"tooltip", "Break - 4:58 left"}}), Json());
  // The text alone would not show that the countdown has ended, since it equals the one already
  // there. No waiting task means no later tick can overwrite it.
  EXPECT_EQ(scheduler.pending(), 0);

  // So does closing the tray, which takes the icon with it.
  EXPECT_EQ(commands.value_of("plugin:tray|set_tooltip_countdown", countdown), Json());
  EXPECT_EQ(commands.value_of("plugin:resources|close", {{"rid", tray}}), Json());
  EXPECT_EQ(scheduler.pending(), 0);
  // The second countdown had shown only its first text when the tray was closed. A tick that
  // outlived the close could have changed 5:00 to 4:58.
  scheduler.advance(std::chrono::seconds(2));
  EXPECT_EQ(host.shown[0]->tooltip, "Break - 5:00 left");
}

// The host's own text is passed on to the page behind the command's name, and no icon is recorded.
TEST_F(TrayCommandsTest, AnIconTheHostCannotMakeRejectsTheNewTrayWithTheHostsText) {
  host.failure = "the tray icon could not be written to /run/icons/stillwander-tray.png: No space left";
  EXPECT_EQ(commands.error_of("plugin:tray|new", {{"handler", "__CHANNEL__:1"}}),
            "Command plugin:tray|new: the tray icon could not be written to /run/icons/stillwander-tray.png: No "
            "space left");
  EXPECT_TRUE(host.shown.empty());
}

TEST_F(TrayCommandsTest, BadArgumentsAreRejectedNamingTheArgument) {
  const Json tray = new_tray();
  const Json menu = new_menu(Json::array(), 1);
  const Json no_such = 999;
  // Each case spoils one argument and keeps the others valid, so the error can only be about that
  // one. Entries are counted from 0: in the second array it is entry 1 that lacks its text. A
  // menu's `rid` is open but is still refused where a tray is wanted. The large number of seconds
  // is 2 to the power of 32, one more than an unsigned 32-bit integer can hold.
  const struct {
    const char* command;
    Json args;
    std::string error;
  } cases[] = {
      {"plugin:menu|new", {{"handler", "__CHANNEL__:1"}}, "argument `items` is missing"},
      {"plugin:menu|new",
       {{"items", {{"id", "a"}}}, {"handler", "__CHANNEL__:1"}},
       "argument `items` must be an array"},
      {"plugin:menu|new",
       {{"items", Json::array({{{"id", "a"}, {"text", "A"}}, {{"id", "b"}}})}, {"handler", "__CHANNEL__:1"}},
       "argument `items` entry 1 needs a string `text`"},
      {"plugin:menu|new",
       {{"items", Json::array({"a"})}, {"handler", "__CHANNEL__:1"}},
       "argument `items` entry 0 needs a string `id`"},
      {"plugin:menu|new", {{"items", Json::array()}}, "argument `handler` is missing"},
      {"plugin:tray|new", {{"title", 5}, {"handler", "__CHANNEL__:1"}}, "argument `title` must be a string"},
      {"plugin:tray|new",
       {{"menuOnLeftClick", "yes"}, {"handler", "__CHANNEL__:1"}},
       "argument `menuOnLeftClick` must be a boolean"},
      {"plugin:tray|new", {{"handler", 3}}, "argument `handler` must be a channel"},
      {"plugin:tray|new",
       {{"icon", "app.png"}, {"handler", "__CHANNEL__:1"}},
       "argument `icon` must be an image, an image id or null"},
      {"plugin:tray|set_menu", {{"rid", tray}}, "argument `menu` is missing"},
      {"plugin:tray|set_menu", {{"rid", tray}, {"menu", no_such}}, "argument `menu` names no open menu (999)"},
      {"plugin:tray|set_menu",
       {{"rid", menu}, {"menu", menu}},
       "argument `rid` names no open tray (" + menu.dump() + ")"},
      {"plugin:tray|set_tooltip", {{"rid", tray}}, "argument `tooltip` is missing"},
      {"plugin:tray|set_tooltip", {{"rid", -1}, {"tooltip", "x"}}, "argument `rid` is out of range"},
      {"plugin:tray|set_title", {{"rid", "1"}, {"title", "x"}}, "argument `rid` must be an integer"},
      {"plugin:tray|set_tooltip_countdown",
       {{"rid", tray}, {"prefix", "Focus - "}, {"seconds", -1}, {"suffix", " left"}},
       "argument `seconds` must be 0 or more"},
      {"plugin:tray|set_tooltip_countdown",
       {{"rid", tray}, {"prefix", "Focus - "}, {"seconds", 1.5}, {"suffix", " left"}},
       "argument `seconds` must be an integer"},
      {"plugin:tray|set_tooltip_countdown",
       {{"rid", tray}, {"prefix", "Focus - "}, {"seconds", 4'294'967'296}, {"suffix", " left"}},
       "argument `seconds` is out of range"},
      {"plugin:tray|set_tooltip_countdown",
       {{"rid", tray}, {"seconds", 60}, {"suffix", " left"}},
       "argument `prefix` is missing"},
      {"plugin:tray|set_tooltip_countdown",
       {{"rid", no_such}, {"prefix", "Focus - "}, {"seconds", 60}, {"suffix", " left"}},
       "argument `rid` names no open tray (999)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(commands.error_of(c.command, c.args), "Command " + std::string(c.command) + ": " + c.error) << c.args;
  }
  // The one icon is from the tray made at the top; none of the refused plugin:tray|new calls got
  // as far as asking the host for another.
  EXPECT_EQ(host.shown.size(), 1u);
}

}  // namespace
}  // namespace stillwander
