#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace glissade {

// A map that remembers the order in which keys were first added, as the save game's
// statistics are listed in the order levels were first started.
template <class Value>
class OrderedMap {
  public:
    using Entry = std::pair<std::string, Value>;

    Value* Find(const std::string& key) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.first == key; });
        return it == entries_.end() ? nullptr : &it->second;
    }
    const Value* Find(const std::string& key) const {
        return const_cast<OrderedMap*>(this)->Find(key);
    }
    Value ValueOr(const std::string& key, Value fallback) const {
        const Value* v = Find(key);
        return v ? *v : fallback;
    }
    void Set(const std::string& key, Value value) {
        if (Value* v = Find(key)) {
            *v = std::move(value);
        } else {
            entries_.emplace_back(key, std::move(value));
        }
    }
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    std::size_t Size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }
    const std::vector<Entry>& Entries() const { return entries_; }
    friend bool operator==(const OrderedMap&, const OrderedMap&) = default;

  private:
    std::vector<Entry> entries_;
};

// A set of strings in the order they were first added.
class OrderedSet {
  public:
    bool Contains(const std::string& key) const {
        return std::find(items_.begin(), items_.end(), key) != items_.end();
    }
    void Add(const std::string& key) {
        if (!Contains(key))
            items_.push_back(key);
    }
    std::size_t Size() const { return items_.size(); }
    void Clear() { items_.clear(); }
    const std::vector<std::string>& Items() const { return items_; }
    friend bool operator==(const OrderedSet&, const OrderedSet&) = default;

  private:
    std::vector<std::string> items_;
};

}  // namespace glissade
