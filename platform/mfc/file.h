#pragma once
// CFile: a file of the device file system through CreateFile and the calls on its handle.
//
// Open reports failure by its result (and fills the exception object when one is given); every
// other operation throws CFileException* on failure. A write that does not reach the file
// whole throws too (diskFull for a full disk), so no write result is lost. Paths are device
// paths ("\Disk\olzadata\log.txt"); a relative path counts from the root "\".
//
// Open modes: modeRead, modeWrite, modeReadWrite; modeCreate empties an existing file unless
// modeNoTruncate is given as well (then it opens the file, creating it when missing).
// Share modes: shareDenyNone, shareDenyRead, shareDenyWrite, shareExclusive; with no share
// flag (shareCompat) the file is opened exclusively, as on the device. typeText and typeBinary
// matter to CStdioFile only.

#include "platform/mfc/cstring.h"
#include "platform/mfc/file_exception.h"
#include "platform/mfc/object.h"

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x00000,
        modeWrite = 0x00001,
        modeReadWrite = 0x00002,
        shareCompat = 0x00000,
        shareExclusive = 0x00010,
        shareDenyWrite = 0x00020,
        shareDenyRead = 0x00030,
        shareDenyNone = 0x00040,
        modeNoInherit = 0x00080,
        modeCreate = 0x01000,
        modeNoTruncate = 0x02000,
        typeText = 0x04000,
        typeBinary = 0x08000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };
    enum SeekPosition : UINT { begin = 0x0, current = 0x1, end = 0x2 };

    // The handle of a CFile that is not open.
    static const HANDLE hFileNull;

    CFile();
    // Wraps an open handle; the CFile does not close it when destroyed.
    explicit CFile(HANDLE hFile);
    // Opens the file or throws CFileException*.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    // Closes the file if it owns it, ignoring errors (use Close to see them).
    ~CFile() override;

    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();

    // The bytes read; 0 at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin();
    ULONGLONG SeekToEnd();
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    // Cuts or extends the file; the position moves to the new end.
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual void Flush();

    // The full path as opened, its last component, and that without its extension.
    virtual CString GetFilePath() const;
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    // A null path throws CInvalidArgException*.
    virtual void SetFilePath(LPCTSTR lpszNewName);

    static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
    static void Remove(LPCTSTR lpszFileName);

    operator HANDLE() const { return m_hFile; }

    HANDLE m_hFile;

protected:
    // Throws the CFileException for the calling thread's last error.
    [[noreturn]] void throw_last_error() const;

    BOOL m_bCloseOnDelete;
    CString m_strFileName;
};
