/*
 * Gives a file handle an object with an owner, a name and errors thrown as exceptions. Open
 * translates the class's flags into CreateFile arguments and reports failure through its return
 * value and pError, while the reading, writing and positioning methods throw through
 * throw_last_error. m_hFile equal to INVALID_HANDLE_VALUE means closed, and m_bCloseOnDelete says
 * whether the destructor closes the handle. m_strFileName serves the path getters and names the
 * file in errors.
 */
#include "platform/mfc/file.h"

#include "platform/core/errors.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/files/file_system.h"

#include <algorithm>
#include <string_view>

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

HANDLE null_handle() {
    return INVALID_HANDLE_VALUE;
}

// The device has no current folder: a relative path counts from the root.
CString full_path(LPCTSTR name) {
    // Either slash marks a path as rooted; "a.txt" becomes "\a.txt".
    if (name[0] == u'\\' || name[0] == u'/')
        return CString(name);
    return CString(u'\\') + name;
}

DWORD share_mode(UINT flags) {
    // The sharing modes are values of one bit field, not separate flags, so the field is masked
    // out and compared whole.
    switch (flags & 0x70u) {
    case CFile::shareDenyNone:
        return FILE_SHARE_READ | FILE_SHARE_WRITE;
    case CFile::shareDenyRead:
        return FILE_SHARE_WRITE;
    case CFile::shareDenyWrite:
        return FILE_SHARE_READ;
    default: // shareCompat and shareExclusive
        return 0;
    }
}

DWORD access_mode(UINT flags) {
    switch (flags & 0x3u) {
    case CFile::modeWrite:
        return GENERIC_WRITE;
    case CFile::modeReadWrite:
        return GENERIC_READ | GENERIC_WRITE;
    default:
        return GENERIC_READ;
    }
}

DWORD creation_mode(UINT flags) {
    // modeCreate alone empties an existing file; with modeNoTruncate its contents stay.
    // modeNoTruncate without modeCreate has no effect.
    if (flags & CFile::modeCreate)
        return (flags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    return OPEN_EXISTING;
}

[[noreturn]] void throw_os_error(DWORD error, LPCTSTR name) {
    LONG code = static_cast<LONG>(error);
    // A failure that left no error code is reported as a generic one.
    int cause = code == 0 ? CFileException::genericException : CFileException::OsErrorToException(code);
    AfxThrowFileException(cause, code, name);
}

} // namespace

CFile::CFile() : m_hFile(null_handle()), m_bCloseOnDelete(FALSE) {}

// The handle stays the caller's: the destructor does not close it, though Close and Abort do.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CFile() {
    CFileException error;
    // Open only fills in the local error, so its cause, code and name are thrown on from here.
    if (!CFile::Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile() {
    // Abort rather than Close, because Close can throw and a destructor must not.
    if (m_hFile != null_handle() && m_bCloseOnDelete)
        CFile::Abort();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // Fills pError when there is one. No member of the file changes before CreateFile has
    // succeeded, so a failed Open leaves the object as it was.
    auto fail = [&](DWORD error) {
        if (pError) {
            pError->m_cause = CFileException::OsErrorToException(static_cast<LONG>(error));
            pError->m_lOsError = static_cast<LONG>(error);
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    };
    if (m_hFile != null_handle())
        return fail(ERROR_INVALID_HANDLE); // already open: close it first
    if (lpszFileName == nullptr || lpszFileName[0] == u'\0')
        return fail(ERROR_INVALID_NAME);

    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (nOpenFlags & osWriteThrough)
        attributes |= FILE_FLAG_WRITE_THROUGH;
    if (nOpenFlags & osRandomAccess)
        attributes |= FILE_FLAG_RANDOM_ACCESS;
    HANDLE h = CreateFile(lpszFileName, access_mode(nOpenFlags), share_mode(nOpenFlags), nullptr,
                          creation_mode(nOpenFlags), attributes, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return fail(GetLastError());
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    m_strFileName = full_path(lpszFileName);
    return TRUE;
}

void CFile::Close() {
    BOOL ok = TRUE;
    DWORD error = 0;
    if (m_hFile != null_handle()) {
        ok = CloseHandle(m_hFile);
        // Read at once, before another call can replace the last error.
        if (!ok)
            error = GetLastError();
    }
    // The object is reset before anything is thrown, so it counts as closed even when CloseHandle
    // failed. The name is copied first because the exception still needs it.
    m_hFile = null_handle();
    m_bCloseOnDelete = FALSE;
    CString name = m_strFileName;
    m_strFileName.Empty();
    if (!ok)
        throw_os_error(error, name);
}

void CFile::Abort() {
    if (m_hFile != null_handle())
        CloseHandle(m_hFile);
    m_hFile = null_handle();
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

// May return fewer bytes than asked for near the end of the file, and 0 at the end. A count of 0
// returns before the buffer is checked, so null is allowed then.
UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return 0;
    if (lpBuf == nullptr)
        AfxThrowInvalidArgException();
    DWORD got = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &got, nullptr))
        throw_last_error();
    return got;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return;
    if (lpBuf == nullptr)
        AfxThrowInvalidArgException();
    DWORD written = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &written, nullptr))
        throw_last_error();
    // A short write without an error code is taken as a full disk.
    if (written != nCount)
        AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

