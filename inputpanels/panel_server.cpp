/*
 * Implements the COM side of a panel library: a class factory and the input method that the host
 * drives. get_class_object hands out the factory, whose CreateInstance hands out a
 * PanelInputMethod. Select then registers the window class and creates the panel inside the host's
 * window, and Deselect undoes both. In between, most host calls are passed on to the panel window
 * as kPanelNotify messages, and are skipped while there is no panel. A module-wide count of
 * methods and locks tells whether the library may be unloaded.
 */
#include "inputpanels/panel_server.h"

#include "inputpanels/panel_kind.h"
#include "inputpanels/panel_window.h"

#include "platform/com/ref_counted.h"
#include "platform/gdi/gdi.h"
#include "platform/user/bitmap_resource.h"
#include "platform/user/commctrl/imagelist.h"
#include "platform/user/dialog/message_box.h"
#include "platform/user/user.h"

#include <atomic>
#include <memory>
#include <new>

namespace olza::panels {
namespace {

// Raised by each living PanelInputMethod and each LockServer lock; a class factory adds nothing by
// merely existing.
std::atomic<long> g_module_count{0};

constexpr char16_t kNoOptions[] = u"選択した入力方法のｵﾌﾟｼｮﾝはありません。";
constexpr char16_t kOptionsCaption[] = u"入力方法";
// Where the input-panel window goes when a panel is selected; the host docks it again.
constexpr int kSelectX = 80;
constexpr int kSelectY = 134;

// One masked picture from the library's bitmaps, or nullptr.
HIMAGELIST load_image_list(int cx, int cy, const char16_t* image, const char16_t* mask) {
    HBITMAP picture = LoadBitmap(panel_instance(), image);
    HBITMAP monochrome = LoadBitmap(panel_instance(), mask);
    HIMAGELIST list = nullptr;
    if (picture && monochrome) {
        list = ImageList_Create(cx, cy, ILC_MASK, 1, 1);
        // ImageList_Add returns -1 on failure; the still empty list is then destroyed, so the
        // caller gets a filled list or nullptr.
        if (list && ImageList_Add(list, picture, monochrome) < 0) {
            ImageList_Destroy(list);
            list = nullptr;
        }
    }
    // The image list keeps its own copy of the pixels, so both bitmaps can go whether or not it
    // was built.
    if (picture)
        DeleteObject(picture);
    if (monochrome)
        DeleteObject(monochrome);
    return list;
}

class PanelInputMethod final : public RefCounted<IInputMethod, IID_IInputMethod> {
public:
    PanelInputMethod() { ++g_module_count; }

