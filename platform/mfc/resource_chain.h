#pragma once
// Where the class library finds resources. Every library keeps its own templates, strings and
// pictures, and libraries reuse each other's ids, so a lookup asks the modules in this order
// and takes the first that has the resource:
//   1. the module of the code that asked (for a dialog: the module of the dialog's own class,
//      then the module that constructed it);
//   2. the current resource handle (AfxGetResourceHandle, set with AfxSetResourceHandle);
//   3. the extension libraries, the one registered last first (CDynLinkLibrary);
//   4. the current module state's instance, then the program.
// CString::LoadString and CBitmap::LoadBitmap go through this chain.

#include "platform/mfc/cmd_target.h"
#include "platform/mfc/cstring.h"

#include <initializer_list>

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized = FALSE;
    HMODULE hModule = nullptr;
    HMODULE hResource = nullptr;
};

// Records the library's module; the library then makes a CDynLinkLibrary to join the chain.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
// Takes the library's CDynLinkLibrary objects out of the chain and deletes them (when the
// library goes).
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// One library in the chain, made with new by the library itself and deleted by
// AfxTermExtensionModule (or by whoever deletes it; it leaves the chain then).
class CDynLinkLibrary : public CCmdTarget {
    DECLARE_DYNAMIC(CDynLinkLibrary)
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    ~CDynLinkLibrary() override;

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;
};

// The first module of the chain that has the resource (steps 2 to 4); NULL when none.
HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);

namespace olza::mfc_detail {

// The chain with `first` in front (nulls and repeats skipped): the module that holds the
// resource, NULL when none.
HMODULE find_resource_module(LPCTSTR name, LPCTSTR type, std::initializer_list<HMODULE> first);
// String id along the chain.
BOOL load_chain_string(UINT id, CString& text, std::initializer_list<HMODULE> first);

} // namespace olza::mfc_detail
