#pragma once
// What the core objects ask of their owner, the status bar: queue an instrument command for the
// link thread, redraw the reflector constant, restart the guide light, whether a blocking library
// screen or the video screen is open, and send an instrument event to the program. The core
// never talks to the instrument itself.

class TsCoreHost {
public:
    virtual ~TsCoreHost() = default;
    virtual void QueueCommand(int command) = 0;
    virtual void SendEvent(int code, int datum) = 0;
    virtual void ReflectorConstantChanged() {}
    // The guide light is switched off and on again when it is on.
    virtual void GuideBlinkChanged() {}
    // The electronic level or the wait screen is open.
    virtual bool BlockingScreenOpen() const { return false; }
    // Any of the library's own screens is open.
    virtual bool LibraryScreenOpen() const { return BlockingScreenOpen(); }
    virtual bool VideoScreenVisible() const { return false; }
    // The link layer's video state (0 none) while connected.
    virtual int VideoState() const { return 0; }
};
