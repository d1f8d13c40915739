#pragma once
#include <array>
#include <cstddef>
#include <vector>

namespace fb {

/// A copy of a short list, taken before running hooks that may change the original (children reparented,
/// components added). Up to N items live in place, so the usual short lists cost no allocation; longer
/// ones go to the heap.
template <class T, std::size_t N> class Snapshot {
public:
    template <class Range> explicit Snapshot(const Range& r) : n_(r.size()) {
        if (n_ > N) {
            heap_.reserve(n_);
            for (const auto& v : r)
                heap_.push_back(v);
            return;
        }
        std::size_t i = 0;
        for (const auto& v : r)
            inPlace_[i++] = v;
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    T* begin() { return n_ > N ? heap_.data() : inPlace_.data(); }
    T* end() { return begin() + n_; }
    std::size_t size() const { return n_; }

private:
    std::size_t n_;
    std::array<T, N> inPlace_{};
    std::vector<T> heap_;
};

} // namespace fb
