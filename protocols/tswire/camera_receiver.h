#pragma once
// CameraImageReceiver: the receiving half of the camera transfer. Live frames and small stills
// arrive as numbered chunks (camera notification 101), large stills as numbered blocks that are
// acknowledged one by one (notification 102). Finished live frames and stills are published for
// the controller to take; the progress of stills goes to an observer.
//
// Notifications run on the link server's callback thread, the takers on the controller's
// threads. The receiver's state is under one lock; the hooks and the observer are called after
// it is released, in the order the steps happened, so they may block.

#include "protocols/tswire/image_assembler.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The three entries of the progress observer (the please-wait dialog), in this order.
class CameraProgressObserver {
public:
    virtual void OnProgress(int percent) = 0;
    virtual void OnStarted() = 0;
    virtual void OnFinished() = 0;

protected:
    ~CameraProgressObserver() = default;
};

// What the receiver asks of the camera interface and the controller.
class CameraReceiverHooks {
public:
    // Acknowledge block b to the camera (notification 103).
    virtual void AckBlock(uint16_t block) = 0;
    // A block numbered beyond the image arrived: stop the camera's transfer.
    virtual void StopTransfer() = 0;
    // A live frame was published (the controller's link event 8).
    virtual void LiveFrameReady() = 0;
    // One diagnostic line for the library log.
    virtual void Log(const char* line) = 0;

protected:
    ~CameraReceiverHooks() = default;
};

class CameraImageReceiver {
public:
    enum ChunkMode { kModeStill = 0, kModeLive = 1, kModeIgnore = 3 };

    explicit CameraImageReceiver(CameraReceiverHooks& hooks) : m_hooks(hooks) {}

    // The whole message of notification 101 (header included).
    void OnImageChunk(const uint8_t* message, size_t length);
    // The whole message of notification 102 (header included).
    void OnImageBlock(const uint8_t* message, size_t length);

    // The published image, handed over (empty when none).
    std::vector<uint8_t> TakeLiveFrame();
    std::vector<uint8_t> TakeStill();
    void DropStill();
    void AbortStill();
    // Ends a block transfer that never finished (the controller calls it before a snapshot).
    void ResetBlockTransfer();

    // Stores the observer and reports the last percentage to it at once.
    void SetObserver(CameraProgressObserver* observer);
    // Clears the observer only when it is the current one.
    void RemoveObserver(CameraProgressObserver* observer);

    int ExpectedBlockCount() const;
    ChunkMode Mode() const;

private:
    struct Step {
        enum Kind { Started, Progress, Finished, Ack, Stop, LiveReady, Log } kind;
        int value = 0;
        std::string text;
    };
    using Steps = std::vector<Step>;

    void add_chunk(ImageAssembler& a, bool still, uint8_t s, const CameraImageHeader* header,
                   const uint8_t* data, uint16_t n, Steps& steps);
    bool store_block(uint16_t b, const uint8_t* data, uint16_t n, Steps& steps);
    void complete(ImageAssembler& a, bool still, Steps& steps);
    void progress(Steps& steps);
    static void log(Steps& steps, std::string line);
    void run(const Steps& steps);

    CameraReceiverHooks& m_hooks;
    mutable std::mutex m_lock;
    ImageAssembler m_live;
    ImageAssembler m_still;
    std::vector<uint8_t> m_seen; // times each block was seen
    int m_expected_blocks = 0;   // 0: no block transfer running
    ChunkMode m_mode = kModeLive;
    // The observer's own lock, held while it is called, so that removing it waits for a call
    // in progress; recursive, because an observer may remove itself from its own entry.
    std::recursive_mutex m_notify_lock;
    CameraProgressObserver* m_observer = nullptr;
    int m_last_percent = 0;
};
