/*
 * Holds a UTF-16 text behind one owning pointer and gives it search, edit, trim, format and
 * compare operations. view() reads it and takes a null pointer as empty text; text() allocates the
 * string on first need for a change; assign() replaces the content and frees the string when the
 * new text is empty. Where a lone pointer is taken as the whole text, a value below 65536 names a
 * string resource, which load_string fetches through a hook. Copies are deep, so pointers and
 * views into a text hold only until that text changes.
 */
#include "platform/mfc/cstring.h"

#include "platform/core/codepage.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/mfc/exception.h"
#include "platform/mfc/hooks.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// What GetString hands out while nothing is allocated, so that callers get a terminated text and
// not null.
const char16_t kEmpty[] = u"";

// The null test is needed because a string_view must not be built from a null pointer. The result
// borrows the caller's text.
std::u16string_view view_of(LPCTSTR psz) {
    return psz ? std::u16string_view(psz) : std::u16string_view();
}

// MAKEINTRESOURCE(id) in place of a text: the class library loads that string.
bool is_resource_id(const void* p) {
    auto v = reinterpret_cast<uintptr_t>(p);
    // An id fills only the low 16 bits: 101 gives v >> 16 == 0 and is an id. Null is excluded and
    // goes on as an empty text.
    return v != 0 && (v >> 16) == 0;
}

// Meaningful only after is_resource_id said yes; the cast would cut a real 64-bit address.
UINT resource_id_of(const void* p) {
    return static_cast<UINT>(reinterpret_cast<uintptr_t>(p));
}

// Clamps to what an int can carry. Callers test for npos first, since npos would come out as
// INT_MAX and not as -1.
int length_of(size_t n) {
    return n > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

// Brings a compare result of any size to -1, 0 or 1: for 7 it is 1 - 0, for -3 it is 0 - 1.
int sign_of(int r) {
    return (r > 0) - (r < 0);
}

// The range from \t to \r takes in line feed, vertical tab and form feed as well.
bool is_trim_space(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u3000';
}

} // namespace

CString::CString() = default;

CString::CString(const CString& other) {
    assign(other.view());
}

// Leaves the source with a null pointer, which is a valid empty text that can be used again.
CString::CString(CString&& other) noexcept : m_text(std::move(other.m_text)) {}

// m_text starts null, so a string that cannot be loaded gives an empty text and no exception.
CString::CString(LPCTSTR psz, FromModule from) {
    if (is_resource_id(psz))
        load_string(resource_id_of(psz), from.anchor);
    else
        assign(view_of(psz));
}

CString::CString(LPCTSTR pch, int nLength) {
    // Null with length 0 is accepted as an empty text; null with a positive length throws.
    if (nLength < 0 || (pch == nullptr && nLength > 0))
        AfxThrowInvalidArgException();
    assign(std::u16string_view(pch ? pch : kEmpty, static_cast<size_t>(nLength)));
}

CString::CString(TCHAR ch, int nRepeat) {
    // A zero or negative count leaves the text empty.
    if (nRepeat > 0)
        m_text = std::make_unique<std::u16string>(static_cast<size_t>(nRepeat), ch);
}

CString::CString(const char* psz, FromModule from) {
    if (is_resource_id(psz))
        load_string(resource_id_of(psz), from.anchor);
    else if (psz)
        assign(olza::cp932_to_utf16(psz));
}

// nLength counts bytes, not characters: two double-byte characters need 4 and come out as 2 UTF-16
// units.
CString::CString(const char* pch, int nLength) {
    if (nLength < 0 || (pch == nullptr && nLength > 0))
        AfxThrowInvalidArgException();
    if (nLength > 0)
        assign(olza::cp932_to_utf16(std::string_view(pch, static_cast<size_t>(nLength))));
}

CString::~CString() = default;

CString& CString::operator=(const CString& other) {
    if (this != &other)
        assign(other.view());
    return *this;
}

CString& CString::operator=(CString&& other) noexcept {
    m_text = std::move(other.m_text);
    return *this;
}

CString& CString::assign_or_load(LPCTSTR psz, const void* module_anchor) {
    if (is_resource_id(psz)) {
        // Emptied first, because load_string leaves the text alone on failure; without this the
        // old text would survive a failed assignment.
        Empty();
        load_string(resource_id_of(psz), module_anchor);
    } else {
        assign(view_of(psz));
    }
    return *this;
}

