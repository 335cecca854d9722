// The base of every input event; engine/input defines the concrete kinds.
#pragma once

namespace engine {

class InputEvent {
public:
    virtual ~InputEvent() = default;

    bool handled() const { return handled_; }
    void set_handled(bool h = true) { handled_ = h; }

    // Tests and routing compare kinds through these, not through dynamic_cast chains.
    template <class T>
    const T* as() const {
        return dynamic_cast<const T*>(this);
    }
    template <class T>
    T* as() {
        return dynamic_cast<T*>(this);
    }

private:
    bool handled_ = false;
};

}  // namespace engine
