// Signals: typed events with any number of listeners. Safe against connects,
// disconnects and even the signal's own destruction from inside an emit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/weak_handle.h"

namespace engine {

using ConnectionId = std::uint64_t;

namespace detail {
ConnectionId next_connection_id();
}

template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        if (alive_) *alive_ = false;
    }

    // Connects fn; when owner is given, the connection dies with the owner.
    ConnectionId connect(Slot fn, const Tracked* owner = nullptr) { return add(std::move(fn), owner, false); }
    // A connection that disconnects itself after its first call.
    ConnectionId connect_once(Slot fn, const Tracked* owner = nullptr) { return add(std::move(fn), owner, true); }

    bool disconnect(ConnectionId id) {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i]->id == id && slots_[i]->connected) {
                slots_[i]->connected = false;
                compact();
                return true;
            }
        }
        return false;
    }
    void disconnect_all() {
        for (auto& s : slots_) s->connected = false;
        compact();
    }
    bool is_connected(ConnectionId id) const {
        for (const auto& s : slots_)
            if (s->id == id && s->connected && s->owner_alive()) return true;
        return false;
    }
    std::size_t connection_count() const {
        std::size_t n = 0;
        for (const auto& s : slots_)
            if (s->connected && s->owner_alive()) ++n;
        return n;
    }

    void emit(Args... args) {
        if (slots_.empty()) return;
        auto alive = alive_ ? alive_ : (alive_ = std::make_shared<bool>(true));
        ++emitting_;
        // Slots connected during this emit are not called until the next one.
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            std::shared_ptr<Entry> entry = slots_[i];
            if (!entry->connected) continue;
            if (!entry->owner_alive()) {
                entry->connected = false;
                continue;
            }
            if (entry->once) entry->connected = false;
            entry->fn(args...);
            if (!*alive) return;  // the signal itself was destroyed by a listener
        }
        --emitting_;
        compact();
    }

private:
    struct Entry {
        ConnectionId id = 0;
        Slot fn;
        std::shared_ptr<LifeToken> owner;
        bool has_owner = false;
        bool once = false;
        bool connected = true;
        bool owner_alive() const { return !has_owner || (owner && owner->object); }
    };

    ConnectionId add(Slot fn, const Tracked* owner, bool once) {
        auto e = std::make_shared<Entry>();
        e->id = detail::next_connection_id();
        e->fn = std::move(fn);
        if (owner) {
            e->owner = owner->life();
            e->has_owner = true;
        }
        e->once = once;
        slots_.push_back(e);
        return e->id;
    }
    void compact() {
        if (emitting_ > 0) return;
        std::erase_if(slots_, [](const std::shared_ptr<Entry>& e) { return !e->connected || !e->owner_alive(); });
    }

    std::vector<std::shared_ptr<Entry>> slots_;
    std::shared_ptr<bool> alive_;
    int emitting_ = 0;
};

}  // namespace engine
