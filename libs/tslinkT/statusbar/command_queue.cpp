#include "libs/tslinkT/statusbar/command_queue.h"

#include <algorithm>

void TsCommandQueue::InsertFront(uint16_t command) {
    m_items.insert(m_items.begin(), command);
}

uint16_t TsCommandQueue::TakeFirst() {
    if (m_items.empty())
        return 0;
    const uint16_t first = m_items.front();
    m_items.erase(m_items.begin());
    return first;
}

bool TsCommandQueue::RemoveFirst(uint16_t command) {
    const auto it = std::find(m_items.begin(), m_items.end(), command);
    if (it == m_items.end())
        return false;
    m_items.erase(it);
    return true;
}

void TsCommandQueue::RemoveAll(uint16_t command) {
    std::erase(m_items, command);
}

bool TsCommandQueue::Contains(uint16_t command) const {
    return std::find(m_items.begin(), m_items.end(), command) != m_items.end();
}
