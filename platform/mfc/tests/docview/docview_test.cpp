// The document/view side of the class library, as a single-document program uses it: the
// template makes the document, the frame and a form view; commands go to the view, the
// document, the frame and the application in that order; ID_APP_EXIT ends the loop.

#include "platform/core/constants.h"
#include "platform/mfc/ctrl_view.h"
#include "platform/mfc/data_exchange.h"
#include "platform/mfc/doc_template.h"
#include "platform/mfc/document.h"
#include "platform/mfc/form_view.h"
#include "platform/mfc/frame_wnd.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/tests/docview/docview_resource.h"
#include "platform/mfc/win_app.h"
#include "platform/testkit/ui.h"
#include "platform/user/input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace olza::test {
namespace {

// Command handlers append their names here. Tests compare the whole vector, which shows who ran,
// in what order and how often.
std::vector<std::string> g_log;
// Constructors raise these counts and destructors lower them. The class library creates and
// deletes these objects itself, so the counts are how the tests notice one that stayed behind.
int g_docs_alive = 0;
int g_views_alive = 0;
int g_frames_alive = 0;

// The template is given only the runtime class, so the dynamic-creation macros are what let it
// make the object. The same holds for the views and the frame below.
class TestDoc : public CDocument {
    DECLARE_DYNCREATE(TestDoc)
public:
    TestDoc() { ++g_docs_alive; }
    ~TestDoc() override { --g_docs_alive; }

    CString m_name;
    // Counts the successful runs of OnNewDocument on this one object; it reaches 2 when the
    // document is reused for a second new document.
    int m_new_count = 0;

