#pragma once

#include <algorithm>
#include <vector>

namespace economy::detail {

/// Observers held by pointer (not owned). Safe to change while the list is being told: entries removed
/// meanwhile are nulled and compacted afterwards; ones added meanwhile wait for the next notification.
template <typename Listener>
class ListenerList {
public:
    void add(Listener* listener) {
        if (listener != nullptr) {
            m_listeners.push_back(listener);
        }
    }

    /// Removes the first registration.
    void remove(Listener* listener) {
        auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
        if (listener == nullptr || it == m_listeners.end()) {
            return;
        }
        if (m_notifying > 0) {
            *it = nullptr;
        } else {
            m_listeners.erase(it);
        }
    }

    template <typename Call>
    void notify(Call call) {
        ++m_notifying;
        const size_t count = m_listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (Listener* listener = m_listeners[i]) {
                call(listener);
            }
        }
        if (--m_notifying == 0) {
            std::erase(m_listeners, nullptr);
        }
    }

private:
    std::vector<Listener*> m_listeners;
    int m_notifying = 0;
};

} // namespace economy::detail
