/*
 * Reads and writes lines of code page 932 text on top of CFile. Line reads take single bytes from
 * a block buffer that peek_byte refills, so the underlying file position stands at the end of the
 * buffer, ahead of where the caller has read. The unread tail, from m_readPos to the buffer's end,
 * is the difference, and each operation that depends on the position must allow for it. Writing,
 * seeking and resizing first give the tail back, Read uses it up, and Close and Abort discard it.
 */
#include "platform/mfc/stdio_file.h"

#include "platform/core/codepage.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

constexpr UINT kReadAhead = 4096;

// The second byte of a double-byte character; never a line end, so a broken character cannot
// swallow one.
bool is_trail_byte(int b) {
    // The -1 that peek_byte gives at the end of the file lies outside both ranges, so a lead byte
    // that ends the file is stored alone.
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

} // namespace

CStdioFile::CStdioFile() = default;

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) {
    CFileException error;
    if (!CStdioFile::Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // The text and binary flags matter only to this class and are removed before CFile sees them.
    // A failed open returns before the mode and the buffer are touched.
    if (!CFile::Open(lpszFileName, nOpenFlags & ~(typeText | typeBinary), pError))
        return FALSE;
    m_textMode = (nOpenFlags & typeBinary) == 0;
    m_readAhead.clear();
    m_readPos = 0;
    return TRUE;
}

int CStdioFile::peek_byte() {
    if (m_readPos == m_readAhead.size()) {
        m_readAhead.resize(kReadAhead);
        m_readPos = 0;
        UINT got = 0;
        try {
            got = CFile::Read(m_readAhead.data(), kReadAhead);
        } catch (...) {
            // The buffer was already grown to a full block of zero bytes; left like that, the next
            // call would hand them out as file content.
            m_readAhead.clear();
            throw;
        }
        // Cut to what was read, so the buffer's size marks where valid bytes end. At the end of
        // the file it is empty, and a later call tries the file again.
        m_readAhead.resize(got);
        if (got == 0)
            return -1;
    }
    // Unsigned, so that a byte 0xFF comes back as 255 and is not taken for the -1 of the end.
    return static_cast<unsigned char>(m_readAhead[m_readPos]);
}

int CStdioFile::get_byte() {
    int b = peek_byte();
    if (b >= 0)
        ++m_readPos;
    return b;
}

void CStdioFile::drop_read_ahead() {
    // After a 20-byte line from a full 4096-byte block, 4076 bytes are unread and the file moves
    // back from 4096 to 20.
    size_t unread = m_readAhead.size() - m_readPos;
    m_readAhead.clear();
    m_readPos = 0;
    if (unread > 0)
        CFile::Seek(-static_cast<LONGLONG>(unread), current);
}

BOOL CStdioFile::ReadString(CString& rString) {
    std::string line;
    bool any = false;
    bool ended = false;
    for (int b; (b = get_byte()) >= 0;) {
        any = true;
        if (b == '\n') {
            ended = true;
            break;
        }
        line.push_back(static_cast<char>(b));
    }
    if (!any) {
        rString.Empty();
        return FALSE;
    }
    // A CR is dropped only as part of a CR LF pair: "ab" CR LF gives "ab", but a CR that is the
    // file's last byte stays in the text.
    if (m_textMode && ended && !line.empty() && line.back() == '\r')
        line.pop_back();
    rString = CString(line.data(), static_cast<int>(line.size()));
    return TRUE;
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax) {
    if (lpsz == nullptr)
        AfxThrowInvalidArgException();
    if (nMax == 0)
        return nullptr;
    // Characters of code page 932 are one or two bytes and each becomes one UTF-16 unit.
    std::string bytes;
    UINT chars = 0;
    bool any = false;
    // One place is kept for the terminator. With nMax 5, "abcdef" gives "abcd" now and "ef" on the
    // next call.
    while (chars + 1 < nMax) {
        int b = get_byte();
        if (b < 0)
            break;
        any = true;
        // The pair becomes a single LF before it is counted, so a line end takes one place and is
        // never split between two calls.
        if (b == '\r' && m_textMode && peek_byte() == '\n')
            b = get_byte();
        bytes.push_back(static_cast<char>(b));
        ++chars;
        if (b == '\n')
            break;
        if (IsDBCSLeadByte(static_cast<BYTE>(b)) && is_trail_byte(peek_byte()))
            bytes.push_back(static_cast<char>(get_byte()));
    }
    // With nMax 1 nothing was read, so an empty text is returned instead of the null that means
    // the end of the file.
    if (!any && nMax > 1) {
        lpsz[0] = u'\0';
        return nullptr;
    }
    size_t n = olza::cp932_to_utf16_truncate(bytes, lpsz, nMax);
    lpsz[n] = u'\0';
    return lpsz;
}

void CStdioFile::WriteString(LPCTSTR lpsz) {
    if (lpsz == nullptr)
        AfxThrowInvalidArgException();
    std::string bytes = olza::utf16_to_cp932(lpsz);
    if (m_textMode) {
        std::string translated;
        translated.reserve(bytes.size() + bytes.size() / 16);
        // Going byte by byte is enough, since the second byte of a double-byte character is at
        // least 0x40 and cannot equal LF.
        for (char c : bytes) {
            if (c == '\n')
                translated.push_back('\r');
            translated.push_back(c);
        }
        bytes.swap(translated);
    }
    Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return 0;
    if (lpBuf == nullptr)
        AfxThrowInvalidArgException();
    // Buffered bytes go first, then the file supplies the rest: with 10 unread, a request for 100
    // copies 10 and reads up to 90.
    size_t buffered = std::min<size_t>(nCount, m_readAhead.size() - m_readPos);
    std::memcpy(lpBuf, m_readAhead.data() + m_readPos, buffered);
    m_readPos += buffered;
    if (buffered == nCount)
        return nCount;
    return static_cast<UINT>(buffered) +
           CFile::Read(static_cast<char*>(lpBuf) + buffered, nCount - static_cast<UINT>(buffered));
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
    drop_read_ahead();
    CFile::Write(lpBuf, nCount);
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
    drop_read_ahead();
    return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetPosition() const {
    return CFile::GetPosition() - (m_readAhead.size() - m_readPos);
}

void CStdioFile::SetLength(ULONGLONG dwNewLen) {
    drop_read_ahead();
    CFile::SetLength(dwNewLen);
}

void CStdioFile::Close() {
    m_readAhead.clear();
    m_readPos = 0;
    CFile::Close();
}

void CStdioFile::Abort() {
    m_readAhead.clear();
    m_readPos = 0;
    CFile::Abort();
}
