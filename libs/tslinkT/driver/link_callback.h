#pragma once
// The objects through which the link server reports to the library: the application callback
// (link events and component errors) and one message sink per registered function interface.
// They run on the server's callback thread and only store texts, set events and hand messages
// on; they never call the server.
//
// The callback and the sinks are never destroyed by their reference counts (AddRef and Release
// answer 1): the callback lives from module start to module end, the sinks are static.

#include "outside/linkhost/link_server.h"

#include "platform/core/types.h"

#include <cstdint>
#include <mutex>
#include <string>

class NetworkConnection;

// What the camera and serial sinks hand their messages to.
class LinkDataTarget {
public:
    virtual void OnLinkData(const uint8_t* bytes, size_t length) = 0;

protected:
    ~LinkDataTarget() = default;
};

class LinkCallback final : public ILinkAppCallback {
public:
    enum Kind { Registered = 0, Initialised = 1, Unregistered = 2 };

    LinkCallback();
    ~LinkCallback();
    LinkCallback(const LinkCallback&) = delete;
    LinkCallback& operator=(const LinkCallback&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnLinkEvent(LONG code, BSTR parameter) override;
    HRESULT STDMETHODCALLTYPE OnComponentError(LONG code, BSTR parameter) override;

    // Interfaces 242, 78, 80 and 201; null for another.
    HANDLE Event(int fi, Kind kind) const;
    // Camera interface 200 initialised (event 17 naming it).
    HANDLE CameraInitialisedEvent() const { return m_camera200; }

    void SetConnection(NetworkConnection* connection);

private:
    void local_events(const std::u16string& p, Kind kind, const int* order, int count);

    HANDLE m_events[4][3] = {};
    HANDLE m_camera200 = nullptr;
    std::mutex m_lock; // the connection pointer, held while an event reaches it
    NetworkConnection* m_connection = nullptr;
};

// The sinks, after the three standard entries: OnFIMessage(length, bytes, third argument).
IUnknown* InstrumentSink(); // acts when the third argument is 1
IUnknown* CameraSink();     // 200, while a camera interface is set
IUnknown* SerialSink();     // 79, while a tunnel is set

// Setting a target waits for a call into the previous one to end.
void SetCameraSinkTarget(LinkDataTarget* target);
void SetSerialSinkTarget(LinkDataTarget* target);