    HRESULT STDMETHODCALLTYPE Select(HWND hwndSip) override {
        const PanelKind& k = this_panel();
        // Copied because a string_view promises no terminating zero, which the window calls need.
        // The copy lives until the end of Select.
        const std::u16string class_name(k.window_class);
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = panel_window_proc;
        wc.hInstance = panel_instance();
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = class_name.c_str();
        // Fails when the class name is already registered for this module, so a second Select
        // without a Deselect in between returns E_FAIL.
        if (!RegisterClass(&wc))
            return E_FAIL;
        // Saved here because Showing replaces the host window's style; Deselect puts this value
        // back.
        m_saved_style = GetWindowLong(hwndSip, GWL_STYLE);
        m_panel = CreateWindowEx(0, class_name.c_str(), u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0,
                                 kPanelWidth, kPanelHeight, hwndSip, nullptr, panel_instance(), nullptr);
        MoveWindow(hwndSip, kSelectX, kSelectY, kPanelWidth, kPanelHeight, TRUE);
        if (!m_panel) {
            // The host lets a method that failed Select go without Deselect.
            UnregisterClass(class_name.c_str(), panel_instance());
            return E_FAIL;
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Deselect() override {
        // The panel may already be gone, for instance destroyed along with its parent, so the
        // handle is tested before use. The style is restored first, because the parent is found
        // through the living panel.
        if (m_panel && IsWindow(m_panel)) {
            if (HWND parent = GetParent(m_panel))
                SetWindowLong(parent, GWL_STYLE, m_saved_style);
            DestroyWindow(m_panel);
        }
        m_panel = nullptr;
        m_callback = nullptr;
        // Comes after DestroyWindow: a window class cannot be unregistered while one of its
        // windows exists.
        UnregisterClass(std::u16string(this_panel().window_class).c_str(), panel_instance());
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Showing() override {
        // Replaces the whole style rather than adding bits, so a caption or border of the host
        // window is dropped until Deselect.
        if (HWND parent = m_panel ? GetParent(m_panel) : nullptr)
            SetWindowLong(parent, GWL_STYLE, static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Hiding() override {
        if (m_panel)
            SendMessage(m_panel, kPanelNotify, kNotifyCancel, 0);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetInfo(IMINFO* pimi) override {
        if (!pimi)
            return E_POINTER;
        // Loaded at the first request and kept for later ones. The lists belong to this object and
        // are destroyed with it, so the handles given to the host last no longer than the method.
        if (!m_narrow && !m_wide) {
            m_narrow = load_image_list(16, 16, u"IDB_NARROW_BMP", u"IDB_NARROWMASK_BMP");
            m_wide = load_image_list(32, 16, u"IDB_WIDE_BMP", u"IDB_WIDEMASK_BMP");
        }
        pimi->cbSize = sizeof(IMINFO);
        pimi->hImageNarrow = m_narrow;
        pimi->hImageWide = m_wide;
        pimi->iNarrow = 0;
        pimi->iWide = 0;
        pimi->fdwFlags = SIPF_DOCKED;
        pimi->rcSipRect = RECT{0, 0, kPanelWidth, kPanelHeight};
        // The panel gets the structure after the defaults are filled in and can still change it,
        // since SendMessage returns only once the message is handled. This also keeps the caller's
        // pointer valid throughout.
        if (m_panel)
            SendMessage(m_panel, kPanelNotify, kNotifyInfo, reinterpret_cast<LPARAM>(pimi));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE ReceiveSipInfo(SIPINFO* psi) override {
        if (m_panel)
            SendMessage(m_panel, kPanelNotify, kNotifySipInfo, reinterpret_cast<LPARAM>(psi));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE RegisterCallback(IIMCallback* lpIMCallback) override {
        m_callback = lpIMCallback;
        // Posted, not sent: the panel receives the pointer only when its thread next takes
        // messages, after this call may have returned.
        if (m_panel)
            PostMessage(m_panel, kPanelNotify, kNotifyCallback, reinterpret_cast<LPARAM>(lpIMCallback));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetImData(DWORD, void*) override { return E_FAIL; }
    // No panel keeps data a caller may set: refused rather than answered as stored.
    HRESULT STDMETHODCALLTYPE SetImData(DWORD, void*) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE UserOptionsDlg(HWND hwndParent) override {
        MessageBox(hwndParent, kNoOptions, kOptionsCaption, MB_ICONHAND);
        return S_OK;
    }

    // The count drops last, after the image lists are freed, so the library is not reported as
    // unloadable while this cleanup is still running.
    ~PanelInputMethod() override {
        if (m_narrow)
            ImageList_Destroy(m_narrow);
        if (m_wide)
            ImageList_Destroy(m_wide);
        --g_module_count;
    }

private:
    LONG_PTR m_saved_style = 0;
    HWND m_panel = nullptr;
    HIMAGELIST m_wide = nullptr;
    HIMAGELIST m_narrow = nullptr;
    IIMCallback* m_callback = nullptr;
};

// Creates a new object, asks it for riid and drops the creation reference: the caller holds the
// only one on success, and nothing is left on failure.
template <typename Object>
HRESULT hand_out(REFIID riid, void** ppv) {
    Object* object = nullptr;
    try {
        object = std::make_unique<Object>().release(); // owned by its reference count from here
    } catch (const std::bad_alloc&) {
        // An exception must not cross the COM boundary, so lack of memory becomes a result code.
        return E_OUTOFMEMORY;
    }
    // On success QueryInterface adds the caller's reference, and the Release below leaves just
    // that one. On failure the same Release destroys the object.
    HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
}

class PanelClassFactory final : public RefCounted<IClassFactory, IID_IClassFactory> {
public:
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        if (!(riid == IID_IUnknown) && !(riid == IID_IInputMethod))
            return E_NOINTERFACE;
        return hand_out<PanelInputMethod>(riid, ppv);
    }

    // Shares the count with the living methods, so each lock needs its matching unlock before
    // DllCanUnloadNow can answer S_OK.
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock)
            ++g_module_count;
        else
            --g_module_count;
        return S_OK;
    }
};

} // namespace

long module_count() {
    return g_module_count;
}

// Expects a non-null ppv; DllGetClassObject checks that before calling.
HRESULT get_class_object(REFIID riid, void** ppv) {
    return hand_out<PanelClassFactory>(riid, ppv);
}

} // namespace olza::panels
