#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/history/save_dialog.hpp"
#include "platform/linux/glib/glib_ptr.hpp"
#include "platform/linux/window/window_registry.hpp"

namespace stillwander::platform {

// GTK's native file chooser in its save mode: the desktop's own dialog, through the file chooser
// portal where one runs (a sandbox, a desktop that asks for it), else GTK's dialog. Modal and
// transient for the calling window.
class FileChooserSaveDialog final : public SaveDialog {
 public:
  // `windows` must outlive the dialogs.
  explicit FileChooserSaveDialog(const WindowRegistry& windows) : windows_(windows) {}
  FileChooserSaveDialog(const FileChooserSaveDialog&) = delete;
  FileChooserSaveDialog& operator=(const FileChooserSaveDialog&) = delete;
  // Closes the dialogs still open; their answers are never given.
  ~FileChooserSaveDialog() override;

  void ask(const std::string& window_label, const std::string& suggested_name,
           std::function<void(SaveChoice)> answer) override;

 private:
  struct Shown {
    FileChooserSaveDialog* owner;
    GObjectRef<GtkFileChooserNative> dialog;
    std::function<void(SaveChoice)> answer;
    SignalConnection response;
  };
  static void on_response(GtkNativeDialog* dialog, gint response, gpointer shown) noexcept;
  void answered(Shown& shown, gint response);

  const WindowRegistry& windows_;
  std::vector<std::unique_ptr<Shown>> shown_;
};

}  // namespace stillwander::platform
