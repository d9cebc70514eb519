#pragma once
// COM for the suite: per-thread initialisation, creating objects by class id, task memory
// and class-id text. Classes come from an in-process table that a library or test fills, else
// from an in-process server named in HKEY_CLASSES_ROOT "CLSID\{...}\InProcServer32".

#include "platform/com/unknown.h"

// CoInitializeEx models.
#define COINIT_MULTITHREADED 0x0u
#define COINIT_APARTMENTTHREADED 0x2u

// Class contexts; the suite asks with 23 (all of them), and only in-process servers exist.
#define CLSCTX_INPROC_SERVER 0x1u
#define CLSCTX_INPROC_HANDLER 0x2u
#define CLSCTX_LOCAL_SERVER 0x4u
#define CLSCTX_REMOTE_SERVER 0x10u
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

#define NOERROR S_OK
#define CO_E_CLASSSTRING static_cast<HRESULT>(0x800401F3u)
#define CO_E_DLLNOTFOUND static_cast<HRESULT>(0x800401F8u)
#define CO_E_ERRORINDLL static_cast<HRESULT>(0x800401F9u)
#define RPC_E_CHANGED_MODE static_cast<HRESULT>(0x80010106u)

using LPCLSID = CLSID*;
using LPIID = IID*;

// The first call on a thread gives S_OK, further ones S_FALSE; a call with the other model
// fails with RPC_E_CHANGED_MODE. Each success needs its CoUninitialize.
HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
void CoUninitialize();

// Needs COM initialised on the calling thread (or a multithreaded one anywhere in the process):
// else CO_E_NOTINITIALIZED. An outer object gives CLASS_E_NOAGGREGATION, an unknown class
// REGDB_E_CLASSNOTREG.
HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv);
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved, REFIID riid, LPVOID* ppv);

LPVOID CoTaskMemAlloc(SIZE_T cb);
void CoTaskMemFree(LPVOID pv);

// "{D3894AC5-0B63-49AA-AE8F-8D06863944BC}": upper-case hex, braces; returns the characters
// written including the terminator (39), or 0 when cchMax is too small.
int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);
// Reads the same form, hex digits of either case; CO_E_CLASSSTRING for anything else.
HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);

namespace olza {

// The in-process class table, looked up before the registry. Registering takes a reference
// on the factory (and replaces an earlier one for the class); unregistering drops it.
HRESULT com_register_class(const CLSID& clsid, IClassFactory* factory);
HRESULT com_unregister_class(const CLSID& clsid);

} // namespace olza
