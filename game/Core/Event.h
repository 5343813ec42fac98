#pragma once
// Event: a plain list of callbacks, called in the order they were added.
//
// Add returns a handle for Remove. Raising calls a snapshot of the list, so
// a callback may add or remove callbacks (its own included) while it runs:
// callbacks added during a raise are first called by the next raise, and a
// callback removed during a raise is not called later in that raise.
// Adding the same function twice makes it run twice.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace game {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler) {
        int id = nextId_++;
        handlers_.push_back({id, std::move(handler)});
        return id;
    }
    // Removing an unknown handle does nothing.
    void Remove(int id) {
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [id](const Entry& e) { return e.id == id; }),
                        handlers_.end());
    }
    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }

    void Invoke(Args... args) const {
        if (handlers_.empty()) return;
        std::vector<Entry> snapshot = handlers_;
        for (const Entry& e : snapshot) {
            if (!Contains(e.id)) continue;
            if (e.fn) e.fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        Handler fn;
    };
    bool Contains(int id) const {
        for (const Entry& e : handlers_)
            if (e.id == id) return true;
        return false;
    }
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

}  // namespace game
