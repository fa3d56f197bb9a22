#pragma once
#include <memory>

namespace engine {

// Base of scene objects and components: a life token lets `Weak` references notice destruction.
class Object {
  public:
    Object() : life_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<char> lifeToken() const { return life_; }

  protected:
    // Called when destruction takes effect: every Weak to this object reads null from now on.
    void endLife() { life_.reset(); }

  private:
    std::shared_ptr<char> life_;
};

// A reference that reads null once its object has been destroyed (at the end of the frame in
// which destruction was asked for), so long-lived components can hold scene objects safely.
template <typename T>
class Weak {
  public:
    Weak() = default;
    Weak(T* object) : object_(object) {  // NOLINT: implicit by design, like a pointer
        if (object)
            token_ = object->lifeToken();
    }
    T* get() const { return token_.expired() ? nullptr : object_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }

  private:
    T* object_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine
