/*
 * Tests the text form of a sign-in entry in both directions. Writing is strict: the whole file and
 * the quoting of its Exec value are compared character by character. Reading is lenient, since
 * users edit such files by hand, and it yields two independent flags, registered and approved. The
 * reading cases start from a written entry or from a minimal group and add the lines under test.
 */
#include "core/autostart/desktop_entry.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/autostart/exec_value.hpp"

namespace stillwander {
namespace {

// The comparison covers key order and the final line break as well, so any change to the written
// file shows up here.
TEST(DesktopEntryTest, TheEntryIsAWholeSwitchedOnApplicationEntry) {
  EXPECT_EQ(desktop_entry_text(login_launch_entry("/opt/Stillwander/stillwander")),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Stillwander\n"
            "Comment=Break Timer App for Productivity, Health & Focus\n"
            "Exec=/opt/Stillwander/stillwander --flag1 --flag2\n"
            "Icon=com.stillwander.app\n"
            "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n");
}

// Escaping happens in two layers: quoting for the Exec rules first, then the string escapes of the
// file format over the result. A backslash in the path therefore becomes two and then four, while
// a quote becomes a backslash and a quote, then two backslashes and a quote. A tab or line break
// is turned into its two-character escape by the second layer, so it carries a single backslash.
TEST(DesktopEntryTest, TheExecValueQuotesAndEscapesWhatTheExecRulesReserve) {
  struct Case {
    const char* executable;
    const char* value;  // as it stands in the file after "Exec="
  };
  const std::vector<Case> cases{
      {"/opt/Stillwander/stillwander", "/opt/Stillwander/stillwander --flag1 --flag2"},
      {"/home/Ann Lee/bin/stillwander", R"("/home/Ann Lee/bin/stillwander" --flag1 --flag2)"},
      // A "%" alone needs no quotes, only doubling, so no launcher reads a field code.
      {"/home/ann/100%/stillwander", "/home/ann/100%%/stillwander --flag1 --flag2"},
      {"/home/Ann Lee/50% off/stillwander", R"("/home/Ann Lee/50%% off/stillwander" --flag1 --flag2)"},
      {"/home/ann/it's/stillwander", R"("/home/ann/it's/stillwander" --flag1 --flag2)"},
      // ", $, ` and \ get a backslash inside the quotes; the string escapes then double every
      // backslash of the result.
      {R"(/tmp/a"b$c`d\e)", R"("/tmp/a\\"b\\$c\\`d\\\\e" --flag1 --flag2)"},
      {"/tmp/tab\there", R"("/tmp/tab\there" --flag1 --flag2)"},
      {"/tmp/line\nbreak", R"("/tmp/line\nbreak" --flag1 --flag2)"},
  };
  // The path is added to the message because the failing row could not be told from the loop
  // otherwise.
  for (const Case& c : cases) EXPECT_EQ(exec_value(login_launch_entry(c.executable)), c.value) << c.executable;
}

// An Exec key in the [Desktop Entry] group makes an entry registered. Approved starts as true and
// is lost through Hidden=true or a false X-GNOME-Autostart-enabled, which is why even empty text
// reads as approved but not registered. When a key is repeated, the last value counts.
TEST(DesktopEntryTest, AnEntryIsReadLenientlyAsTheUserMayHaveEditedIt) {
  struct Case {
    const char* what;
    std::string text;
    LoginEntryState state;
  };
  // The written text already says X-GNOME-Autostart-enabled=true, so the row that appends
  // Hidden=true shows that Hidden wins over it.
  const std::string written = desktop_entry_text(login_launch_entry("/opt/Stillwander/stillwander"));
  // It ends in a line break and names no other group, so lines appended by the rows belong to
  // [Desktop Entry].
  const std::string group = "[Desktop Entry]\nExec=stillwander\n";
  const std::vector<Case> cases{
      {"as written", written, {.registered = true, .approved = true}},
      {"empty", "", {.registered = false, .approved = true}},
      {"Hidden=true", written + "Hidden=true\n", {.registered = true, .approved = false}},
      {"switched off", group + "X-GNOME-Autostart-enabled=false\n", {.registered = true, .approved = false}},
      {"switched off as 0", group + "X-GNOME-Autostart-enabled=0\n", {.registered = true, .approved = false}},
      {"switched off, then on again",
       group + "X-GNOME-Autostart-enabled=false\nX-GNOME-Autostart-enabled=true\n",
       {.registered = true, .approved = true}},
      {"Hidden=false", group + "Hidden=false\n", {.registered = true, .approved = true}},
      {"an unreadable boolean counts as unset", group + "Hidden=yes\n", {.registered = true, .approved = true}},
      {"no Exec", "[Desktop Entry]\nType=Application\nName=Stillwander\n", {.registered = false, .approved = true}},
      {"Exec commented out", "[Desktop Entry]\n#Exec=stillwander\n", {.registered = false, .approved = true}},
      {"CRLF, comments, blank lines and spaces around =",
       "\xEF\xBB\xBF# made by hand\r\n\r\n[Desktop Entry]\r\n  # off for now\r\nExec = stillwander --flag1\r\n"
       "X-GNOME-Autostart-enabled = false \r\n",
       {.registered = true, .approved = false}},
      {"localized keys",
       group + "Hidden[de]=true\nX-GNOME-Autostart-enabled[fr]=false\n",
       {.registered = true, .approved = true}},
      {"keys of other groups and before any group",
       "Hidden=true\nExec=x\n[Desktop Action Pause]\nExec=stillwander --pause\nHidden=true\n",
       {.registered = false, .approved = true}},
      {"the group after another one",
       "[Desktop Action Pause]\nHidden=true\n[Desktop Entry]\nExec=stillwander\n",
       {.registered = true, .approved = true}},
      {"lines that are no key", group + "garbage\nHidden\n=true\n", {.registered = true, .approved = true}},
      {"no line end at the end",
       "[Desktop Entry]\nExec=stillwander\nHidden=true",
       {.registered = true, .approved = false}},
  };
  for (const Case& c : cases) EXPECT_EQ(read_desktop_entry(c.text), c.state) << c.what;
}

}  // namespace
}  // namespace stillwander
