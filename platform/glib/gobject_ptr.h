#pragma once
// Owning handles for GLib/GObject values, so every toolkit reference is
// released on every path.
#include <glib-object.h>

#include <memory>
#include <utility>

namespace nuvri::platform::glib {

// Holds one reference to a GObject (or a subclass).
template <typename T>
class GObjectPtr {
 public:
  GObjectPtr() = default;
  // Takes over a reference the caller owns (a "transfer full" return value).
  static GObjectPtr adopt(T* object) { return GObjectPtr(object); }
  // Adds a reference to an object the caller does not own.
  static GObjectPtr retain(T* object) {
    if (object) g_object_ref(object);
    return GObjectPtr(object);
  }
  GObjectPtr(const GObjectPtr& other) : object_(other.object_) {
    if (object_) g_object_ref(object_);
  }
  GObjectPtr(GObjectPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GObjectPtr& operator=(GObjectPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~GObjectPtr() {
    if (object_) g_object_unref(object_);
  }
  T* get() const { return object_; }
  T* release() { return std::exchange(object_, nullptr); }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  explicit GObjectPtr(T* object) : object_(object) {}
  T* object_ = nullptr;
};

struct GFreeDeleter {
  void operator()(void* memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

struct GErrorDeleter {
  void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

struct GBytesDeleter {
  void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesDeleter>;

struct GVariantDeleter {
  void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
using GVariantPtr = std::unique_ptr<GVariant, GVariantDeleter>;

// A weak reference to a GObject: it empties itself when the object goes.
template <typename T>
class GWeakPtr {
 public:
  explicit GWeakPtr(T* object) { g_weak_ref_init(&ref_, object); }
  GWeakPtr(const GWeakPtr&) = delete;
  GWeakPtr& operator=(const GWeakPtr&) = delete;
  ~GWeakPtr() { g_weak_ref_clear(&ref_); }
  // A strong reference, empty once the object is gone.
  GObjectPtr<T> lock() const {
    return GObjectPtr<T>::adopt(static_cast<T*>(g_weak_ref_get(const_cast<GWeakRef*>(&ref_))));
  }

 private:
  GWeakRef ref_;
};

}  // namespace nuvri::platform::glib

// The GTK backend, built on GLib, names the handles as its own.
namespace nuvri::platform::gtk {
using glib::GBytesPtr;
using glib::GCharPtr;
using glib::GErrorPtr;
using glib::GObjectPtr;
using glib::GVariantPtr;
}  // namespace nuvri::platform::gtk
