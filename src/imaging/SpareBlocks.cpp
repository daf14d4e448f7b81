/*
 * Recycles blocks through one list ordered by arrival: give adds at the back, take removes the
 * first fit from the front, and m_kept follows each change under the same lock.
 */
#include "imaging/SpareBlocks.h"

#include <vector>

SpareBlocks::SpareBlocks(size_t mostBytes, size_t mostBlocks, Free free)
    : m_mostBytes(mostBytes), m_mostBlocks(mostBlocks), m_free(free)
{
}

void* SpareBlocks::take(size_t bytes, size_t& taken)
{
    const std::lock_guard lock(m_mutex);
    for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
        // Asked for 100 bytes, a block of 100 to 201 fits, since the halving rounds down.
        if (fits(*it, bytes)) {
            void* memory = it->memory;
            taken = it->bytes;
            m_kept -= it->bytes;
            m_blocks.erase(it);
            return memory;
        }
    }
    return nullptr;
}

bool SpareBlocks::holds(size_t bytes)
{
    const std::lock_guard lock(m_mutex);
    for (const Block& b : m_blocks)
        if (fits(b, bytes))
            return true;
    return false;
}

void SpareBlocks::give(void* memory, size_t bytes)
{
    // Once queued, such a block would push out everything kept before going itself.
    if (bytes > m_mostBytes) {
        m_free(memory, bytes);
        return;
    }
    std::vector<Block> dropped;
    {
        const std::lock_guard lock(m_mutex);
        m_blocks.push_back({memory, bytes});
        m_kept += bytes;
        // The oldest go first.
        while (m_blocks.size() > m_mostBlocks || m_kept > m_mostBytes) {
            dropped.push_back(m_blocks.front());
            m_kept -= m_blocks.front().bytes;
            m_blocks.pop_front();
        }
    }
    // The system calls run after the lock is released, so other threads need not wait for them.
    for (const Block& b : dropped)
        m_free(b.memory, b.bytes);
}
