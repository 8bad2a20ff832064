#pragma once
// Objects made side by side in blocks of N, at fixed addresses until the
// pool is destroyed; the pool only grows. A deque of objects as large as a
// tween puts each one in its own heap block, scattered: here the frame pass,
// which walks the tweens in the order they were made, reads memory in a
// steady stride that the hardware prefetcher follows.

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

template <class T, std::size_t N>
class BlockPool {
public:
    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool() {
        for (std::size_t i = 0; i < size_; ++i) At(i).~T();
    }

    template <class... Args>
    T& emplace_back(Args&&... args) {
        if (size_ == blocks_.size() * N) blocks_.push_back(std::unique_ptr<Block>(new Block));
        T* t = ::new (static_cast<void*>(blocks_.back()->bytes + (size_ % N) * sizeof(T)))
            T(std::forward<Args>(args)...);
        ++size_;
        return *t;
    }

    std::size_t size() const { return size_; }

private:
    struct Block {
        alignas(T) unsigned char bytes[N * sizeof(T)];
    };

    T& At(std::size_t i) {
        return *std::launder(reinterpret_cast<T*>(blocks_[i / N]->bytes + (i % N) * sizeof(T)));
    }

    std::vector<std::unique_ptr<Block>> blocks_;
    std::size_t size_ = 0;
};
