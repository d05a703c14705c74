#pragma once

// Owning pointers for GLib reference-counted objects. "adopt" takes over a
// reference the caller already owns (and sinks a floating one); "retain"
// takes a new reference. Locals use g_autoptr / g_autofree instead.

#include <glib-object.h>

#include <utility>

namespace keel::gtk {

template <typename T>
class GObjectPtr {
public:
    GObjectPtr() = default;
    GObjectPtr(const GObjectPtr& other) : ptr_(other.ptr_) {
        if (ptr_) g_object_ref(ptr_);
    }
    GObjectPtr(GObjectPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    GObjectPtr& operator=(GObjectPtr other) noexcept {
        std::swap(ptr_, other.ptr_);
        return *this;
    }
    ~GObjectPtr() {
        if (ptr_) g_object_unref(ptr_);
    }

    // Takes over the caller's reference; a floating reference is sunk first.
    static GObjectPtr adopt(T* ptr) {
        GObjectPtr result;
        if (ptr && g_object_is_floating(ptr)) g_object_ref_sink(ptr);
        result.ptr_ = ptr;
        return result;
    }
    // Takes a new reference of its own.
    static GObjectPtr retain(T* ptr) {
        GObjectPtr result;
        result.ptr_ = ptr ? static_cast<T*>(g_object_ref_sink(ptr)) : nullptr;
        return result;
    }

    [[nodiscard]] T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    // Gives the reference away to the caller.
    T* release() { return std::exchange(ptr_, nullptr); }

private:
    T* ptr_ = nullptr;
};

}  // namespace keel::gtk
