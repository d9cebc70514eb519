#pragma once
// The link server life cycle: the one link server object of the library, the state of the
// request transaction (server ready, radio flag, request mutex, the reply, link-suspended and
// link-lost events), the network connection object, and the connection notices that keep them
// in step and tell the controller.

#include "libs/tslinkT/driver/controller_hooks.h"

#include "outside/linkhost/link_server.h"

#include <array>

class NetworkConnection;
class LinkCallback;

// The link thread runs it once before its loop. The outcome is read with ImServerPresent.
void ImCreateLinkServer();
// The link thread runs it when it ends. Not on the status bar's thread: releasing the server
// waits for its callbacks, which may be sending to that window.
void ImReleaseLinkServer();
// 1 when the link server object exists.
int ImServerPresent();

// The kinds of the network connection's three link-layer slots, read when it is made. The
// stand-in server reaches its instrument over "LL Local" (0) and "LL TCPIP" (9); the default
// (0, 9, 4) tries them and then the radio.
void ImSetLinkLayers(LONG kind1, LONG kind2, LONG kind3);

// The static callback objects the camera interface and the serial tunnel register with.
LinkCallback* ImApplicationCallback();
IUnknown* ImMessageSink();

// Notices of the network connection.
void ImOnConnected(const ConnectedRecord& record);
void ImOnLinkSuspended();
void ImOnLinkLost();
void ImOnLinkLostPause();

// Link control of the controller; nothing without a connection object.
void ImSuspendLink();
void ImResumeLink();
void ImPollLink();
void ImResumeRadioLink();

// For the other parts of the link layer. Null (or false) while the server is not ready.
ILinkServer* ImServer();
NetworkConnection* ImConnection();
HANDLE ImRequestMutex();
HANDLE ImReplyEvent();
HANDLE ImLinkLostEvent();
HANDLE ImLinkSuspendedEvent();
bool ImRadio();
bool ImServerReady();
LONG ImControllerSerial();

// Radio settings through the server's radio link layer.
int32_t ImSetRadioLink(int channel, int network);
int32_t ImGetRadioLink(int* channel, int* network);

// Module start and end build and tear down the callback objects.
void LinkServerModuleStart();
void LinkServerModuleStop();
