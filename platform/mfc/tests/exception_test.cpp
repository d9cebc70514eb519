/*
 * Checks who frees an MFC exception and when, and what the throw helpers produce. The ownership
 * tests throw an object whose destructor adds one to an int in the test, so reading that int at
 * each stage shows whether the object is still alive. They cover the TRY/CATCH macros, which
 * delete at the end of the handler, and plain C++ catch, where the handler calls Delete itself.
 * The table tests match helpers and error numbers with their expected classes and causes.
 */
#include "platform/mfc/exception.h"

#include "platform/mfc/file_exception.h"

#include <gtest/gtest.h>

namespace {

// Counts its destructions, so a test can see who freed it.
class CCountedException : public CException {
public:
    explicit CCountedException(int* destroyed) : m_destroyed(destroyed) {}
    ~CCountedException() override { ++*m_destroyed; }

private:
    // Points at the test's own counter, which must outlive the exception because the destructor
    // writes through it.
    int* m_destroyed;
};

TEST(Exceptions, CatchMacrosDeleteTheExceptionAtEndCatch) {
    int destroyed = 0;
    int seen = 0;
    TRY {
        throw new CCountedException(&destroyed);
    }
    CATCH(CFileException, e) {
        (void)e;
        ADD_FAILURE() << "wrong handler";
    }
    AND_CATCH(CException, e) {
        // CCountedException declares no runtime class of its own, so it reports CException's.
        seen = e->IsKindOf(RUNTIME_CLASS(CException)) ? 1 : 0;
        EXPECT_EQ(destroyed, 0); // alive inside the handler
    }
    END_CATCH
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(destroyed, 1);
}

TEST(Exceptions, ThrowLastPassesTheExceptionOnWithoutDeletingIt) {
    int destroyed = 0;
    int outer = 0;
    TRY{TRY{throw new CCountedException(&destroyed);
}
CATCH_ALL(e) {
    (void)e;
    // Rethrows the same pointer, so the inner END_CATCH_ALL must not free it; otherwise the outer
    // handler would receive a dangling pointer.
    THROW_LAST();
}
END_CATCH_ALL
} // namespace
// The brace just above closes the outer TRY, so this handler gets what the inner one passed on.
CATCH_ALL(e) {
    (void)e;
    EXPECT_EQ(destroyed, 0);
    ++outer;
}
END_CATCH_ALL
EXPECT_EQ(outer, 1);
EXPECT_EQ(destroyed, 1);
}

TEST(Exceptions, DeleteFreesHeapExceptionsOnly) {
    int destroyed = 0;
    try {
        throw new CCountedException(&destroyed);
    } catch (CException* e) {
        e->Delete();
    }
    EXPECT_EQ(destroyed, 1);

    // One on the stack, as a caller passes to CFile::Open, survives a Delete.
    {
        CCountedException local(&destroyed);
        // m_bAutoDelete is not touched here, so Delete has to spare a stack object unaided; the
        // count reaches 2 when the scope ends.
        local.Delete();
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(destroyed, 2);

    // Without auto-delete the catcher keeps it until it allows deletion.
    CException* kept = nullptr;
    try {
        auto* e = new CCountedException(&destroyed);
        e->m_bAutoDelete = FALSE;
        throw e;
    } catch (CException* e) {
        e->Delete();
        // The pointer is still valid after Delete because m_bAutoDelete was cleared before the
        // throw.
        kept = e;
    }
    EXPECT_EQ(destroyed, 2);
    kept->m_bAutoDelete = TRUE;
    kept->Delete();
    EXPECT_EQ(destroyed, 3);
}

TEST(Exceptions, ThrowHelpersThrowTheirClasses) {
    struct Row {
        const char* what;
        void (*thrower)();
        CRuntimeClass* cls;
    } rows[] = {
        {"not supported", [] { AfxThrowNotSupportedException(); }, RUNTIME_CLASS(CNotSupportedException)},
        {"invalid argument", [] { AfxThrowInvalidArgException(); }, RUNTIME_CLASS(CInvalidArgException)},
        {"file", [] { AfxThrowFileException(CFileException::diskFull, 112, u"\\a.dat"); },
         RUNTIME_CLASS(CFileException)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Stays null if the helper throws nothing, which then fails the comparison below.
        CRuntimeClass* got = nullptr;
        try {
            r.thrower();
        } catch (CException* e) {
            // Read before Delete frees e. Comparing class pointers demands the exact class, where
            // IsKindOf would also accept a base.
            got = e->GetRuntimeClass();
            e->Delete();
        }
        EXPECT_EQ(got, r.cls);
    }
}

TEST(Exceptions, FileCausesForDeviceErrors) {
    struct Row {
        LONG error;
        int cause;
    } rows[] = {
        {0, CFileException::none},
        {2, CFileException::fileNotFound},
        {3, CFileException::badPath},
        {4, CFileException::tooManyOpenFiles},
        {5, CFileException::accessDenied},
        {6, CFileException::invalidFile},
        {32, CFileException::sharingViolation},
        {112, CFileException::diskFull},
        {131, CFileException::badSeek},
        {38, CFileException::endOfFile},
        {31, CFileException::hardIO},
        {87, CFileException::genericException},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.error);
        EXPECT_EQ(CFileException::OsErrorToException(r.error), r.cause);
    }
    EXPECT_EQ(CFileException::diskFull, 13); // callers return this number

    // ThrowOsError does nothing for "no error".
    CFileException::ThrowOsError(0);
    int cause = -1;
    try {
        CFileException::ThrowOsError(2, u"\\x.txt");
    } catch (CFileException* e) {
        cause = e->m_cause;
        EXPECT_EQ(e->m_lOsError, 2);
        EXPECT_EQ(e->m_strFileName, u"\\x.txt");
        e->Delete();
    }
    EXPECT_EQ(cause, CFileException::fileNotFound);
}

} // namespace
