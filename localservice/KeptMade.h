#pragma once
// What was last made from a few sources, kept while the source is unchanged,
// so that clients asking again and again for the same large answer share one
// copy of it instead of each having one made (and held) for itself.
#include <QtGlobal>

#include <deque>
#include <mutex>
#include <utility>

namespace localservice {

template <typename Source, typename Made>
class KeptMade {
public:
    explicit KeptMade(size_t most) : m_most(most) {}

    // What `make` makes of `source`: the kept one when `same` finds its
    // source unchanged. Made outside the lock, so that several sources are
    // made at once; a source made twice at once is kept once.
    template <typename Same, typename Make>
    Made get(const Source& source, Same same, Make make)
    {
        {
            std::lock_guard lock(m_mutex);
            for (const auto& [kept, made] : m_kept)
                if (same(kept, source))
                    return made;
        }
        Made made = make(source);
        std::lock_guard lock(m_mutex);
        for (const auto& [kept, keptMade] : m_kept)
            if (same(kept, source))
                return keptMade;
        m_kept.emplace_back(source, made);
        if (m_kept.size() > m_most)
            m_kept.pop_front();
        return made;
    }

private:
    const size_t m_most;
    std::mutex m_mutex;
    std::deque<std::pair<Source, Made>> m_kept;
};

}  // namespace localservice
