#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform::physics_detail {

// A list that keeps its first N items inline and only then moves to the heap, so the many
// small lists of a spatial grid cost no allocation each.
template <class T, size_t N>
class SmallList {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool full() const { return !spilled_ && size_ == N; }
    bool spilled() const { return spilled_; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    T& operator[](size_t i) { return data()[i]; }
    T& back() { return data()[size_ - 1]; }

    // Heap room given back by lists that emptied out, for the next list that fills up: a crowd that
    // wanders from cell to cell takes its room with it instead of allocating anew.
    using Spares = std::vector<std::vector<T>>;

    void push_back(const T& v, Spares& spares) {
        if (!spilled_ && size_ == N) {
            // A list that outgrows its inline room is a crowded cell: give it room for many more.
            if (!spares.empty()) {
                heap_.swap(spares.back());
                spares.pop_back();
            }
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
    void pop_back(Spares& spares) {
        --size_;
        if (!spilled_) return;
        heap_.pop_back();
        if (size_ > N / 2) return;
        // Well inside the inline room again (a margin, so a list at the edge does not flap).
        std::copy(heap_.begin(), heap_.end(), inline_);
        heap_.clear();
        if (spares.size() < kKeptSpares) {
            spares.emplace_back();
            spares.back().swap(heap_);
        }
        spilled_ = false;
    }
    static constexpr size_t kKeptSpares = 256;

private:
    T* data() { return spilled_ ? heap_.data() : inline_; }
    const T* data() const { return spilled_ ? heap_.data() : inline_; }

    T inline_[N]{};
    size_t size_ = 0;
    bool spilled_ = false;  // once on the heap, a list stays there and keeps its capacity
    std::vector<T> heap_;
};

}  // namespace platform::physics_detail