    // The base class resets the document first. If it refuses, neither the count nor the name
    // changes.
    BOOL OnNewDocument() override {
        if (!CDocument::OnNewDocument())
            return FALSE;
        ++m_new_count;
        m_name = u"first";
        return TRUE;
    }

protected:
    void OnDocCommand() { g_log.push_back("doc"); }
    // TestView maps the same command and is asked first, so "doc both" in the log would mean the
    // routing order is wrong.
    void OnBoth() { g_log.push_back("doc both"); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(TestDoc, CDocument)
BEGIN_MESSAGE_MAP(TestDoc, CDocument)
ON_COMMAND(ID_CMD_DOC, OnDocCommand)
ON_COMMAND(ID_CMD_BOTH, OnBoth)
END_MESSAGE_MAP()

class TestView : public CFormView {
    DECLARE_DYNCREATE(TestView)
public:
    TestView() : CFormView(IDD_FORM) { ++g_views_alive; }
    ~TestView() override { --g_views_alive; }

    CString m_name;
    int m_initial_updates = 0;
    // The lHint of each OnUpdate call in order: 0 comes from the initial update, 7 from another
    // view's Apply.
    std::vector<LPARAM> m_hints;

    // The cast is not checked; it holds because this view is only ever paired with TestDoc. The
    // result is null while no document is attached.
    TestDoc* GetDocument() const { return static_cast<TestDoc*>(m_pDocument); }

    // The name has to be copied before the base call, because the base class then moves m_name
    // into the edit field. In the other order the field would start out empty instead of showing
    // "first".
    void OnInitialUpdate() override {
        ++m_initial_updates;
        if (GetDocument() != nullptr)
            m_name = GetDocument()->m_name;
        CFormView::OnInitialUpdate();
    }
    // A zero hint is only recorded, since OnInitialUpdate has already taken the name. With any
    // other hint the view fetches the name from the document again and writes it to its field,
    // dropping what was typed there.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override {
        m_hints.push_back(lHint);
        if (lHint != 0 && GetDocument() != nullptr) {
            m_name = GetDocument()->m_name;
            UpdateData(FALSE);
        }
        CFormView::OnUpdate(pSender, lHint, pHint);
    }

protected:
    // One line serves both directions: UpdateData(TRUE) reads the field into m_name,
    // UpdateData(FALSE) writes m_name to the field.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_NAME, m_name); }
    void OnViewCommand() { g_log.push_back("view"); }
    void OnBoth() { g_log.push_back("view both"); }
    // Apply: the typed name goes to the document, and the other views hear of it.
    void OnApply() {
        if (!UpdateData(TRUE))
            return;
        // The document must hold the new name before UpdateAllViews runs, because the other views
        // read it from there inside that call.
        GetDocument()->m_name = m_name;
        GetDocument()->SetModifiedFlag();
        // Passing this leaves the sender out, so its own list of hints does not grow; the other
        // views get hint 7.
        GetDocument()->UpdateAllViews(this, 7);
        // Logged last, so "apply" in the log means that the exchange and the update both went
        // through.
        g_log.push_back("apply");
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(TestView, CFormView)
BEGIN_MESSAGE_MAP(TestView, CFormView)
ON_COMMAND(ID_CMD_VIEW, OnViewCommand)
ON_COMMAND(ID_CMD_BOTH, OnBoth)
ON_BN_CLICKED(IDC_APPLY, OnApply)
END_MESSAGE_MAP()

// A form on a template nobody has.
class BrokenView : public CFormView {
    DECLARE_DYNCREATE(BrokenView)
public:
    // Counted like the other views, so the failed start can show that the view object was deleted
    // even though its window was never made.
    BrokenView() : CFormView(IDD_MISSING) { ++g_views_alive; }
    ~BrokenView() override { --g_views_alive; }
};
IMPLEMENT_DYNCREATE(BrokenView, CFormView)

// A view that is an edit control.
class EditView : public CCtrlView {
    DECLARE_DYNCREATE(EditView)
public:
    // The window class is the system edit control, so the view is the control itself and not a
    // parent around it.
    EditView() : CCtrlView(u"Edit", ES_AUTOHSCROLL) { ++g_views_alive; }
    ~EditView() override { --g_views_alive; }

protected:
    // Returning -1 makes the window creation fail, so a refusal by the base class is passed on.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) {
        if (CCtrlView::OnCreate(lpCreateStruct) == -1)
            return -1;
        // Records whether the document is already attached while the window is still being
        // created, which a later look at the finished view could not tell.
        g_log.push_back(GetDocument() != nullptr ? "created with its document" : "created alone");
        return 0;
    }
    void OnViewCommand() { g_log.push_back("edit view"); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(EditView, CCtrlView)
BEGIN_MESSAGE_MAP(EditView, CCtrlView)
ON_WM_CREATE()
ON_COMMAND(ID_CMD_VIEW, OnViewCommand)
END_MESSAGE_MAP()

class TestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(TestFrame)
public:
    TestFrame() { ++g_frames_alive; }
    ~TestFrame() override { --g_frames_alive; }

protected:
    void OnFrameCommand() { g_log.push_back("frame"); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(TestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
ON_COMMAND(ID_CMD_FRAME, OnFrameCommand)
END_MESSAGE_MAP()

class TestApp : public CWinApp {
public:
    // The defaults describe a program that starts normally. Other tests pass another resource id
    // or view class to reach the failing starts, the control view and the missing title string.
    explicit TestApp(UINT id = IDR_MAINFRAME, CRuntimeClass* view = RUNTIME_CLASS(TestView))
        : CWinApp(u"docview app"), m_id(id), m_view(view) {}

    BOOL InitInstance() override {
        // The application takes over the template and deletes it, so there is no delete here.
        AddDocTemplate(
            new CSingleDocTemplate(m_id, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame), m_view));
        // The command info starts out asking for a new document. ProcessShellCommand carries that
        // out through the template, which makes document, frame and view, and returns FALSE if one
        // of them fails.
        CCommandLineInfo info;
        ParseCommandLine(info);
        return ProcessShellCommand(info);
    }

protected:
    void OnAppCommand() { g_log.push_back("app"); }
    DECLARE_MESSAGE_MAP()

private:
    UINT m_id;
    CRuntimeClass* m_view;
};

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(ID_CMD_APP, OnAppCommand)
END_MESSAGE_MAP()

class DocViewTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        g_log.clear();
    }
    void TearDown() override {
        // The application goes before the base class takes the screen down, and the counts are
        // read last, when nothing should be alive.
        m_app.reset();
        ScreenTest::TearDown();
        EXPECT_EQ(g_docs_alive, 0);
        EXPECT_EQ(g_views_alive, 0);
        EXPECT_EQ(g_frames_alive, 0);
    }

    // Starts the program as its entry point would, up to the message loop.
    TestApp& start(UINT id = IDR_MAINFRAME, CRuntimeClass* view = RUNTIME_CLASS(TestView)) {
        // The new application is built before the assignment destroys the old one, so a test that
        // starts more than once has to reset m_app in between or two would exist at the same time.
        m_app = std::make_unique<TestApp>(id, view);
        m_started = m_app->InitInstance();
        // Handles the messages left over from the start, so that focus and painting have settled
        // before a test looks at them.
        mfc_pump_until_idle();
        return *m_app;
    }

    // These casts are unchecked, and view() and doc() go through frame(), so they need a running
    // application with its main window. Tests with another view class ask the frame for the active
    // view instead of calling view().
    TestFrame* frame() const { return static_cast<TestFrame*>(m_app->m_pMainWnd); }
    TestView* view() const { return static_cast<TestView*>(frame()->GetActiveView()); }
    TestDoc* doc() const { return static_cast<TestDoc*>(frame()->GetActiveDocument()); }

    std::unique_ptr<TestApp> m_app;
    // Kept rather than asserted in start(), because one test expects the start to fail.
    BOOL m_started = FALSE;
};

TEST_F(DocViewTest, NewDocumentMakesFrameViewAndDocument) {
    start();
    ASSERT_TRUE(m_started);
    ASSERT_NE(m_app->m_pMainWnd, nullptr);
    ASSERT_TRUE(frame()->IsKindOf(RUNTIME_CLASS(TestFrame)));
    ASSERT_NE(view(), nullptr);
    ASSERT_TRUE(view()->IsKindOf(RUNTIME_CLASS(TestView)));
    ASSERT_NE(doc(), nullptr);
    EXPECT_TRUE(doc()->IsKindOf(RUNTIME_CLASS(TestDoc)));
    EXPECT_EQ(AfxGetMainWnd(), frame());

    // The frame: titled by the template's string, no caption, over the work area, shown.
    EXPECT_EQ(testkit::text_of(frame()->m_hWnd), u"docview");
    EXPECT_EQ(frame()->GetStyle() & WS_CAPTION, 0u);
    EXPECT_TRUE(frame()->IsWindowVisible());
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    CRect framed;
    frame()->GetWindowRect(&framed);
    EXPECT_TRUE(framed == work);

    // The view: the pane, filling the client area, a child made from the form's template.
    EXPECT_EQ(view()->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(view()->GetParentFrame(), frame());
    CRect client;
    frame()->GetClientRect(&client);
    CRect pane;
    view()->GetWindowRect(&pane);
    frame()->ScreenToClient(&pane);
    EXPECT_TRUE(pane == client);
    EXPECT_TRUE(view()->GetStyle() & WS_CHILD);
    ASSERT_NE(view()->GetDlgItem(IDC_NAME), nullptr);
    ASSERT_NE(view()->GetDlgItem(IDC_APPLY), nullptr);

    // The document: new, titled by the template, with the view; the view loaded its controls once.
    EXPECT_EQ(doc()->m_new_count, 1);
    EXPECT_FALSE(doc()->IsModified());
    EXPECT_EQ(CString(doc()->GetTitle()), CString(u"Untitled"));
    // GetNextView moves the position on, so null after one step proves that the document has
    // exactly one view. The template list is checked in the same way below.
    POSITION pos = doc()->GetFirstViewPosition();
    EXPECT_EQ(doc()->GetNextView(pos), view());
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(view()->GetDocument(), doc());
    EXPECT_EQ(view()->m_initial_updates, 1);
    EXPECT_EQ(testkit::text_of(view()->GetDlgItem(IDC_NAME)->m_hWnd), u"first");

    CDocTemplate* t = doc()->GetDocTemplate();
    ASSERT_NE(t, nullptr);
    POSITION tpos = m_app->GetFirstDocTemplatePosition();
    EXPECT_EQ(m_app->GetNextDocTemplate(tpos), t);
    EXPECT_EQ(tpos, nullptr);
    struct Part {
        CDocTemplate::DocStringIndex index;
        const char16_t* text;
    };
    const Part parts[] = {
        {CDocTemplate::windowTitle, u"docview"},
        {CDocTemplate::docName, u""},
        {CDocTemplate::fileNewName, u"Docview"},
        {CDocTemplate::filterExt, u""},
        {CDocTemplate::regFileTypeId, u"Docview.Document"},
        {CDocTemplate::regFileTypeName, u"Docview Document"},
    };
    for (const Part& p : parts) {
        SCOPED_TRACE(static_cast<int>(p.index));
        CString s;
        // The return value tells whether the part has any text, so the expected result is derived
        // from the expected text.
        EXPECT_EQ(t->GetDocString(s, p.index), *p.text != u'\0');
        EXPECT_EQ(s, CString(p.text));
    }
}

TEST_F(DocViewTest, CommandsGoToViewDocumentFrameApplication) {
    start();
    struct Case {
        UINT id;
        std::vector<std::string> handled;
        LRESULT result;
    };
    const Case cases[] = {
        {ID_CMD_VIEW, {"view"}, 1},      {ID_CMD_DOC, {"doc"}, 1},
        {ID_CMD_BOTH, {"view both"}, 1}, // the view comes first and keeps it
        {ID_CMD_FRAME, {"frame"}, 1},    {ID_CMD_APP, {"app"}, 1},
        {ID_CMD_NOBODY, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        g_log.clear();
        // As a menu or the command bar sends it: to the frame, code 0, no control.
        frame()->SendMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
        // Comparing the whole log shows that exactly one handler ran, or none for the id that no
        // class maps.
        EXPECT_EQ(g_log, c.handled);
    }
}

TEST_F(DocViewTest, FormExchangesDataAndViewsHearOfChanges) {
    start();
    CWnd* name = view()->GetDlgItem(IDC_NAME);
    // This changes only the control; the view's m_name and the document keep "first" until Apply
    // is tapped.
    name->SetWindowText(u"second");
    testkit::tap(view()->GetDlgItem(IDC_APPLY)->m_hWnd);
    EXPECT_EQ(g_log, (std::vector<std::string>{"apply"}));
    EXPECT_EQ(doc()->m_name, CString(u"second"));
    EXPECT_TRUE(doc()->IsModified());
    EXPECT_TRUE(view()->m_hints.empty() == false) << "the initial update";
    // The newest hint is still the 0 of the initial update, because OnApply passed the view itself
    // as the sender.
    EXPECT_EQ(view()->m_hints.back(), 0) << "the sender itself hears nothing of its change";

    // A second view of the same document in the frame hears of it.
    CCreateContext context;
    // The context names the document, which is how the new view gets attached to it. The pane id
    // is one higher because the first view already has AFX_IDW_PANE_FIRST.
    context.m_pNewViewClass = RUNTIME_CLASS(TestView);
    context.m_pCurrentDoc = doc();
    auto* second = static_cast<TestView*>(frame()->CreateView(&context, AFX_IDW_PANE_FIRST + 1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetDocument(), doc());
    name->SetWindowText(u"third");
    testkit::tap(view()->GetDlgItem(IDC_APPLY)->m_hWnd);
    ASSERT_FALSE(second->m_hints.empty());
    EXPECT_EQ(second->m_hints.back(), 7);
    // The second view was never typed into: OnUpdate with hint 7 fetched "third" from the document
    // and wrote it to the field.
    EXPECT_EQ(testkit::text_of(second->GetDlgItem(IDC_NAME)->m_hWnd), u"third");

    // Destroying it takes it out of the document, which stays with its other view.
    ASSERT_TRUE(second->DestroyWindow());
    // Destroying the window also deletes the view object, so the pointer to it must not be used
    // from here on.
    EXPECT_EQ(g_views_alive, 1);
    ASSERT_NE(doc(), nullptr);
    POSITION pos = doc()->GetFirstViewPosition();
    EXPECT_EQ(doc()->GetNextView(pos), view());
    EXPECT_EQ(pos, nullptr);
}

TEST_F(DocViewTest, TabMovesThroughTheFormInTheApplicationsLoop) {
    start();
    HWND name = view()->GetDlgItem(IDC_NAME)->m_hWnd;
    HWND apply = view()->GetDlgItem(IDC_APPLY)->m_hWnd;
    EXPECT_EQ(::GetFocus(), name) << "the active view gives the focus to its first control";
    // Through the class library's loop, where the view's PreTranslateMessage sees the key.
    input_key_down(VK_TAB);
    input_key_up(VK_TAB);
    mfc_pump_until_idle();
    EXPECT_EQ(::GetFocus(), apply);
    // From the button, Tab wraps round to the name field.
    input_key_down(VK_TAB);
    input_key_up(VK_TAB);
    mfc_pump_until_idle();
    EXPECT_EQ(::GetFocus(), name);
}

TEST_F(DocViewTest, ExitCommandEndsTheLoop) {
    start();
    // The raw handle is kept because the frame object is deleted while the loop runs; afterwards
    // frame() would return null.
    HWND main = frame()->m_hWnd;
    // As the instrument library does at shutdown: posted to the main window.
    ::PostMessage(main, WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_EQ(m_app->Run(), 0);
    EXPECT_FALSE(::IsWindow(main));
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    EXPECT_EQ(g_docs_alive, 0) << "the document closed with its frame";
    EXPECT_EQ(g_views_alive, 0);
    EXPECT_EQ(g_frames_alive, 0);
}

TEST_F(DocViewTest, AnotherNewDocumentRenewsTheOneDocument) {
    start();
    TestDoc* first = doc();
    TestFrame* first_frame = frame();
    first->SetModifiedFlag();
    first->m_name = u"changed";
    // The single-document template reuses its document and frame: OnNewDocument runs again on the
    // same object, so the count goes from 1 to 2, the flag is cleared and "changed" becomes
    // "first" again.
    m_app->OnFileNew();
    EXPECT_EQ(doc(), first);
    EXPECT_EQ(frame(), first_frame);
    EXPECT_EQ(g_frames_alive, 1);
    EXPECT_EQ(first->m_new_count, 2);
    EXPECT_FALSE(first->IsModified());
    EXPECT_EQ(first->m_name, CString(u"first"));
}

TEST_F(DocViewTest, LastViewGoneClosesTheDocument) {
    start();
    HWND main = frame()->m_hWnd;
    // The document deletes itself when its last view goes, while the frame stays open without
    // either of them.
    ASSERT_TRUE(view()->DestroyWindow());
    EXPECT_EQ(g_views_alive, 0);
    EXPECT_EQ(g_docs_alive, 0);
    ASSERT_TRUE(::IsWindow(main));
    EXPECT_EQ(frame()->GetActiveView(), nullptr);
    EXPECT_EQ(frame()->GetActiveDocument(), nullptr);
    // The main window without a document still closes on the exit command.
    ::PostMessage(main, WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_EQ(m_app->Run(), 0);
    EXPECT_FALSE(::IsWindow(main));
}

TEST_F(DocViewTest, FailedStartLeavesNothingBehind) {
    struct Case {
        const char* what;
        UINT id;
        CRuntimeClass* view;
    };
    // The two starts fail at different points: BrokenView is constructed but finds no template for
    // its window, while CFormView cannot be created from its runtime class at all. Both must give
    // back the document and the frame.
    const Case cases[] = {
        {"form template missing", IDR_NO_FORM, RUNTIME_CLASS(BrokenView)},
        {"view class not creatable", IDR_MAINFRAME, RUNTIME_CLASS(CFormView)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.id, c.view);
        EXPECT_FALSE(m_started);
        EXPECT_EQ(m_app->m_pMainWnd, nullptr);
        EXPECT_EQ(::FindWindow(nullptr, u"broken"), nullptr);
        EXPECT_EQ(g_docs_alive, 0);
        EXPECT_EQ(g_views_alive, 0);
        EXPECT_EQ(g_frames_alive, 0);
        m_app.reset();
    }
}

TEST_F(DocViewTest, ControlViewSeesItsCreationAndActsAsTheControl) {
    start(IDR_MAINFRAME, RUNTIME_CLASS(EditView));
    ASSERT_TRUE(m_started);
    // Taken from the frame directly, because view() would cast it to TestView.
    CView* edit = frame()->GetActiveView();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->IsKindOf(RUNTIME_CLASS(EditView)));
    EXPECT_EQ(g_log, (std::vector<std::string>{"created with its document"}));
    EXPECT_EQ(edit->GetDocument(), doc());

    // The edit control's own procedure does the typing.
    testkit::tap(edit->m_hWnd);
    testkit::type(u"ab1");
    EXPECT_EQ(testkit::text_of(edit->m_hWnd), u"ab1");
    // The view's window answers the control's own message: "ab1" has 3 characters.
    EXPECT_EQ(edit->SendMessage(WM_GETTEXTLENGTH), 3);

    g_log.clear();
    frame()->SendMessage(WM_COMMAND, ID_CMD_VIEW, 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"edit view"}));
}

TEST_F(DocViewTest, FrameWithoutStringIsNamedAfterTheApplication) {
    start(IDR_NO_STRING);
    ASSERT_TRUE(m_started);
    // Without a template string the title falls back to the name that TestApp hands to CWinApp.
    EXPECT_EQ(testkit::text_of(frame()->m_hWnd), u"docview app");
}

} // namespace
} // namespace olza::test
