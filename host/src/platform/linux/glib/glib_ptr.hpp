#pragma once

#include <gio/gio.h>

#include <memory>
#include <utility>

namespace stillwander::platform {

// unique_ptr for any GLib-style resource whose release function is known at compile time,
// e.g. GUniquePtr<char, g_free> or GUniquePtr<WebKitUserScript, webkit_user_script_unref>.
template <auto Release>
struct CallRelease {
  template <typename T>
  void operator()(T* resource) const noexcept {
    Release(resource);
  }
};
template <typename T, auto Release>
using GUniquePtr = std::unique_ptr<T, CallRelease<Release>>;

using GCharPtr = GUniquePtr<char, g_free>;
using GErrorPtr = GUniquePtr<GError, g_error_free>;
using GBytesPtr = GUniquePtr<GBytes, g_bytes_unref>;
using GMainLoopPtr = GUniquePtr<GMainLoop, g_main_loop_unref>;

// Lends a C call the address of a raw pointer and hands what the call writes there to `owner`
// once the call's full expression is over:
//   GErrorPtr error;
//   if (!g_file_get_contents(path, &text, &size, out_ptr(error))) g_warning("%s", error->message);
template <typename Owner>
class OutPtr {
 public:
  using Pointer = typename Owner::pointer;
  explicit OutPtr(Owner& owner) noexcept : owner_(owner) {}
  OutPtr(const OutPtr&) = delete;
  OutPtr& operator=(const OutPtr&) = delete;
  ~OutPtr() { owner_.reset(raw_); }
  operator Pointer*() noexcept { return &raw_; }

 private:
  Owner& owner_;
  Pointer raw_ = nullptr;
};
template <typename Owner>
[[nodiscard]] OutPtr<Owner> out_ptr(Owner& owner) noexcept {
  return OutPtr<Owner>(owner);
}

// One GLib resource held by its id (0 is none), handed to `Release` when this goes away.
template <auto Release>
class GUniqueId {
 public:
  GUniqueId() = default;
  explicit GUniqueId(guint id) noexcept : id_(id) {}
  GUniqueId(GUniqueId&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  GUniqueId& operator=(GUniqueId&& other) noexcept {
    if (this != &other) {
      remove();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  GUniqueId(const GUniqueId&) = delete;
  GUniqueId& operator=(const GUniqueId&) = delete;
  ~GUniqueId() { remove(); }

  explicit operator bool() const noexcept { return id_ != 0; }
  void remove() noexcept {
    if (id_) Release(std::exchange(id_, 0));
  }

 protected:
  // The resource is gone already: there is nothing left to release.
  void forget() noexcept { id_ = 0; }

 private:
  guint id_ = 0;
};

// One GLib source on the default main context, by id: removed when this goes away, unless it
// ended first. A source ends itself by returning G_SOURCE_REMOVE; its callback then calls
// `ended()` so that its id, which GLib may hand out again, is never removed twice.
class SourceId : public GUniqueId<g_source_remove> {
 public:
  using GUniqueId::GUniqueId;
  void ended() noexcept { forget(); }
};

// A watch of which connection owns a name on the bus (g_bus_watch_name*), by id: ended when this
// goes away, and neither of its handlers runs after that.
using NameWatchId = GUniqueId<g_bus_unwatch_name>;

// One strong reference to a GObject. How the reference was obtained is always spelled out:
// `adopt` takes over a reference the caller already owns (a floating one is sunk first, so a
// freshly made widget is owned here, not by whichever container sees it next); `add_ref`
// takes a new reference on an object someone else owns.
template <typename T>
class GObjectRef {
 public:
  GObjectRef() = default;

  [[nodiscard]] static GObjectRef adopt(T* object) noexcept {
    if (object && g_object_is_floating(object)) g_object_ref_sink(object);
    return GObjectRef(object);
  }
  [[nodiscard]] static GObjectRef add_ref(T* object) noexcept {
    if (object) g_object_ref(object);
    return GObjectRef(object);
  }

  GObjectRef(const GObjectRef& other) noexcept : object_(other.object_) {
    if (object_) g_object_ref(object_);
  }
  GObjectRef(GObjectRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GObjectRef& operator=(GObjectRef other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~GObjectRef() {
    if (object_) g_object_unref(object_);
  }

  T* get() const noexcept { return object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }
  void reset() noexcept { GObjectRef().swap(*this); }
  void swap(GObjectRef& other) noexcept { std::swap(object_, other.object_); }

 private:
  explicit GObjectRef(T* object) noexcept : object_(object) {}
  T* object_ = nullptr;
};

// One signal subscription on a D-Bus connection (g_dbus_connection_signal_subscribe), by id:
// ended when this goes away. A signal already queued for it is not delivered after that.
class SignalSubscriptionId {
 public:
  SignalSubscriptionId(GDBusConnection* bus, guint id) noexcept
      : bus_(GObjectRef<GDBusConnection>::add_ref(bus)), id_(id) {}
  SignalSubscriptionId(SignalSubscriptionId&& other) noexcept
      : bus_(std::move(other.bus_)), id_(std::exchange(other.id_, 0)) {}
  ~SignalSubscriptionId() {
    if (id_) g_dbus_connection_signal_unsubscribe(bus_.get(), id_);
  }

 private:
  GObjectRef<GDBusConnection> bus_;
  guint id_;
};

// A signal handler that is disconnected when this goes away. It watches its instance through a
// weak reference, so an instance finalized first is simply nothing to disconnect from.
class SignalConnection {
 public:
  SignalConnection() { g_weak_ref_init(&instance_, nullptr); }
  SignalConnection(gpointer instance, const char* signal, GCallback callback, gpointer data,
                   GConnectFlags flags = GConnectFlags(0)) {
    g_weak_ref_init(&instance_, instance);
    handler_id_ = g_signal_connect_data(instance, signal, callback, data, nullptr, flags);
  }
  SignalConnection(SignalConnection&& other) noexcept : handler_id_(std::exchange(other.handler_id_, 0)) {
    g_weak_ref_init(&instance_, nullptr);
    take_instance(other);
  }
  SignalConnection& operator=(SignalConnection&& other) noexcept {
    if (this != &other) {
      disconnect();
      handler_id_ = std::exchange(other.handler_id_, 0);
      take_instance(other);
    }
    return *this;
  }
  SignalConnection(const SignalConnection&) = delete;
  SignalConnection& operator=(const SignalConnection&) = delete;
  ~SignalConnection() {
    disconnect();
    g_weak_ref_clear(&instance_);
  }

  void disconnect() noexcept {
    if (gpointer instance = g_weak_ref_get(&instance_)) {
      if (handler_id_ && g_signal_handler_is_connected(instance, handler_id_))
        g_signal_handler_disconnect(instance, handler_id_);
      g_object_unref(instance);
    }
    g_weak_ref_set(&instance_, nullptr);
    handler_id_ = 0;
  }

 private:
  void take_instance(SignalConnection& other) noexcept {
    gpointer instance = g_weak_ref_get(&other.instance_);
    g_weak_ref_set(&instance_, instance);
    g_weak_ref_set(&other.instance_, nullptr);
    if (instance) g_object_unref(instance);
  }

  GWeakRef instance_;
  gulong handler_id_ = 0;
};

}  // namespace stillwander::platform
