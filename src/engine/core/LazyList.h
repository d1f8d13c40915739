#pragma once
#include "engine/base/Assert.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fb {

/// A fixed number of entries, each made by a function the first time it is asked for and kept after: a
/// component that may show any of many pictures holds one of these, so a scene makes only the pictures
/// it shows.
///
/// Entry i is `make(i)`, called at most once per list (an entry made as nullptr stays nullptr). A
/// default list is empty. Copies (instantiate) keep the entries made so far and make the rest with the
/// same function, so `make` must not point at anything that dies before the list. Reading an entry
/// changes the list although the access is const: one list is for one thread.
///
/// Asking for an index at or past size() is a programmer's mistake and asserts: check stored or typed
/// numbers against size() first and handle a bad one as bad data.
template <class T> class LazyList {
public:
    using Make = std::function<std::shared_ptr<T>(int)>;

    LazyList() = default;
    LazyList(int count, Make make) : make_(std::move(make)) {
        FB_ASSERT(count >= 0, "LazyList: give a count of 0 or more");
        FB_ASSERT(count == 0 || make_, "LazyList: give a function that makes the entries");
        entries_.resize(static_cast<size_t>(count));
        done_.resize(static_cast<size_t>(count), false);
    }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    /// Entry `i`, made now if it has not been yet.
    const std::shared_ptr<T>& at(size_t i) const {
        FB_ASSERT(i < entries_.size(), "LazyList: index past the end; check it against size() before asking");
        if (!done_[i]) {
            entries_[i] = make_(static_cast<int>(i));
            done_[i] = true;
            ++made_;
        }
        return entries_[i];
    }
    const std::shared_ptr<T>& operator[](size_t i) const { return at(i); }

    /// How many entries have been made so far.
    int made() const { return made_; }

private:
    Make make_;
    mutable std::vector<std::shared_ptr<T>> entries_;
    mutable std::vector<bool> done_;
    mutable int made_ = 0;
};

} // namespace fb
