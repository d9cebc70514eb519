// An in-memory stand-in for the parts of the survey data store that the observation tables use,
// for the table harness: nodes with child nodes and chains of records, each record with a stable
// index as the store's are (inserting one does not move the others). Writes fail on demand.

#include "programs/setobs-common/fuzz/store_stub.h"

#include "programs/setobs-common/work_record.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

struct Node {
    std::vector<int> children;
    std::vector<int> records; // record ids in chain order
};

struct Store {
    std::map<int, Node> nodes;
    std::map<int, std::vector<uint8_t>> records;
    int nextNode = 1, nextRecord = 1;
    int failAfter = -1; // writes allowed before the next one fails; -1 never
};

Store& S() {
    static Store s;
    return s;
}

bool WriteAllowed() {
    Store& s = S();
    if (s.failAfter == 0)
        return false;
    if (s.failAfter > 0)
        --s.failAfter;
    return true;
}

Node* Find(int node) {
    auto it = S().nodes.find(node);
    return it == S().nodes.end() ? nullptr : &it->second;
}

// The node that holds record id in its chain.
Node* Holder(int node, int id) {
    Node* n = Find(node);
    if (n == nullptr || std::find(n->records.begin(), n->records.end(), id) == n->records.end())
        return nullptr;
    return n;
}

} // namespace

namespace store_stub {

void Reset(int failAfter) {
    S() = Store{};
    S().nodes[0] = Node{};
    S().failAfter = failAfter;
}

int AddNode(int parent) {
    const int id = S().nextNode++;
    S().nodes[id] = Node{};
    S().nodes[parent].children.push_back(id);
    return id;
}

void AddRecord(int node, const void* bytes) {
    const int id = S().nextRecord++;
    S().records[id].assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + 104);
    S().nodes[node].records.push_back(id);
}

size_t RecordCount(int node) {
    const Node* n = Find(node);
    return n == nullptr ? 0 : n->records.size();
}

} // namespace store_stub

extern "C" {

int JDbNode0add(int part, int parent, int, JDbNodeLoc* handle) {
    if (Find(parent) == nullptr || !WriteAllowed())
        return -1;
    *handle = {part, store_stub::AddNode(parent), parent};
    return 0;
}

int JDbNode0del(int, int node, int) {
    for (auto& [id, n] : S().nodes)
        std::erase(n.children, node);
    S().nodes.erase(node);
    return 0;
}

int JDbNode0top(int part, int node, int, JDbNodeLoc* handle) {
    const Node* n = Find(node);
    if (n == nullptr || n->children.empty())
        return -1;
    *handle = {part, n->children.front(), node};
    return 0;
}

// The slot of a child's locator carries its parent here.
int JDbNode0next(JDbNodeLoc* handle) {
    const Node* parent = Find(handle->slot);
    if (parent == nullptr)
        return -1;
    auto it = std::find(parent->children.begin(), parent->children.end(), handle->node);
    if (it == parent->children.end() || ++it == parent->children.end())
        return -1;
    handle->node = *it;
    return 0;
}

int JDbData0top(int, int node, int, int* data) {
    const Node* n = Find(node);
    if (n == nullptr || n->records.empty())
        return -1;
    *data = n->records.front();
    return 0;
}

int JDbData0get(int, int node, int, int* data, int length, void* buffer) {
    Node* n = Holder(node, *data);
    if (n == nullptr || length != 104)
        return -1;
    std::memcpy(buffer, S().records[*data].data(), 104);
    auto it = std::find(n->records.begin(), n->records.end(), *data);
    *data = ++it == n->records.end() ? -1 : *it;
    return 0;
}

int JDbData0put(int, int node, int, int* data, int length, const void* bytes) {
    Node* n = Holder(node, *data);
    if (n == nullptr || length != 104 || !WriteAllowed())
        return -1;
    std::memcpy(S().records[*data].data(), bytes, 104);
    auto it = std::find(n->records.begin(), n->records.end(), *data);
    *data = ++it == n->records.end() ? -1 : *it;
    return 0;
}

int JDbData0add(int, int node, int, int* data, int length, const void* bytes) {
    if (Find(node) == nullptr || length != 104 || !WriteAllowed())
        return -1;
    store_stub::AddRecord(node, bytes);
    *data = S().nextRecord - 1;
    return 0;
}

int JDbData0ins(int, int node, int, int* data, int length, const void* bytes) {
    Node* n = Holder(node, *data);
    if (n == nullptr || length != 104 || !WriteAllowed())
        return -1;
    const int id = S().nextRecord++;
    S().records[id].assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + 104);
    n->records.insert(std::find(n->records.begin(), n->records.end(), *data), id);
    *data = id;
    return 0;
}

int JDbData0del(int, int node, int, int data) {
    Node* n = Holder(node, data);
    if (n == nullptr || !WriteAllowed())
        return -1;
    std::erase(n->records, data);
    S().records.erase(data);
    return 0;
}

} // extern "C"

// The safety log is not part of the harness.
void olza::setobs::SafetyCopy(const void*) {}
