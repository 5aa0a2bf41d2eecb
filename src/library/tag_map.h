// The tags of one tune: one value per key, iterated in key order (compared
// unsigned). A tune carries a handful of tags, so one sorted vector finds a
// key as fast as a tree does and costs one allocation instead of one per tag;
// loading a large library image is mostly allocation.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class TagMap {
public:
    using key_type = std::uint32_t;
    using mapped_type = std::string;
    // The key is not const so that the entries can move inside the vector;
    // changing it through an iterator would break the order.
    using value_type = std::pair<std::uint32_t, std::string>;
    using size_type = std::size_t;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    TagMap() = default;
    // Like a map built from a list: a repeated key keeps its first value.
    TagMap(std::initializer_list<value_type> tags) { Assign(tags); }
    TagMap& operator=(std::initializer_list<value_type> tags) {
        clear();
        Assign(tags);
        return *this;
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const_iterator cbegin() const { return entries_.cbegin(); }
    const_iterator cend() const { return entries_.cend(); }

    bool empty() const { return entries_.empty(); }
    size_type size() const { return entries_.size(); }
    void clear() { entries_.clear(); }
    // Room for `count` tags, so that filling them allocates once.
    void reserve(size_type count) { entries_.reserve(count); }

    iterator find(key_type key) {
        auto it = LowerBound(key);
        return it != entries_.end() && it->first == key ? it : entries_.end();
    }
    const_iterator find(key_type key) const {
        auto it = const_cast<TagMap*>(this)->LowerBound(key);
        return it != entries_.end() && it->first == key ? const_iterator(it) : entries_.end();
    }
    size_type count(key_type key) const { return find(key) != end() ? 1 : 0; }

    // Inserts unless the key is present, which keeps its value; the second
    // member says whether it inserted. Keys arriving in ascending order (as
    // the image file stores them) append without a search.
    template <class Value>
    std::pair<iterator, bool> emplace(key_type key, Value&& value) {
        if (entries_.empty() || entries_.back().first < key) {
            entries_.emplace_back(key, std::forward<Value>(value));
            return {entries_.end() - 1, true};
        }
        auto it = LowerBound(key);
        if (it->first == key) return {it, false};
        return {entries_.emplace(it, key, std::forward<Value>(value)), true};
    }

    // The value under `key`, inserted empty when absent.
    std::string& operator[](key_type key) { return emplace(key, std::string()).first->second; }

    friend bool operator==(const TagMap& a, const TagMap& b) { return a.entries_ == b.entries_; }

private:
    iterator LowerBound(key_type key) {
        return std::lower_bound(entries_.begin(), entries_.end(), key,
                                [](const value_type& entry, key_type k) { return entry.first < k; });
    }
    void Assign(std::initializer_list<value_type> tags) {
        entries_.reserve(tags.size());
        for (const value_type& tag : tags) emplace(tag.first, tag.second);
    }

    std::vector<value_type> entries_;
};
