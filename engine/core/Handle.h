#pragma once

#include <memory>

namespace engine {

// A non-owning reference to an entity or component that reads as empty once its
// target has been destroyed. Game code keeps these instead of raw pointers.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const std::shared_ptr<T>& target) : target_(target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : target_(other.Weak()) {}

    T* Get() const { return target_.lock().get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return !target_.expired(); }
    void Reset() { target_.reset(); }
    const std::weak_ptr<T>& Weak() const { return target_; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

  private:
    std::weak_ptr<T> target_;
};

}  // namespace engine
