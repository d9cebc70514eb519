/*
 * Drives the array, list and map templates through short runs of edits and compares the whole
 * contents after them. The items overloads copy an array or a list into a std::vector, so one
 * comparison covers both order and length, and throws_invalid_arg turns a thrown exception pointer
 * into a bool. Steps within a test build on each other: a size or index expected late depends on
 * the edits before it, so a step added in the middle changes the numbers that follow.
 */
#include "platform/mfc/array.h"
#include "platform/mfc/list.h"
#include "platform/mfc/map.h"
#include "platform/mfc/tests/print.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// True when f throws CInvalidArgException*.
bool throws_invalid_arg(const std::function<void()>& f) {
    try {
        f();
    } catch (CInvalidArgException* e) {
        // The exception is thrown as a pointer, so whoever catches it has to dispose of it.
        e->Delete();
        return true;
    }
    // Reached when f returns normally. An exception of an unrelated type is not caught here and
    // fails the test in gtest.
    return false;
}

template <class T, class A>
std::vector<T> items(const CArray<T, A>& a) {
    std::vector<T> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        v.push_back(a[i]);
    return v;
}

// GetNext returns the element at pos and moves pos on, to null after the last one, so the loop has
// no step of its own. An empty list starts at null and gives an empty vector.
template <class T, class A>
std::vector<T> items(const CList<T, A>& l) {
    std::vector<T> v;
    for (POSITION pos = l.GetHeadPosition(); pos;)
        v.push_back(l.GetNext(pos));
    return v;
}

TEST(CArray, AddInsertRemoveAndGrow) {
    CArray<int, int> a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(a.Add(10), 0);
    EXPECT_EQ(a.Add(30), 1);
    a.InsertAt(1, 20);
    // The size is 3 here, so indexes 3 and 4 are filled first and the two 99s land at 5 and 6.
    a.InsertAt(5, 99, 2); // past the end: grows with zeros first
    EXPECT_EQ(items(a), (std::vector<int>{10, 20, 30, 0, 0, 99, 99}));
    a.RemoveAt(3, 2);
    EXPECT_EQ(items(a), (std::vector<int>{10, 20, 30, 99, 99}));
    // The size is 5 here; writing index 7 grows it to 8 and leaves zeros at 5 and 6.
    a.SetAtGrow(7, 5);
    EXPECT_EQ(a.GetSize(), 8);
    EXPECT_EQ(a.GetUpperBound(), 7);
    EXPECT_EQ(a[6], 0);
    a.ElementAt(0) = 11;
    a[1] = 21;
    a.SetAt(2, 31);
    EXPECT_EQ(a.GetAt(0) + a.GetAt(1) + a.GetAt(2), 63);
    a.SetSize(2);
    EXPECT_EQ(items(a), (std::vector<int>{11, 21}));
    // The result is the index of the first appended element, which is the old size. The source
    // grows during the call, so the number of elements to copy must be fixed beforehand.
    EXPECT_EQ(a.Append(a), 2); // appending itself doubles it
    EXPECT_EQ(items(a), (std::vector<int>{11, 21, 11, 21}));
    a.RemoveAll();
    EXPECT_EQ(a.GetCount(), 0);
}

