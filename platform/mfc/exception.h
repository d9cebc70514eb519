#pragma once
// Exceptions of the class library. They are thrown by pointer and the catcher owns them:
//
//     try { file.Write(data, size); }
//     catch (CFileException* e) { cause = e->m_cause; e->Delete(); }
//
// or with the macros, which delete the exception at END_CATCH:
//
//     TRY { file.Write(data, size); }
//     CATCH(CFileException, e) { cause = e->m_cause; }
//     END_CATCH
//
// Delete() frees only exceptions made with new; one built on the stack (say to receive an
// Open failure) is left alone.

#include "platform/mfc/object.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE);
    ~CException() override = default;

    // Frees a heap exception whose auto-delete flag is set; nothing else.
    void Delete();

    // Lets the constructor know that the object is being made with new.
    static void* operator new(size_t size);
    static void operator delete(void* p) noexcept;

    BOOL m_bAutoDelete;

private:
    bool m_onHeap = false;
};

class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    CNotSupportedException() = default;
};

class CInvalidArgException : public CException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    CInvalidArgException() = default;
};

[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();

namespace olza {
// The link between TRY and END_CATCH: deletes the caught exception when the block ends,
// unless THROW_LAST passed it on.
struct ExceptionLink {
    CException* m_pException = nullptr;
    ExceptionLink() = default;
    ~ExceptionLink() {
        if (m_pException)
            m_pException->Delete();
    }
    ExceptionLink(const ExceptionLink&) = delete;
    ExceptionLink& operator=(const ExceptionLink&) = delete;
};
} // namespace olza

#define TRY                                                                                                  \
    {                                                                                                        \
        ::olza::ExceptionLink olza_exception_link;                                                           \
        try
#define CATCH(class_name, e)                                                                                 \
    catch (class_name * e) {                                                                                 \
        olza_exception_link.m_pException = e;
#define AND_CATCH(class_name, e)                                                                             \
    }                                                                                                        \
    catch (class_name * e) {                                                                                 \
        olza_exception_link.m_pException = e;
#define END_CATCH                                                                                            \
    }                                                                                                        \
    }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) AND_CATCH(CException, e)
#define END_CATCH_ALL END_CATCH
#define THROW(e) throw e
#define THROW_LAST() (olza_exception_link.m_pException = nullptr, throw)
