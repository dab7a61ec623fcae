// A cache of a bounded number of entries that, when full, gives up the one
// used longest ago: what the views show stays in it while they draw and
// measure the same rows again and again.
#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace zemras::route::window {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
public:
    LruCache(std::size_t capacity = 4096) : capacity_(capacity) {}
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The entry of key, made by make() when there is none; the reference
    // holds until the next call.
    template <class Make>
    const Value& Get(const Key& key, Make make) {
        if (auto at = index_.find(key); at != index_.end()) {
            order_.splice(order_.begin(), order_, at->second);
            return at->second->second;
        }
        if (order_.size() >= capacity_) {
            index_.erase(order_.back().first);
            order_.pop_back();
        }
        order_.emplace_front(key, make());
        index_.emplace(key, order_.begin());
        return order_.front().second;
    }

    void Erase(const Key& key) {
        if (auto at = index_.find(key); at != index_.end()) {
            order_.erase(at->second);
            index_.erase(at);
        }
    }

    void Clear() {
        order_.clear();
        index_.clear();
    }

    std::size_t Size() const { return order_.size(); }

private:
    using Entry = std::pair<Key, Value>;
    std::size_t capacity_;
    std::list<Entry> order_;  // latest used first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};

}  // namespace zemras::route::window
