#pragma once
// CStdioFile: CFile with lines of text. The suite's text files are code page 932 (Shift-JIS),
// so lines are converted between code page 932 in the file and UTF-16 in the program.
// In text mode (the default, or typeText) a line ends with CR LF in the file and "\n" in the
// program; in binary mode (typeBinary) bytes are not translated and only the LF ends a line.
//
// Lines are read ahead in blocks; Read, Seek, GetPosition and the writes account for the bytes
// read ahead, so the calls can be mixed. Read and Write move bytes without translation.

#include "platform/mfc/file.h"

#include <string>

class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile();
    // Opens the file or throws CFileException*.
    CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

    // The next line without its line end; FALSE (and an empty text) at the end of the file.
    virtual BOOL ReadString(CString& rString);
    // At most nMax - 1 characters of the next line, its "\n" kept when it fits, terminated;
    // the rest of a longer line stays for the next call. Null at the end of the file.
    virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    // Writes the text; in text mode each "\n" becomes CR LF. No line end is added.
    virtual void WriteString(LPCTSTR lpsz);

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    void Close() override;
    void Abort() override;

private:
    // The next byte, or -1 at the end of the file.
    int get_byte();
    int peek_byte();
    // Gives the bytes read ahead back to the file (moves its position back over them).
    void drop_read_ahead();

    std::string m_readAhead;
    size_t m_readPos = 0;
    bool m_textMode = true;
};
