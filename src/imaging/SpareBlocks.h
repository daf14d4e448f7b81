#pragma once
// Blocks of picture memory let go of, kept for the next picture of about
// their size: memory fresh from the system costs a page fault (and a zeroing
// pass) per page, which for a large picture costs more than drawing it.
// A block of at least the size asked and at most twice it is handed out, so a
// small picture does not hold a large block; past the limits the oldest go.
// Safe to use from any thread.
#include <cstddef>
#include <deque>
#include <mutex>

class SpareBlocks {
public:
    // How a block goes back to the system.
    using Free = void (*)(void* memory, size_t bytes);

    SpareBlocks(size_t mostBytes, size_t mostBlocks, Free free);
    SpareBlocks(const SpareBlocks&) = delete;
    SpareBlocks& operator=(const SpareBlocks&) = delete;

    // A kept block for `bytes`, its own size in `taken`; null when none fits.
    void* take(size_t bytes, size_t& taken);
    // Whether take would hand out a block for `bytes`.
    bool holds(size_t bytes);
    // Keeps the block, or frees it at once when it alone passes the limit.
    void give(void* memory, size_t bytes);

private:
    struct Block {
        void* memory;
        size_t bytes;
    };
    static bool fits(const Block& b, size_t bytes) { return b.bytes >= bytes && b.bytes / 2 <= bytes; }

    const size_t m_mostBytes;
    const size_t m_mostBlocks;
    const Free m_free;
    std::mutex m_mutex;
    std::deque<Block> m_blocks;
    size_t m_kept = 0;
};
