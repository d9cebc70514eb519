#pragma once
// TsCommandQueue: the instrument command numbers the window thread queues and the link thread
// takes one at a time. Only the window thread touches it.

#include <cstdint>
#include <vector>

class TsCommandQueue {
public:
    void Append(uint16_t command) { m_items.push_back(command); }
    // Retries and restarts go before everything else.
    void InsertFront(uint16_t command);
    // The first queued entry, removed; 0 when empty.
    uint16_t TakeFirst();
    // Removes the first queued entry of command; false when none was queued.
    bool RemoveFirst(uint16_t command);
    void RemoveAll(uint16_t command);
    void Clear() { m_items.clear(); }
    bool Empty() const { return m_items.empty(); }
    bool Contains(uint16_t command) const;
    const std::vector<uint16_t>& Items() const { return m_items; }

private:
    std::vector<uint16_t> m_items;
};
