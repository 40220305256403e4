#include "platform/linux/window/file_chooser_save_dialog.hpp"

#include <algorithm>
#include <utility>

#include "platform/linux/glib/callback_guard.hpp"

namespace stillwander::platform {

namespace {

// Where the chosen file is on this computer's file system. A portal hands out a path of its
// document store for a place the program could not reach otherwise; a place that has no path
// at all (a remote location) cannot take a file written by path.
SaveChoice chosen_path(GtkFileChooser* chooser) {
  const auto file = GObjectRef<GFile>::adopt(gtk_file_chooser_get_file(chooser));
  const GCharPtr path(file ? g_file_get_path(file.get()) : nullptr);
  if (!path) return std::unexpected(std::string("the chosen place is not a file on this computer"));
  return std::filesystem::path(path.get());
}

}  // namespace

FileChooserSaveDialog::~FileChooserSaveDialog() {
  for (const auto& shown : shown_) {
    shown->response.disconnect();
    gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(shown->dialog.get()));
  }
}

void FileChooserSaveDialog::ask(const std::string& window_label, const std::string& suggested_name,
                                std::function<void(SaveChoice)> answer) {
  const WebWindow* caller = windows_.find(window_label);
  auto dialog = GObjectRef<GtkFileChooserNative>::adopt(gtk_file_chooser_native_new(
      "Export history", caller ? caller->gtk_window() : nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel"));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_current_name(chooser, suggested_name.c_str());
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog.get()), TRUE);

  auto& shown = *shown_.emplace_back(std::make_unique<Shown>(Shown{this, std::move(dialog), std::move(answer), {}}));
  shown.response = SignalConnection(shown.dialog.get(), "response", G_CALLBACK(on_response), &shown);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(shown.dialog.get()));
}

void FileChooserSaveDialog::on_response(GtkNativeDialog*, gint response, gpointer shown) noexcept {
  guarded("save dialog response", [&] {
    auto& which = *static_cast<Shown*>(shown);
    which.owner->answered(which, response);
  });
}

void FileChooserSaveDialog::answered(Shown& shown, gint response) {
  const auto found = std::ranges::find_if(shown_, [&shown](const auto& entry) { return entry.get() == &shown; });
  if (found == shown_.end()) return;
  // Taken out first: the answer may ask for another dialog. The signal's emission holds its own
  // reference to the dialog, so letting go of ours here is safe.
  std::unique_ptr<Shown> done = std::move(*found);
  shown_.erase(found);
  SaveChoice choice = std::nullopt;
  if (response == GTK_RESPONSE_ACCEPT) choice = chosen_path(GTK_FILE_CHOOSER(done->dialog.get()));
  done->answer(std::move(choice));
}

}  // namespace stillwander::platform
