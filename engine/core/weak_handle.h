// Weak handles: an object that others may outlive hands out a shared "life" token,
// and a handle reads null once the object is gone.
#pragma once

#include <memory>

namespace engine {

struct LifeToken {
    void* object = nullptr;
};

// Base for objects that can be weakly referenced (nodes, tweens).
class Tracked {
public:
    Tracked() : life_(std::make_shared<LifeToken>(LifeToken{this})) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { life_->object = nullptr; }

    const std::shared_ptr<LifeToken>& life() const { return life_; }

private:
    std::shared_ptr<LifeToken> life_;
};

// A weak handle to a Tracked object of type T; get() is null once the object is destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* obj) {  // NOLINT: implicit by design, like a pointer
        if (obj) {
            token_ = static_cast<const Tracked*>(obj)->life();
            ptr_ = obj;
        }
    }
    WeakRef(T& obj) : WeakRef(&obj) {}
    template <class U>
    WeakRef(const WeakRef<U>& other) : token_(other.token_), ptr_(other.ptr_) {}

    T* get() const { return (token_ && token_->object) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const WeakRef& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        token_.reset();
        ptr_ = nullptr;
    }

    // Reads as a handle to U when the object is one, else null.
    template <class U>
    WeakRef<U> cast() const {
        if (U* p = dynamic_cast<U*>(get())) return WeakRef<U>(p);
        return {};
    }

private:
    template <class U>
    friend class WeakRef;
    std::shared_ptr<LifeToken> token_;
    T* ptr_ = nullptr;
};

}  // namespace engine
