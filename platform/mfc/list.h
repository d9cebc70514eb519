/*
 * A doubly linked list in which each node owns its successor, while back links and the tail are
 * plain pointers. Public calls turn a POSITION into a node, then leave all relinking of single
 * nodes to insert_before and unlink; RemoveAll alone takes the chain apart by itself. A POSITION
 * is the node's address in another type and is checked only for null, so it must come from the
 * same list and its node must still be there.
 */
#pragma once
// CList and the typed lists the suite names (CPtrList, CStringList). A POSITION names one node
// and stays valid until that node is removed. Head and tail calls on an empty list, and null
// positions, throw CInvalidArgException*.

#include "platform/core/types.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/exception.h"
#include "platform/mfc/object.h"
#include "platform/mfc/position.h"

#include <memory>
#include <utility>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
public:
    // nBlockSize is how the device allocates nodes; each node is its own allocation here.
    explicit CList(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
    // Left to the members' own destructors, the chain would be freed recursively, one nested call
    // per node.
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    TYPE& GetHead() { return checked_node(m_head.get())->data; }
    const TYPE& GetHead() const { return checked_node(m_head.get())->data; }
    TYPE& GetTail() { return checked_node(m_tail)->data; }
    const TYPE& GetTail() const { return checked_node(m_tail)->data; }

    // The value is moved out first because unlink frees the node.
    TYPE RemoveHead() {
        Node* node = checked_node(m_head.get());
        TYPE value = std::move(node->data);
        unlink(node);
        return value;
    }
    TYPE RemoveTail() {
        Node* node = checked_node(m_tail);
        TYPE value = std::move(node->data);
        unlink(node);
        return value;
    }
    POSITION AddHead(ARG_TYPE newElement) { return insert_before(m_head.get(), newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return insert_before(nullptr, newElement); }
    // Walks the copy from its tail so that pushing to the front keeps the order: adding [1, 2] to
    // [3, 4] pushes 2, then 1, giving 1, 2, 3, 4.
    void AddHead(const CList* pNewList) {
        CList copy;
        copy.AddTail(checked_list(pNewList)); // pNewList may be this list
        for (Node* n = copy.m_tail; n; n = n->prev)
            AddHead(n->data);
    }
    void AddTail(const CList* pNewList) {
        const CList* src = checked_list(pNewList);
        // The count is fixed before the loop because pNewList may be this list: [1, 2] added to
        // itself ends as 1, 2, 1, 2, where a walk until null would keep meeting its own new nodes.
        INT_PTR count = src->m_count;
        Node* n = src->m_head.get();
        for (INT_PTR i = 0; i < count; ++i, n = n->next.get())
            AddTail(n->data);
    }
    void RemoveAll() {
        // Node by node, so that a long list is not freed by deep recursion.
        while (m_head)
            m_head = std::move(m_head->next);
        // The loop changes only the owning links; a tail left behind would point at a freed node
        // and the next AddTail would write through it.
        m_tail = nullptr;
        m_count = 0;
    }

    POSITION GetHeadPosition() const { return to_pos(m_head.get()); }
    POSITION GetTailPosition() const { return to_pos(m_tail); }
    // The element at rPosition; rPosition moves to the next (or previous) node, null at the end.
    TYPE& GetNext(POSITION& rPosition) {
        Node* node = checked_pos(rPosition);
        // rPosition moves on before the element is returned, so a caller that saved the old
        // position may remove that node and continue the walk.
        rPosition = to_pos(node->next.get());
        return node->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const {
        Node* node = checked_pos(rPosition);
        rPosition = to_pos(node->next.get());
        return node->data;
    }
    TYPE& GetPrev(POSITION& rPosition) {
        Node* node = checked_pos(rPosition);
        rPosition = to_pos(node->prev);
        return node->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const {
        Node* node = checked_pos(rPosition);
        rPosition = to_pos(node->prev);
        return node->data;
    }
    TYPE& GetAt(POSITION position) { return checked_pos(position)->data; }
    const TYPE& GetAt(POSITION position) const { return checked_pos(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { checked_pos(pos)->data = newElement; }
    void RemoveAt(POSITION position) { unlink(checked_pos(position)); }
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
        if (position == nullptr)
            return AddHead(newElement);
        return insert_before(checked_pos(position), newElement);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
        if (position == nullptr)
            return AddTail(newElement);
        // After the tail, next is null, which insert_before takes as an append.
        return insert_before(checked_pos(position)->next.get(), newElement);
    }

    // The first node after startAfter (from the head when null) whose element equals searchValue.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const {
        // The search begins behind startAfter, so passing the last hit back in finds the next
        // match.
        Node* n = startAfter ? checked_pos(startAfter)->next.get() : m_head.get();
        for (; n; n = n->next.get())
            if (n->data == searchValue)
                return to_pos(n);
        return nullptr;
    }
    // Null when nIndex lies outside the list.
    POSITION FindIndex(INT_PTR nIndex) const {
        // This check also keeps the walk below from running off the end; index 2 takes two steps
        // from the head.
        if (nIndex < 0 || nIndex >= m_count)
            return nullptr;
        Node* n = m_head.get();
        while (nIndex-- > 0)
            n = n->next.get();
        return to_pos(n);
    }

private:
    // next owns the following node; prev only refers back, since owning both ways would form a
    // cycle that never frees itself.
    struct Node {
        explicit Node(ARG_TYPE value) : data(value) {}
        std::unique_ptr<Node> next;
        Node* prev = nullptr;
        TYPE data;
    };

    static POSITION to_pos(Node* node) { return reinterpret_cast<POSITION>(node); }
    static Node* checked_node(Node* node) {
        if (node == nullptr)
            AfxThrowInvalidArgException();
        return node;
    }
    static Node* checked_pos(POSITION pos) { return checked_node(reinterpret_cast<Node*>(pos)); }
    static const CList* checked_list(const CList* list) {
        if (list == nullptr)
            AfxThrowInvalidArgException();
        return list;
    }

    // Inserts before `next` (at the tail when null).
    POSITION insert_before(Node* next, ARG_TYPE value) {
        // The node is built before any link changes, so a copy that throws leaves the list as it
        // was.
        auto node = std::make_unique<Node>(value);
        Node* raw = node.get();
        Node* prev = next ? next->prev : m_tail;
        raw->prev = prev;
        // The owning pointer that leads to the insertion point: the previous node's next, or
        // m_head at the front.
        std::unique_ptr<Node>& slot = prev ? prev->next : m_head;
        // The new node must take over the rest of the list before the slot takes the node; the
        // other order would free the rest.
        node->next = std::move(slot);
        slot = std::move(node);
        if (next)
            next->prev = raw;
        else
            m_tail = raw;
        ++m_count;
        return to_pos(raw);
    }
    void unlink(Node* node) {
        Node* prev = node->prev;
        std::unique_ptr<Node>& slot = prev ? prev->next : m_head;
        // Holds the node until the function returns. Its next is moved out first, so only this one
        // node is freed.
        std::unique_ptr<Node> owned = std::move(slot);
        slot = std::move(owned->next);
        if (slot)
            slot->prev = prev;
        else
            m_tail = prev;
        --m_count;
    }

    std::unique_ptr<Node> m_head;
    // Null exactly when the list is empty.
    Node* m_tail = nullptr;
    INT_PTR m_count = 0;
};

// Stores bare pointers; removing a node does not free what its pointer refers to.
class CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};

class CStringList : public CList<CString, const CString&> {
    DECLARE_DYNAMIC(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};
