// The XDG autostart backend on the real file system, and its entry as GLib's launcher (the one
// GNOME's session starts autostart entries with) reads and starts it.

#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "../unit/store_test_support.hpp"
#include "core/autostart/desktop_entry.hpp"
#include "platform/linux/app/running_executable.hpp"
#include "platform/linux/autostart/xdg_autostart_entries.hpp"
#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {
namespace {

namespace fs = std::filesystem;
using testing::file_text;
using testing::ScratchFolder;
using testing::write_text;

// Waits for a file that another process writes, for at most ten seconds.
std::optional<std::string> wait_for_file(const fs::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(path) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return file_text(path);
}

class XdgAutostartTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  fs::path folder = scratch / "config/autostart";  // not there yet
  XdgAutostartEntries entries{folder};
  fs::path file = folder / "Stillwander.desktop";
  LaunchEntry entry = login_launch_entry("/opt/Stillwander/stillwander");
};

TEST_F(XdgAutostartTest, EnableWritesTheEntryAndDisableRemovesIt) {
  EXPECT_EQ(entries.read("Stillwander"), LoginEntryState{.registered = false});

  ASSERT_TRUE(entries.write(entry));
  EXPECT_EQ(file_text(file), desktop_entry_text(entry));
  EXPECT_EQ(entries.read("Stillwander"), (LoginEntryState{.registered = true, .approved = true}));
  EXPECT_EQ(testing::folder_entries(folder), std::vector<std::string>{"Stillwander.desktop"});

  ASSERT_TRUE(entries.remove("Stillwander"));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(entries.read("Stillwander"), LoginEntryState{.registered = false});

  const auto again = entries.remove("Stillwander");
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), "could not remove " + file.string() + ": No such file or directory");
}

TEST_F(XdgAutostartTest, EnableReplacesAnEntryTheUserSwitchedOffAndClearsAnInterruptedSave) {
  fs::create_directories(folder);
  write_text(file, "[Desktop Entry]\nExec=/old/place/stillwander\nX-GNOME-Autostart-enabled=false\n");
  write_text(folder / "Stillwander.desktop.a1B2c3.tmp", "[Desktop");
  ASSERT_EQ(entries.read("Stillwander"), (LoginEntryState{.registered = true, .approved = false}));

  ASSERT_TRUE(entries.write(entry));
  EXPECT_EQ(file_text(file), desktop_entry_text(entry));
  EXPECT_EQ(entries.read("Stillwander"), (LoginEntryState{.registered = true, .approved = true}));
  EXPECT_EQ(testing::folder_entries(folder), std::vector<std::string>{"Stillwander.desktop"});
}

TEST_F(XdgAutostartTest, OnlyARegularFileIsRead) {
  fs::create_directories(file);
  const auto folder_in_place = entries.read("Stillwander");
  ASSERT_FALSE(folder_in_place);
  EXPECT_EQ(folder_in_place.error(), "could not read " + file.string() + ": Is a directory");

  // A pipe nobody writes to would block the event loop for good if it were waited on.
  fs::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_EQ(entries.read("Stillwander"), LoginEntryState{.registered = false});
}

TEST_F(XdgAutostartTest, GLibsLauncherStartsTheEntryWithThePathAndArgumentsWeGaveIt) {
  // A path with a space, a quote and a dollar sign, as a home folder may hold. (Not a "%": GLib's
  // launcher looks for the program before it turns "%%" back into "%", so it refuses such an
  // entry however it is written; the next test reads one the way the launchers do.)
  const fs::path bin = scratch / "Ann Lee's $HOME";
  fs::create_directories(bin);
  const fs::path program = bin / "stillwander";
  const fs::path record = scratch / "launched";
  write_text(program, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" >'" + record.string() + ".tmp' && mv '" +
                          record.string() + ".tmp' '" + record.string() + "'\n");
  fs::permissions(program, fs::perms::owner_all);

  ASSERT_TRUE(entries.write(login_launch_entry(program)));
  const GObjectRef<GDesktopAppInfo> app =
      GObjectRef<GDesktopAppInfo>::adopt(g_desktop_app_info_new_from_filename(file.c_str()));
  ASSERT_TRUE(app) << "GLib refused the entry:\n" << file_text(file).value_or("");
  EXPECT_STREQ(g_app_info_get_name(G_APP_INFO(app.get())), "Stillwander");

  GErrorPtr error;
  ASSERT_TRUE(g_app_info_launch(G_APP_INFO(app.get()), nullptr, nullptr, out_ptr(error)))
      << (error ? error->message : "");
  EXPECT_EQ(wait_for_file(record), program.string() + "\n--flag1\n--flag2\n");
}

// The two layers of the Exec value undone by GLib's own parsers, as launchers undo them: the
// key file's string escapes, then the quoting (GLib's shell rules inside double quotes are the
// Exec rules), then "%%" back to "%" as field-code expansion does.
TEST_F(XdgAutostartTest, TheExecValueReadsBackAsThePathAndTheArguments) {
  for (const std::string executable : {"/opt/Stillwander/stillwander", "/home/Ann Lee/50% off/stillwander",
                                       "/home/ann/100%/stillwander", R"(/tmp/a"b$c`d\e 'f'/stillwander)",
                                       "/tmp/tab\there;(x)|y&z<>~*?#/stillwander", "/tmp/line\nbreak/stillwander"}) {
    ASSERT_TRUE(entries.write(login_launch_entry(executable)));
    GUniquePtr<GKeyFile, g_key_file_free> key_file(g_key_file_new());
    GErrorPtr error;
    ASSERT_TRUE(g_key_file_load_from_file(key_file.get(), file.c_str(), G_KEY_FILE_NONE, out_ptr(error)))
        << executable << ": " << error->message;
    const GCharPtr exec(g_key_file_get_string(key_file.get(), "Desktop Entry", "Exec", out_ptr(error)));
    ASSERT_TRUE(exec) << executable << ": " << error->message;

    std::string expanded;  // "%%" -> "%"; our value holds no other field code
    for (const char* c = exec.get(); *c; ++c) {
      if (*c == '%') {
        ASSERT_EQ(*++c, '%') << exec.get();
      }
      expanded += *c;
    }
    int argc = 0;
    GUniquePtr<gchar*, g_strfreev> argv;
    ASSERT_TRUE(g_shell_parse_argv(expanded.c_str(), &argc, out_ptr(argv), out_ptr(error)))
        << expanded << ": " << error->message;
    EXPECT_EQ(std::vector<std::string>(argv.get(), argv.get() + argc),
              (std::vector<std::string>{executable, "--flag1", "--flag2"}));
  }
}

TEST(RunningExecutableTest, IsTheKernelsPathOfTheProgramOrSaysWhyNot) {
  const auto path = running_executable();
  ASSERT_TRUE(path) << path.error();
  EXPECT_TRUE(path->is_absolute());
  EXPECT_EQ(path->filename(), "stillwander_glib_tests");

  const auto missing = running_executable("/proc/self/no-such-link");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "could not determine the executable's path: No such file or directory");
}

}  // namespace
}  // namespace stillwander::platform
