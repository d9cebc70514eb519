#pragma once
// CFileException: why a file operation failed, as a cause code and the device error behind it.

#include "platform/mfc/cstring.h"
#include "platform/mfc/exception.h"

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    // The cause codes are part of the contract: callers return them (a full disk is 13).
    enum {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszArchiveName = nullptr);

    // The cause for a device error code (ERROR_DISK_FULL gives diskFull); genericException for
    // codes without a cause of their own.
    static int OsErrorToException(LONG lOsError);
    // Throws the exception for a device error code; does nothing for 0 (no error).
    static void ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);
