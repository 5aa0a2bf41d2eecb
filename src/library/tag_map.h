// The tags of one tune: one value per key, iterated in key order (compared
// unsigned). A tune carries a handful of tags, and a library image holds
// hundreds of thousands of them, so they are kept as one block of bytes per
// tune in the layout the image file gives each tag: the key (4 bytes, lowest
// first), the value's length (4 bytes, lowest first), the value's bytes.
// Loading and saving a tune's tags is then one copy, and a tune costs one
// allocation for all its tags instead of one per value; a lookup walks a
// handful of entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "base/byte_order.h"

class TagMap {
public:
    using key_type = std::uint32_t;
    using value_type = std::pair<std::uint32_t, std::string_view>;
    using size_type = std::size_t;
    static constexpr std::size_t kEntryHeader = 8;

    // Walks the entries; a value is a view into the map, valid until the map
    // next changes.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TagMap::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = value_type;
        struct pointer {
            value_type entry;
            const value_type* operator->() const { return &entry; }
        };

        const_iterator() = default;
        value_type operator*() const {
            return {LoadLE32(at_), std::string_view(reinterpret_cast<const char*>(at_) + kEntryHeader, Length())};
        }
        pointer operator->() const { return {**this}; }
        const_iterator& operator++() {
            at_ += kEntryHeader + Length();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const_iterator a, const_iterator b) { return a.at_ == b.at_; }

    private:
        friend class TagMap;
        explicit const_iterator(const std::uint8_t* at) : at_(at) {}
        std::size_t Length() const { return LoadLE32(at_ + 4); }
        const std::uint8_t* at_ = nullptr;
    };
    using iterator = const_iterator;

    TagMap() = default;
    // Like a map built from a list: a repeated key keeps its first value.
    TagMap(std::initializer_list<value_type> tags) { Assign(tags); }
    TagMap& operator=(std::initializer_list<value_type> tags) {
        clear();
        Assign(tags);
        return *this;
    }

    const_iterator begin() const { return const_iterator(Bytes()); }
    const_iterator end() const { return const_iterator(Bytes() + bytes_.size()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    bool empty() const { return count_ == 0; }
    size_type size() const { return count_; }
    void clear() {
        bytes_.clear();
        count_ = 0;
    }

    const_iterator find(key_type key) const {
        const_iterator it = LowerBound(key);
        return it != end() && LoadLE32(it.at_) == key ? it : end();
    }
    size_type count(key_type key) const { return find(key) != end() ? 1 : 0; }

    // Inserts unless the key is present, which keeps its value; the second
    // member says whether it inserted.
    std::pair<const_iterator, bool> emplace(key_type key, std::string_view value) {
        const_iterator it = LowerBound(key);
        if (it != end() && LoadLE32(it.at_) == key) return {it, false};
        const std::size_t offset = static_cast<std::size_t>(it.at_ - Bytes());
        if (value.data() >= bytes_.data() && value.data() < bytes_.data() + bytes_.size())
            return emplace(key, std::string(value));  // a value of this map: copied before the bytes move
        bytes_.insert(offset, kEntryHeader + value.size(), '\0');
        auto* at = reinterpret_cast<std::uint8_t*>(bytes_.data()) + offset;
        StoreLE32(at, key);
        StoreLE32(at + 4, static_cast<std::uint32_t>(value.size()));
        if (!value.empty()) std::memcpy(at + kEntryHeader, value.data(), value.size());
        ++count_;
        return {const_iterator(Bytes() + offset), true};
    }

    // The entries as one block in the layout above, for the image file.
    std::string_view Encoded() const { return bytes_; }
    // Takes the first `count` entries of the `available` bytes at `bytes`, in
    // that layout, when they lie whole in them and are well formed: the keys
    // strictly ascending. Returns how many bytes they took, or kNotTaken
    // (the map unchanged) for the caller to file them one by one.
    static constexpr std::size_t kNotTaken = static_cast<std::size_t>(-1);
    std::size_t TakeEncoded(const std::uint8_t* bytes, std::size_t available, std::uint32_t count) {
        std::size_t span = 0;
        std::uint32_t previous = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (available - span < kEntryHeader) return kNotTaken;
            const std::uint32_t key = LoadLE32(bytes + span), length = LoadLE32(bytes + span + 4);
            if ((i > 0 && key <= previous) || length > available - span - kEntryHeader) return kNotTaken;
            previous = key;
            span += kEntryHeader + length;
        }
        bytes_.assign(reinterpret_cast<const char*>(bytes), span);
        count_ = count;
        return span;
    }

    friend bool operator==(const TagMap& a, const TagMap& b) { return a.bytes_ == b.bytes_; }

private:
    const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(bytes_.data()); }
    const_iterator LowerBound(key_type key) const {
        const_iterator it = begin();
        const const_iterator last = end();
        while (it != last && LoadLE32(it.at_) < key) ++it;
        return it;
    }
    void Assign(std::initializer_list<value_type> tags) {
        for (const value_type& tag : tags) emplace(tag.first, tag.second);
    }

    std::string bytes_;
    std::uint32_t count_ = 0;
};
