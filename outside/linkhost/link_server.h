#pragma once
// The instrument link server: the COM interface the instrument library calls, the callback
// interfaces it implements, the identifiers, link events and result codes. Callers reach the
// methods by their place in the interface's table, so the order of the declarations below is
// the contract (slots 7, 13, 14, 18 and 19 are never called).

#include "platform/com/unknown.h"
#include "platform/core/types.h"

// {D3894AC5-0B63-49AA-AE8F-8D06863944BC}
inline constexpr CLSID CLSID_LinkServer = {
    0xD3894AC5, 0x0B63, 0x49AA, {0xAE, 0x8F, 0x8D, 0x06, 0x86, 0x39, 0x44, 0xBC}};
// {951DE96A-B5B4-4229-9B7B-4A7C52B85960}
inline constexpr IID IID_ILinkServer = {
    0x951DE96A, 0xB5B4, 0x4229, {0x9B, 0x7B, 0x4A, 0x7C, 0x52, 0xB8, 0x59, 0x60}};
// {7F50F7A4-BCF4-4D74-9975-191E59227187}
inline constexpr IID IID_ILinkAppCallback = {
    0x7F50F7A4, 0xBCF4, 0x4D74, {0x99, 0x75, 0x19, 0x1E, 0x59, 0x22, 0x71, 0x87}};
// {4B725C2C-C630-43EE-99B6-8433832001FF}
inline constexpr IID IID_ILinkMessageSink = {
    0x4B725C2C, 0xC630, 0x43EE, {0x99, 0xB6, 0x84, 0x33, 0x83, 0x20, 0x01, 0xFF}};

// The application callback: link events and component errors, with a wide-text parameter in
// which "<N>".."</N>" names a node, "<LL>".."</LL>" a link-layer kind, "<NME>".."</NME>" an
// instrument and "<FI>".."</FI>" a function interface.
struct ILinkAppCallback : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE OnLinkEvent(LONG code, BSTR parameter) = 0;      // 3
    virtual HRESULT STDMETHODCALLTYPE OnComponentError(LONG code, BSTR parameter) = 0; // 4

protected:
    ~ILinkAppCallback() = default;
};

// A registered function interface's sink: one message, and the interface it came from.
struct ILinkMessageSink : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE OnFIMessage(LONG length, const BYTE* bytes, LONG source) = 0; // 3

protected:
    ~ILinkMessageSink() = default;
};

struct ILinkServer : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE RegisterApplication(REFIID callback_iid, IUnknown* callback,
                                                          LONG serial) = 0; // 3
    virtual HRESULT STDMETHODCALLTYPE EnumerateFIs() = 0;                   // 4
    virtual HRESULT STDMETHODCALLTYPE EnableLinkLayer(LONG kind) = 0;       // 5
    virtual HRESULT STDMETHODCALLTYPE DisableLinkLayer(LONG kind) = 0;      // 6
    virtual HRESULT STDMETHODCALLTYPE Unused7() = 0;                        // 7
    virtual HRESULT STDMETHODCALLTYPE RegisterFI(REFIID sink_iid, IUnknown* sink, LONG fi,
                                                 LONG serial) = 0;                // 8
    virtual HRESULT STDMETHODCALLTYPE UnregisterFI(LONG fi, LONG serial) = 0;     // 9
    virtual HRESULT STDMETHODCALLTYPE EnumerateNetworks() = 0;                    // 10
    virtual HRESULT STDMETHODCALLTYPE SetActiveNetwork(LONG kind, BSTR node) = 0; // 11
    virtual HRESULT STDMETHODCALLTYPE OpenNode(LONG kind, BSTR node) = 0;         // 12
    virtual HRESULT STDMETHODCALLTYPE Unused13() = 0;                             // 13
    virtual HRESULT STDMETHODCALLTYPE Unused14() = 0;                             // 14
    virtual HRESULT STDMETHODCALLTYPE SetFIInitialised(LONG fi, LONG serial) = 0; // 15
    virtual HRESULT STDMETHODCALLTYPE SendFIMessage(LONG destination, LONG source, LONG length,
                                                    const BYTE* bytes, BYTE flag, LONG mode) = 0;       // 16
    virtual HRESULT STDMETHODCALLTYPE SetLinkLayerProperty(LONG kind, LONG property, WORD* values) = 0; // 17
    virtual HRESULT STDMETHODCALLTYPE Unused18() = 0;                                                   // 18
    virtual HRESULT STDMETHODCALLTYPE Unused19() = 0;                                                   // 19
    virtual HRESULT STDMETHODCALLTYPE GetLinkLayerProperty(LONG kind, LONG property, WORD* values) = 0; // 20

protected:
    ~ILinkServer() = default;
};

// Link-layer kinds.
inline constexpr LONG kLinkNone = -1;
inline constexpr LONG kLinkLocal = 0;
inline constexpr LONG kLinkUsbDevice = 1;
inline constexpr LONG kLinkUsbHost = 2;
inline constexpr LONG kLinkBluetooth = 3;
inline constexpr LONG kLinkRadio = 4;
inline constexpr LONG kLinkRs232 = 5;
inline constexpr LONG kLinkUsbSlip = 7;
inline constexpr LONG kLinkTcpIp = 9;

// The radio layer's property of channel (1..30), network (1..255) and a zero word.
inline constexpr LONG kLinkRadioProperty = 6;

// Link events (OnLinkEvent codes).
inline constexpr LONG kEventNetworkFound = 2;
inline constexpr LONG kEventLocalRegistered = 6;
inline constexpr LONG kEventLocalRegistrationFailed = 7;
inline constexpr LONG kEventLocalAlreadyRegistered = 8;
inline constexpr LONG kEventWrongSerial = 9;
inline constexpr LONG kEventLocalUnregistered = 10;
inline constexpr LONG kEventUnregistrationRefused = 11;
inline constexpr LONG kEventNodeFound = 15;
inline constexpr LONG kEventNodeRemoved = 16;
inline constexpr LONG kEventNetworkInitialised = 17;
inline constexpr LONG kEventNodeRestored = 18;
inline constexpr LONG kEventNodeUnavailable = 19;
inline constexpr LONG kEventLocalInitialised = 22;
inline constexpr LONG kEventLocalInitialisationFailed = 23;

// Results of the link server.
#define S_MESSAGE_WAS_IGNORED static_cast<HRESULT>(0x00040600)
#define S_MESSAGE_COULD_NOT_BE_DELIVERED static_cast<HRESULT>(0x00040601)
#define E_UNSUPPORTED_LINK_LAYER static_cast<HRESULT>(0x80040300u)
#define E_LINK_LAYER_NOT_ENABLED static_cast<HRESULT>(0x80040301u)
#define E_LINK_LAYER_ALREADY_ENABLED static_cast<HRESULT>(0x80040302u)
#define E_NO_ACTIVE_NETWORK_CONNECTION static_cast<HRESULT>(0x80040304u)
#define E_NO_NODES_AVAILABLE static_cast<HRESULT>(0x80040306u)
#define E_FI_NOT_REGISTERED static_cast<HRESULT>(0x80040309u)
#define E_NODE_IS_NOT_OPEN static_cast<HRESULT>(0x80040405u)
#define E_NODE_NOT_FOUND static_cast<HRESULT>(0x80040406u)
