#pragma once
#include <cstddef>
#include <vector>

namespace platform::physics_detail {

// A list that keeps its first N items inline and only then moves to the heap, so the many
// small lists of a spatial grid cost no allocation each.
template <class T, size_t N> class SmallList {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    T& operator[](size_t i) { return data()[i]; }
    T& back() { return data()[size_ - 1]; }

    void push_back(const T& v) {
        if (!spilled_ && size_ == N) {
            // A list that outgrows its inline room is a crowded cell: give it room for many more.
            heap_.reserve(8 * N);
            heap_.assign(inline_, inline_ + N);
            spilled_ = true;
        }
        if (spilled_)
            heap_.push_back(v);
        else
            inline_[size_] = v;
        ++size_;
    }
    void pop_back() {
        --size_;
        if (spilled_) heap_.pop_back();
    }

private:
    T* data() { return spilled_ ? heap_.data() : inline_; }
    const T* data() const { return spilled_ ? heap_.data() : inline_; }

    T inline_[N]{};
    size_t size_ = 0;
    bool spilled_ = false;   // once on the heap, a list stays there and keeps its capacity
    std::vector<T> heap_;
};

}  // namespace platform::physics_detail
