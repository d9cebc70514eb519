#pragma once
// The in-memory store of the table harness (see store_stub.cpp).

#include <cstddef>

namespace store_stub {

// Empty: node 0 only; failAfter writes succeed before every later one fails (-1: none fails).
void Reset(int failAfter);
int AddNode(int parent);
void AddRecord(int node, const void* bytes);
size_t RecordCount(int node);

} // namespace store_stub