CString& CString::operator=(TCHAR ch) {
    assign(std::u16string_view(&ch, 1));
    return *this;
}

CString& CString::operator=(const char* psz) {
    *this = CString(psz);
    return *this;
}

// Allocates even if the caller then adds nothing, so a set m_text does not prove that there is
// text. Test emptiness through view() or IsEmpty().
std::u16string& CString::text() {
    if (!m_text)
        m_text = std::make_unique<std::u16string>();
    return *m_text;
}

std::u16string_view CString::view() const {
    return m_text ? std::u16string_view(*m_text) : std::u16string_view();
}

void CString::assign(std::u16string_view s) {
    if (s.empty()) {
        // Gives the memory back, so pointers from an earlier GetString or GetBuffer end here too.
        m_text.reset();
        return;
    }
    // The source may lie inside this very text; the string's own assign copes with that.
    text().assign(s.data(), s.size());
}

int CString::GetLength() const {
    return length_of(view().size());
}

BOOL CString::IsEmpty() const {
    return view().empty();
}

void CString::Empty() {
    m_text.reset();
}

LPCTSTR CString::GetString() const {
    return m_text ? m_text->c_str() : kEmpty;
}

TCHAR CString::GetAt(int nIndex) const {
    // nIndex equal to the length throws as well; the terminator cannot be read this way.
    if (nIndex < 0 || nIndex >= GetLength())
        AfxThrowInvalidArgException();
    return view()[static_cast<size_t>(nIndex)];
}

void CString::SetAt(int nIndex, TCHAR ch) {
    if (nIndex < 0 || nIndex >= GetLength())
        AfxThrowInvalidArgException();
    text()[static_cast<size_t>(nIndex)] = ch;
}

CString& CString::operator+=(const CString& s) {
    // The test keeps adding nothing to an empty text from allocating a string.
    if (!s.IsEmpty())
        text().append(s.view());
    return *this;
}

CString& CString::operator+=(LPCTSTR psz) {
    auto v = view_of(psz);
    if (!v.empty())
        text().append(v.data(), v.size());
    return *this;
}

CString& CString::operator+=(TCHAR ch) {
    text().push_back(ch);
    return *this;
}

CString& CString::operator+=(const char* psz) {
    return *this += CString(psz);
}

// Works on terminated texts, so units after an embedded terminator take no part. The comparison
// operators below all rest on this result.
int CString::Compare(LPCTSTR psz) const {
    return sign_of(wcscmp(GetString(), psz ? psz : kEmpty));
}

int CString::CompareNoCase(LPCTSTR psz) const {
    return sign_of(_wcsicmp(GetString(), psz ? psz : kEmpty));
}

int CString::Collate(LPCTSTR psz) const {
    return Compare(psz);
}

int CString::CollateNoCase(LPCTSTR psz) const {
    return CompareNoCase(psz);
}

CString CString::Mid(int nFirst) const {
    // The whole length is a count that is large enough from any start; the other overload cuts it
    // to what is left.
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const {
    const int length = GetLength();
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    if (nFirst >= length)
        return CString();
    // Summed in 64 bits so that a huge count cannot overflow: Mid(2, INT_MAX) on 5 units finds the
    // sum above 5 and sets nCount to 3.
    if (static_cast<int64_t>(nFirst) + nCount > length)
        nCount = length - nFirst;
    CString r;
    r.assign(view().substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount)));
    return r;
}