TEST(CArray, IndexesOutsideTheArrayThrow) {
    // With one element, index 0 is the only valid one. RemoveAt(0, 2) starts there but asks for
    // one element too many.
    CArray<CString, const CString&> a;
    a.Add(u"only");
    // The calls sit in lambdas so that they run inside throws_invalid_arg and not while the table
    // is built.
    struct Row {
        const char* what;
        std::function<void()> run;
    } rows[] = {
        {"GetAt past the end", [&] { a.GetAt(1); }},
        {"GetAt negative", [&] { a.GetAt(-1); }},
        {"SetAt past the end", [&] { a.SetAt(1, u"x"); }},
        {"operator[] past the end", [&] { a[5] = u"x"; }},
        {"RemoveAt past the end", [&] { a.RemoveAt(0, 2); }},
        {"SetSize negative", [&] { a.SetSize(-1); }},
        {"InsertAt negative", [&] { a.InsertAt(-1, u"x"); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_TRUE(throws_invalid_arg(r.run));
    }
    // The refused calls must leave the array as it was, including those that would have assigned
    // or inserted.
    EXPECT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a[0], u"only");
}

TEST(CArray, TypedArrays) {
    CDWordArray dwords;
    dwords.Add(0xFFFFFFFFu);
    dwords.SetSize(3);
    EXPECT_EQ(items(dwords), (std::vector<DWORD>{0xFFFFFFFFu, 0, 0}));
    CByteArray bytes;
    bytes.SetSize(4);
    bytes[3] = 0x5C;
    EXPECT_EQ(bytes.GetData()[3], 0x5C);
    int x = 0;
    CPtrArray pointers;
    pointers.Add(&x);
    pointers.SetSize(2);
    EXPECT_EQ(pointers[0], &x);
    EXPECT_EQ(pointers[1], nullptr);
    EXPECT_STREQ(dwords.GetRuntimeClass()->m_lpszClassName, "CDWordArray");
    EXPECT_TRUE(pointers.IsKindOf(RUNTIME_CLASS(CObject)));
}

TEST(CList, HeadTailAndPositions) {
    CList<int, int> l;
    l.AddTail(2);
    l.AddTail(3);
    POSITION one = l.AddHead(1);
    EXPECT_EQ(items(l), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(l.GetHead(), 1);
    EXPECT_EQ(l.GetTail(), 3);
    l.InsertAfter(one, 15);
    l.InsertBefore(l.GetTailPosition(), 25);
    EXPECT_EQ(items(l), (std::vector<int>{1, 15, 2, 25, 3}));
    EXPECT_EQ(l.GetAt(l.FindIndex(3)), 25);
    EXPECT_EQ(l.FindIndex(5), nullptr);
    POSITION two = l.Find(2);
    ASSERT_NE(two, nullptr);
    // The search begins after the given position, so the 2 at that position is not found again.
    EXPECT_EQ(l.Find(2, two), nullptr);
    l.SetAt(two, 20);

    // Removing while walking: keep the position of the current element before GetNext.
    for (POSITION pos = l.GetHeadPosition(); pos;) {
        POSITION current = pos;
        // 15 and 25 leave a remainder of 5 and are removed; 1, 20 and 3 stay.
        if (l.GetNext(pos) % 10 == 5)
            l.RemoveAt(current);
    }
    EXPECT_EQ(items(l), (std::vector<int>{1, 20, 3}));

    std::vector<int> backwards;
    for (POSITION pos = l.GetTailPosition(); pos;)
        backwards.push_back(l.GetPrev(pos));
    EXPECT_EQ(backwards, (std::vector<int>{3, 20, 1}));

    EXPECT_EQ(l.RemoveHead(), 1);
    EXPECT_EQ(l.RemoveTail(), 3);
    EXPECT_EQ(l.GetCount(), 1);
    // Only 20 is left by now. A copy loop that kept following the growing tail would never end.
    l.AddTail(&l); // a list appended to itself
    EXPECT_EQ(items(l), (std::vector<int>{20, 20}));
    l.RemoveAll();
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_EQ(l.GetHeadPosition(), nullptr);
    EXPECT_TRUE(throws_invalid_arg([&] { l.RemoveHead(); }));
    EXPECT_TRUE(throws_invalid_arg([&] { l.GetTail(); }));
}

TEST(CList, LongListsFreeWithoutDeepRecursion) {
    // The list is freed when l goes out of scope, so the destructor is the real subject here: one
    // recursive call per node could exhaust the stack.
    CPtrList l;
    for (int i = 0; i < 200000; ++i)
        l.AddTail(static_cast<void*>(nullptr));
    EXPECT_EQ(l.GetCount(), 200000);
}

TEST(CList, StringList) {
    CStringList names;
    names.AddTail(u"A-1");
    names.AddTail(CString(u"B"));
    names.AddHead(u"12-3");
    EXPECT_NE(names.Find(u"B"), nullptr);
    EXPECT_EQ(names.Find(u"C"), nullptr);
    CStringList more;
    more.AddTail(u"Z");
    names.AddHead(&more);
    std::vector<CString> expected = {u"Z", u"12-3", u"A-1", u"B"};
    EXPECT_EQ(items(names), expected);
    EXPECT_STREQ(names.GetRuntimeClass()->m_lpszClassName, "CStringList");
}

TEST(CMap, LookupSetRemove) {
    CMap<int, int, CString, LPCTSTR> m;
    CString value;
    EXPECT_FALSE(m.Lookup(1, value));
    m.SetAt(1, u"one");
    m[2] = u"two";
    // Key 1 exists already, so its value is replaced and the count stays at 2.
    m.SetAt(1, u"ONE");
    EXPECT_EQ(m.GetCount(), 2);
    ASSERT_TRUE(m.Lookup(1, value));
    EXPECT_EQ(value, u"ONE");
    EXPECT_TRUE(m[3].IsEmpty()); // operator[] inserts
    EXPECT_EQ(m.GetCount(), 3);
    EXPECT_TRUE(m.RemoveKey(2));
    EXPECT_FALSE(m.RemoveKey(2));
    EXPECT_FALSE(m.Lookup(2, value));
    EXPECT_EQ(m.GetHashTableSize(), 17u);

    // Keys are stored as CString but passed as pointers, so a lookup has to go by the text. Case
    // matters, as the failed lookup of stn-1 shows.
    CMap<CString, LPCTSTR, int, int> byName;
    byName[u"STN-1"] = 5;
    int n = 0;
    EXPECT_TRUE(byName.Lookup(u"STN-1", n));
    EXPECT_EQ(n, 5);
    EXPECT_FALSE(byName.Lookup(u"stn-1", n));
}

TEST(CMap, IterationFollowsTheHashTable) {
    // With 17 buckets and the key shifted right by 4 as the hash, keys 1..15 share bucket 0,
    // 16..31 bucket 1 and 32..40 bucket 2; each bucket lists its newest key first.
    CMap<int, int, int, int> m;
    for (int k = 1; k <= 40; ++k)
        m.SetAt(k, k * 10);
    std::vector<int> order;
    POSITION pos = m.GetStartPosition();
    while (pos) {
        int key = 0;
        int value = 0;
        m.GetNextAssoc(pos, key, value);
        EXPECT_EQ(value, key * 10);
        order.push_back(key);
    }
    // Built bucket by bucket in the order the walk visits them: 15 down to 1, 31 down to 16, 40
    // down to 32.
    std::vector<int> expected;
    for (int k = 15; k >= 1; --k)
        expected.push_back(k);
    for (int k = 31; k >= 16; --k)
        expected.push_back(k);
    for (int k = 40; k >= 32; --k)
        expected.push_back(k);
    EXPECT_EQ(order, expected);

    // The map has to be emptied first, because the table size can change only while there are no
    // entries.
    m.RemoveAll();
    EXPECT_EQ(m.GetStartPosition(), nullptr);
    m.InitHashTable(7);
    EXPECT_EQ(m.GetHashTableSize(), 7u);
    m.SetAt(1, 1);
    m.InitHashTable(31); // ignored once the map holds entries
    EXPECT_EQ(m.GetHashTableSize(), 7u);
    POSITION none = nullptr;
    int k = 0;
    int v = 0;
    EXPECT_TRUE(throws_invalid_arg([&] { m.GetNextAssoc(none, k, v); }));
}

} // namespace