// Splits the offset into two halves and joins the result again: 0x100000005 goes out as high 1 and
// low 5, and comes back as (1 << 32) | 5.
ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    LONG high = static_cast<LONG>(lOff >> 32);
    // A low half of 0xFFFFFFFF can be a genuine position as well as the failure mark. Only the
    // last error tells them apart, so an old one must be cleared first.
    SetLastError(NO_ERROR);
    DWORD low = SetFilePointer(m_hFile, static_cast<LONG>(static_cast<DWORD>(lOff)), &high, nFrom);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        throw_last_error();
    return (static_cast<ULONGLONG>(static_cast<DWORD>(high)) << 32) | low;
}

void CFile::SeekToBegin() {
    Seek(0, begin);
}

ULONGLONG CFile::SeekToEnd() {
    return Seek(0, end);
}

ULONGLONG CFile::GetPosition() const {
    LONG high = 0;
    SetLastError(NO_ERROR);
    // Moving by 0 from the current place reports the position without changing it.
    DWORD low = SetFilePointer(m_hFile, 0, &high, FILE_CURRENT);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        throw_last_error();
    return (static_cast<ULONGLONG>(static_cast<DWORD>(high)) << 32) | low;
}

ULONGLONG CFile::GetLength() const {
    DWORD high = 0;
    SetLastError(NO_ERROR);
    DWORD low = GetFileSize(m_hFile, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        throw_last_error();
    return (static_cast<ULONGLONG>(high) << 32) | low;
}

// SetEndOfFile cuts or extends at the current position, so the file is moved there first and stays
// at its new end.
void CFile::SetLength(ULONGLONG dwNewLen) {
    CFile::Seek(static_cast<LONGLONG>(dwNewLen), begin);
    if (!SetEndOfFile(m_hFile))
        throw_last_error();
}

void CFile::Flush() {
    if (m_hFile == null_handle())
        return;
    if (!FlushFileBuffers(m_hFile))
        throw_last_error();
}

CString CFile::GetFilePath() const {
    return m_strFileName;
}

CString CFile::GetFileName() const {
    // Without any slash both searches give -1, and Mid(0) returns the whole name.
    int slash = std::max(m_strFileName.ReverseFind(u'\\'), m_strFileName.ReverseFind(u'/'));
    return m_strFileName.Mid(slash + 1);
}

CString CFile::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind(u'.');
    // Only the last extension goes: "a.b.txt" gives "a.b", and ".txt" gives an empty title.
    return dot < 0 ? name : name.Left(dot);
}

// Changes only the remembered name; the open handle and the file on disk are not touched.
void CFile::SetFilePath(LPCTSTR lpszNewName) {
    if (lpszNewName == nullptr)
        AfxThrowInvalidArgException();
    m_strFileName = lpszNewName[0] == u'\0' ? CString() : full_path(lpszNewName);
}

// Works on the two names alone and leaves this class's m_strFileName as it is.
void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
    if (lpszOldName == nullptr || lpszNewName == nullptr)
        AfxThrowInvalidArgException();
    if (!MoveFile(lpszOldName, lpszNewName))
        throw_os_error(GetLastError(), lpszOldName);
}

void CFile::Remove(LPCTSTR lpszFileName) {
    if (lpszFileName == nullptr)
        AfxThrowInvalidArgException();
    if (!DeleteFile(lpszFileName))
        throw_os_error(GetLastError(), lpszFileName);
}

// Has to be called straight after the failed system call, since it reads the thread's last error.
void CFile::throw_last_error() const {
    throw_os_error(GetLastError(), m_strFileName);
}