CString CString::Left(int nCount) const {
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const {
    const int length = GetLength();
    if (nCount < 0)
        nCount = 0;
    // With the count held to the length, the start cannot go negative. Right(2) of 5 units is
    // Mid(3, 2).
    if (nCount > length)
        nCount = length;
    return Mid(length - nCount, nCount);
}

CString CString::SpanIncluding(LPCTSTR pszCharSet) const {
    // Finds the first unit outside the set: "123abc" with the ten digits gives 3, so "123". If
    // none lies outside, the whole text is returned; an empty set returns nothing.
    size_t n = view().find_first_not_of(view_of(pszCharSet));
    return Left(n == std::u16string_view::npos ? GetLength() : length_of(n));
}

CString CString::SpanExcluding(LPCTSTR pszCharSet) const {
    auto set = view_of(pszCharSet);
    // An empty or null set stops nowhere, so the whole text comes back.
    size_t n = set.empty() ? std::u16string_view::npos : view().find_first_of(set);
    return Left(n == std::u16string_view::npos ? GetLength() : length_of(n));
}

int CString::Find(TCHAR ch, int iStart) const {
    // A start at the very end is refused, as no unit stands there.
    if (iStart < 0 || iStart >= GetLength())
        return -1;
    size_t pos = view().find(ch, static_cast<size_t>(iStart));
    return pos == std::u16string_view::npos ? -1 : length_of(pos);
}

int CString::Find(LPCTSTR pszSub, int iStart) const {
    // Unlike the single-character search, a start equal to the length is allowed, so an empty
    // pszSub is found at the end.
    if (pszSub == nullptr || iStart < 0 || iStart > GetLength())
        return -1;
    size_t pos = view().find(std::u16string_view(pszSub), static_cast<size_t>(iStart));
    return pos == std::u16string_view::npos ? -1 : length_of(pos);
}

int CString::ReverseFind(TCHAR ch) const {
    size_t pos = view().rfind(ch);
    return pos == std::u16string_view::npos ? -1 : length_of(pos);
}

int CString::FindOneOf(LPCTSTR pszCharSet) const {
    auto set = view_of(pszCharSet);
    if (set.empty())
        return -1;
    size_t pos = view().find_first_of(set);
    return pos == std::u16string_view::npos ? -1 : length_of(pos);
}

int CString::Replace(TCHAR chOld, TCHAR chNew) {
    if (chOld == chNew || IsEmpty())
        return 0;
    int count = 0;
    for (auto& c : text()) {
        if (c == chOld) {
            c = chNew;
            ++count;
        }
    }
    return count;
}

// Copies the stretches between hits and puts pszNew in place of each hit. The search goes on after
// the hit in the old text, so inserted text is not searched again: "a" to "aa" in "aba" gives
// "aabaa" and 2.
int CString::Replace(LPCTSTR pszOld, LPCTSTR pszNew) {
    auto from = view_of(pszOld);
    // An empty pszOld must stop here: it would match at each position without moving the search
    // forward.
    if (from.empty() || IsEmpty())
        return 0;
    auto to = view_of(pszNew);
    // Built apart, so that pszOld or pszNew may point into this text.
    std::u16string result;
    // A view into m_text, so the text must stay unchanged until the assign below.
    auto source = view();
    int count = 0;
    size_t at = 0;
    for (size_t hit; (hit = source.find(from, at)) != std::u16string_view::npos; at = hit + from.size()) {
        result.append(source.substr(at, hit - at));
        result.append(to);
        ++count;
    }
    // With no hit the text is not touched, and pointers into it stay valid.
    if (count == 0)
        return 0;
    result.append(source.substr(at));
    assign(result);
    return count;
}

int CString::Remove(TCHAR ch) {
    if (IsEmpty())
        return 0;
    auto& t = text();
    // std::remove only moves the kept units forward; the tail from end on is then counted and cut
    // off.
    auto end = std::remove(t.begin(), t.end(), ch);
    int count = static_cast<int>(t.end() - end);
    t.erase(end, t.end());
    return count;
}

int CString::Insert(int iIndex, TCHAR ch) {
    return Insert(iIndex, CString(ch, 1));
}

int CString::Insert(int iIndex, LPCTSTR psz) {
    auto add = view_of(psz);
    if (add.empty())
        return GetLength();
    // A negative index inserts at the front, one past the end appends.
    iIndex = std::clamp(iIndex, 0, GetLength());
    std::u16string copy(add); // psz may point into this text
    text().insert(static_cast<size_t>(iIndex), copy);
    return GetLength();
}

int CString::Delete(int iIndex, int nCount) {
    const int length = GetLength();
    if (iIndex < 0)
        iIndex = 0;
    if (nCount > 0 && iIndex < length) {
        // Taken as a difference, which cannot overflow: Delete(3, 10) on 5 units removes 2.
        nCount = std::min(nCount, length - iIndex);
        text().erase(static_cast<size_t>(iIndex), static_cast<size_t>(nCount));
    }
    return GetLength();
}

CString& CString::MakeUpper() {
    if (m_text)
        for (auto& c : *m_text)
            c = towupper(c);
    return *this;
}

CString& CString::MakeLower() {
    if (m_text)
        for (auto& c : *m_text)
            c = towlower(c);
    return *this;
}

CString& CString::MakeReverse() {
    if (m_text)
        std::reverse(m_text->begin(), m_text->end());
    return *this;
}

namespace {

// Returns a narrower view of the same units without copying; the callers hand it to assign, which
// makes the change.
template <typename Pred>
std::u16string_view trim_left_if(std::u16string_view v, Pred is_target) {
    size_t n = 0;
    while (n < v.size() && is_target(v[n]))
        ++n;
    return v.substr(n);
}

template <typename Pred>
std::u16string_view trim_right_if(std::u16string_view v, Pred is_target) {
    size_t n = v.size();
    while (n > 0 && is_target(v[n - 1]))
        --n;
    return v.substr(0, n);
}

// The predicate holds a view and not a copy, so the set must outlive it. An empty set matches
// nothing and trims nothing.
auto in_set(std::u16string_view set) {
    return [set](char16_t c) { return set.find(c) != std::u16string_view::npos; };
}

auto is_char(TCHAR target) {
    return [target](char16_t c) { return c == target; };
}

} // namespace

CString& CString::Trim() {
    // The result is the same in either order, but cutting the tail first leaves fewer units for
    // TrimLeft to move.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(TCHAR chTarget) {
    return TrimRight(chTarget).TrimLeft(chTarget);
}

CString& CString::Trim(LPCTSTR pszTargets) {
    return TrimRight(pszTargets).TrimLeft(pszTargets);
}

CString& CString::TrimLeft() {
    assign(trim_left_if(view(), is_trim_space));
    return *this;
}

CString& CString::TrimLeft(TCHAR chTarget) {
    assign(trim_left_if(view(), is_char(chTarget)));
    return *this;
}

CString& CString::TrimLeft(LPCTSTR pszTargets) {
    assign(trim_left_if(view(), in_set(view_of(pszTargets))));
    return *this;
}

CString& CString::TrimRight() {
    assign(trim_right_if(view(), is_trim_space));
    return *this;
}

CString& CString::TrimRight(TCHAR chTarget) {
    assign(trim_right_if(view(), is_char(chTarget)));
    return *this;
}

CString& CString::TrimRight(LPCTSTR pszTargets) {
    assign(trim_right_if(view(), in_set(view_of(pszTargets))));
    return *this;
}

// On "a,,b" with "," and iStart 0 the first call returns "a" and sets iStart to 2; the second
// skips the other comma, returns "b" and sets 5; the third finds 5 past the length, sets -1 and
// returns an empty text. A found token has at least one unit.
CString CString::Tokenize(LPCTSTR pszTokens, int& iStart) const {
    const int length = GetLength();
    if (iStart < 0 || iStart >= length) {
        iStart = -1;
        return CString();
    }
    auto delimiters = view_of(pszTokens);
    auto v = view();
    size_t from = v.find_first_not_of(delimiters, static_cast<size_t>(iStart));
    if (from == std::u16string_view::npos) {
        iStart = -1;
        return CString();
    }
    // Without delimiters the rest of the text is one token.
    size_t to = delimiters.empty() ? v.size() : v.find_first_of(delimiters, from);
    if (to == std::u16string_view::npos)
        to = v.size();
    // Past the delimiter that ended the token (past the end when the text ended it).
    iStart = length_of(to + 1);
    CString r;
    r.assign(v.substr(from, to - from));
    return r;
}

void CString::Format(LPCTSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::format_from(UINT nFormatID, const void* module_anchor, va_list args) {
    CString format;
    // Loaded into a local, so this text is still whole while FormatV reads arguments that may
    // point into it.
    if (!format.load_string(nFormatID, module_anchor)) {
        Empty();
        return;
    }
    FormatV(format, args);
}

void CString::FormatV(LPCTSTR pszFormat, va_list args) {
    if (pszFormat == nullptr) {
        Empty();
        return;
    }
    // Formatting is finished before assign changes m_text, so an argument may be this text's own
    // GetString().
    assign(olza::vformat(pszFormat, args));
}

void CString::AppendFormat(LPCTSTR pszFormat, ...) {
    // A null format keeps the text here, whereas FormatV empties it.
    if (pszFormat == nullptr)
        return;
    va_list args;
    va_start(args, pszFormat);
    std::u16string more = olza::vformat(pszFormat, args);
    va_end(args);
    if (!more.empty())
        text().append(more);
}

LPTSTR CString::GetBuffer() {
    // Goes through text() so that even an empty text yields writable memory, not the constant that
    // GetString returns.
    return text().data();
}

LPTSTR CString::GetBuffer(int nMinBufferLength) {
    auto& t = text();
    // Only grows; a longer text keeps its length. Until ReleaseBuffer, GetLength counts the
    // filling too: after GetBuffer(10) on "abc" it is 10.
    if (nMinBufferLength > 0 && t.size() < static_cast<size_t>(nMinBufferLength))
        t.resize(
            static_cast<size_t>(nMinBufferLength)); // zero-filled, so ReleaseBuffer(-1) finds the old end
    return t.data();
}

LPTSTR CString::GetBufferSetLength(int nNewLength) {
    auto& t = text();
    // Sets the length at once: a shorter one cuts the text, a longer one adds zero units, a
    // negative one counts as 0.
    t.resize(static_cast<size_t>(std::max(nNewLength, 0)));
    return t.data();
}

// Ends direct writing by fixing the length. After GetBuffer(10) and writing "hello", the default
// -1 finds the terminator at 5.
void CString::ReleaseBuffer(int nNewLength) {
    if (!m_text)
        return;
    auto& t = *m_text;
    size_t n;
    if (nNewLength < 0) {
        n = t.find(u'\0');
        if (n == std::u16string::npos)
            n = t.size();
    } else {
        // Cannot lengthen the text beyond what GetBuffer provided.
        n = std::min(static_cast<size_t>(nNewLength), t.size());
    }
    t.resize(n);
    if (n == 0)
        m_text.reset();
}

// The hook fills a separate object that is moved in only on success, so a failed lookup, or no
// hook at all, leaves this text as it was.
BOOL CString::load_string(UINT nID, const void* module_anchor) {
    auto hook = olza::mfc_load_string_hook;
    if (hook == nullptr)
        return FALSE;
    CString loaded;
    if (!hook(nID, loaded, module_anchor))
        return FALSE;
    *this = std::move(loaded);
    return TRUE;
}

CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, LPCTSTR b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(LPCTSTR a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, TCHAR b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(TCHAR a, const CString& b) {
    CString r(a, 1);
    r += b;
    return r;
}

bool operator==(const CString& a, const CString& b) {
    return a.Compare(b) == 0;
}
bool operator==(const CString& a, LPCTSTR b) {
    return a.Compare(b) == 0;
}
// With the plain text on the left the operands are swapped, so the ordering operators of this form
// test the opposite sign: a < b becomes b.Compare(a) > 0.
bool operator==(LPCTSTR a, const CString& b) {
    return b.Compare(a) == 0;
}
bool operator!=(const CString& a, const CString& b) {
    return a.Compare(b) != 0;
}
bool operator!=(const CString& a, LPCTSTR b) {
    return a.Compare(b) != 0;
}
bool operator!=(LPCTSTR a, const CString& b) {
    return b.Compare(a) != 0;
}
bool operator<(const CString& a, const CString& b) {
    return a.Compare(b) < 0;
}
bool operator<(const CString& a, LPCTSTR b) {
    return a.Compare(b) < 0;
}
bool operator<(LPCTSTR a, const CString& b) {
    return b.Compare(a) > 0;
}
bool operator>(const CString& a, const CString& b) {
    return a.Compare(b) > 0;
}
bool operator>(const CString& a, LPCTSTR b) {
    return a.Compare(b) > 0;
}
bool operator>(LPCTSTR a, const CString& b) {
    return b.Compare(a) < 0;
}
bool operator<=(const CString& a, const CString& b) {
    return a.Compare(b) <= 0;
}
bool operator<=(const CString& a, LPCTSTR b) {
    return a.Compare(b) <= 0;
}
bool operator<=(LPCTSTR a, const CString& b) {
    return b.Compare(a) >= 0;
}
bool operator>=(const CString& a, const CString& b) {
    return a.Compare(b) >= 0;
}
bool operator>=(const CString& a, LPCTSTR b) {
    return a.Compare(b) >= 0;
}
bool operator>=(LPCTSTR a, const CString& b) {
    return b.Compare(a) <= 0;
}
