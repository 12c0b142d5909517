#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// An ordered list of handlers. Raising calls the handlers subscribed at that moment,
// in subscription order, so a handler may subscribe or unsubscribe (itself or others)
// while being called without disturbing the current call. A copied event starts with no
// handlers: subscriptions belong to whoever made them, not to the copy.
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) {
        Clear();
        return *this;
    }

    Token Subscribe(Handler handler) {
        const Token token = ++lastToken_;
        entries_.push_back({token, std::make_shared<Handler>(std::move(handler))});
        return token;
    }

    bool Unsubscribe(Token token) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [token](const Entry& e) { return e.token == token; });
        if (it == entries_.end())
            return false;
        entries_.erase(it);
        return true;
    }

    void Clear() { entries_.clear(); }
    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    void Raise(Args... args) const {
        if (entries_.empty())
            return;
        std::vector<std::shared_ptr<Handler>> snapshot;
        snapshot.reserve(entries_.size());
        for (const Entry& e : entries_)
            snapshot.push_back(e.handler);
        for (const auto& handler : snapshot)
            (*handler)(args...);
    }

  private:
    struct Entry {
        Token token;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> entries_;
    Token lastToken_ = 0;
};

}  // namespace engine
