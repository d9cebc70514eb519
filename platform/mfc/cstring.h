#pragma once
// CString: a UTF-16 text with value semantics. It is one pointer wide, as records that carry it
// across library boundaries expect, and all its code lives in olza_mfc but the inline wrappers
// that tell a resource lookup which module asked (module_anchor.h).
//
// Narrow texts (const char*) are code page 932, the device's ANSI page. Index arguments are
// clamped the way the class library clamps them (Mid(-1, 2) is Mid(0, 2), Left(99) is the whole
// text); GetAt, SetAt and operator[] outside the text throw CInvalidArgException*.
//
// Do not pass a CString itself through "..." (Format and the like): pass (LPCTSTR)s or
// s.GetString(). Targets that link olza_mfc get -Wconditionally-supported, which makes that
// mistake a compile error instead of garbage on the screen.

#include "platform/core/types.h"
#include "platform/kernel/module_anchor.h"

#include <cstdarg>
#include <memory>
#include <string>
#include <string_view>

class CString {
    // An address in the module of the code that asked for a string resource.
    struct FromModule {
        const void* anchor;
    };

public:
    CString();
    CString(const CString& other);
    CString(CString&& other) noexcept;
    // A null text is empty; a small integer (MAKEINTRESOURCE) loads that string resource.
    OLZA_MODULE_LOCAL CString(LPCTSTR psz) : CString(psz, FromModule{&olza::module_anchor}) {}
    CString(LPCTSTR pch, int nLength);
    CString(TCHAR ch, int nRepeat = 1);
    // Code page 932.
    OLZA_MODULE_LOCAL CString(const char* psz) : CString(psz, FromModule{&olza::module_anchor}) {}
    CString(const char* pch, int nLength);
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    OLZA_MODULE_LOCAL CString& operator=(LPCTSTR psz) { return assign_or_load(psz, &olza::module_anchor); }
    CString& operator=(TCHAR ch);
    CString& operator=(const char* psz);

    int GetLength() const;
    BOOL IsEmpty() const;
    void Empty();
    LPCTSTR GetString() const;
    operator LPCTSTR() const { return GetString(); }

    TCHAR GetAt(int nIndex) const;
    void SetAt(int nIndex, TCHAR ch);
    TCHAR operator[](int nIndex) const { return GetAt(nIndex); }

    CString& operator+=(const CString& s);
    CString& operator+=(LPCTSTR psz);
    CString& operator+=(TCHAR ch);
    CString& operator+=(const char* psz);

    // Code-unit order, as the device's string compare; -1, 0 or 1. A null text is empty.
    int Compare(LPCTSTR psz) const;
    int CompareNoCase(LPCTSTR psz) const;
    // The "C" locale collates by code unit.
    int Collate(LPCTSTR psz) const;
    int CollateNoCase(LPCTSTR psz) const;

    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCTSTR pszCharSet) const;
    CString SpanExcluding(LPCTSTR pszCharSet) const;

    // -1 when not found or when iStart lies outside the text.
    int Find(TCHAR ch, int iStart = 0) const;
    int Find(LPCTSTR pszSub, int iStart = 0) const;
    int ReverseFind(TCHAR ch) const;
    int FindOneOf(LPCTSTR pszCharSet) const;

    // Each returns the number of replacements or removals; the new length for Insert and Delete.
    int Replace(TCHAR chOld, TCHAR chNew);
    int Replace(LPCTSTR pszOld, LPCTSTR pszNew);
    int Remove(TCHAR ch);
    int Insert(int iIndex, TCHAR ch);
    int Insert(int iIndex, LPCTSTR psz);
    int Delete(int iIndex, int nCount = 1);

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // White space is ASCII white space and the ideographic space U+3000.
    CString& Trim();
    CString& Trim(TCHAR chTarget);
    CString& Trim(LPCTSTR pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(TCHAR chTarget);
    CString& TrimLeft(LPCTSTR pszTargets);
    CString& TrimRight();
    CString& TrimRight(TCHAR chTarget);
    CString& TrimRight(LPCTSTR pszTargets);

    // The next token after iStart, skipping leading delimiters; iStart moves past it. When no
    // token is left the result is empty and iStart becomes -1.
    CString Tokenize(LPCTSTR pszTokens, int& iStart) const;

    // printf-style through the platform formatter ("C" locale; %s takes a UTF-16 text).
    void Format(LPCTSTR pszFormat, ...);
    OLZA_MODULE_LOCAL void Format(UINT nFormatID, ...) {
        va_list args;
        va_start(args, nFormatID);
        format_from(nFormatID, &olza::module_anchor, args);
        va_end(args);
    }
    void FormatV(LPCTSTR pszFormat, va_list args);
    void AppendFormat(LPCTSTR pszFormat, ...);

    // The buffer holds at least nMinBufferLength units plus a terminator and stays valid until
    // ReleaseBuffer; ReleaseBuffer(-1) takes the text up to the first terminator in it.
    LPTSTR GetBuffer();
    LPTSTR GetBuffer(int nMinBufferLength);
    LPTSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);

    // The string of that id from the resources, through olza::mfc_load_string_hook; the calling
    // code's module is searched first.
    OLZA_MODULE_LOCAL BOOL LoadString(UINT nID) { return load_string(nID, &olza::module_anchor); }

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCTSTR b);
    friend CString operator+(LPCTSTR a, const CString& b);
    friend CString operator+(const CString& a, TCHAR b);
    friend CString operator+(TCHAR a, const CString& b);

private:
    CString(LPCTSTR psz, FromModule from);
    CString(const char* psz, FromModule from);
    CString& assign_or_load(LPCTSTR psz, const void* module_anchor);
    void format_from(UINT nFormatID, const void* module_anchor, va_list args);
    BOOL load_string(UINT nID, const void* module_anchor);
    std::u16string& text();
    std::u16string_view view() const;
    void assign(std::u16string_view s);

    // Null while empty.
    std::unique_ptr<std::u16string> m_text;
};

static_assert(sizeof(CString) == sizeof(void*));

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCTSTR b);
bool operator==(LPCTSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCTSTR b);
bool operator!=(LPCTSTR a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, LPCTSTR b);
bool operator<(LPCTSTR a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator>(const CString& a, LPCTSTR b);
bool operator>(LPCTSTR a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator<=(const CString& a, LPCTSTR b);
bool operator<=(LPCTSTR a, const CString& b);
bool operator>=(const CString& a, const CString& b);
bool operator>=(const CString& a, LPCTSTR b);
bool operator>=(LPCTSTR a, const CString& b);
