#include "programs/planesend/send_transport.h"

#include "programs/planesend/send_settings.h"
#include "programs/planesend/send_transport_testing.h"

#include "common/text_checksum.h"
#include "libs/prefstore/prefstore.h"
#include "outside/seriallink/seriallink.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"
#include "platform/files/file_system.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/time.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace olza::planesend {

namespace {

constexpr char kSoh = 0x01;
constexpr char kEot = 0x04;
constexpr unsigned char kAck = 0x06;
constexpr unsigned char kLf = 0x0A;
constexpr unsigned char kNak = 0x15;
constexpr int kAnswerSeconds = 5;
constexpr int kLineSendings = 5;
constexpr size_t kBlockSize = 1024;

constexpr SerialCalls kLibraryCalls{Rs_Open, Rs_OpenX, Rs_Close, Rs_Send, Rs_Recv, Rs_Flush, Rs_Error};

struct Transport {
    const SerialCalls* serial = &kLibraryCalls;
    std::u16string fileName;
    // The whole output file, written at the end of data: a send file that the recovery reads is
    // on the disk whole, or the one it replaces is left as it was.
    std::string pending;
    std::array<char, kBlockSize + 1> block{};
    size_t fill = 0;
};

Transport& transport() {
    static Transport t;
    return t;
}

bool to_file() {
    return GetSendDevice() == 1;
}

bool apa() {
    return GetSendFormat() == 1;
}

const SerialCalls& serial() {
    return *transport().serial;
}

// A failed write leaves no file behind, and an older file of the name as it was.
int drop_file() {
    transport().pending.clear();
    return kSendWriteFailed;
}

// Replaces the output file with what was sent, flushed to the disk with its folder.
int write_pending() {
    Transport& t = transport();
    if (!olza::write_device_file_atomically(t.fileName, t.pending))
        return drop_file();
    t.pending.clear();
    return 0;
}

int write_file(const std::string& bytes) {
    transport().pending += bytes;
    return 0;
}

// Whether the output file can be made: its folder is there and the name is no folder or
// read-only file. Nothing is created before the end of data.
bool can_make(const std::u16string& name) {
    const size_t slash = name.rfind(u'\\');
    const std::u16string folder = slash == std::u16string::npos || slash == 0 ? u"\\" : name.substr(0, slash);
    const DWORD in = GetFileAttributes(folder.c_str());
    if (in == INVALID_FILE_ATTRIBUTES || !(in & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    const DWORD at = GetFileAttributes(name.c_str());
    return at == INVALID_FILE_ATTRIBUTES || !(at & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
}

int send_bytes(const void* data, int n) {
    return serial().send(data, n);
}

std::string apa_frame(const char* line) {
    std::string frame(line);
    frame += FrameChecksum(line);
    frame += ",\r\n";
    return frame;
}

int send_block() {
    Transport& t = transport();
    std::fill(t.block.begin() + static_cast<std::ptrdiff_t>(t.fill), t.block.begin() + kBlockSize, ' ');
    t.block[kBlockSize] = 0;
    serial().flush(0);
    send_bytes(&kSoh, 1);
    for (size_t i = 0; i < kBlockSize; ++i)
        send_bytes(&t.block[i], 1);
    const char sum = FrameChecksum(t.block.data());
    send_bytes(&sum, 1);
    t.fill = 0;
    unsigned char answer = 0;
    if (RecvByteTimeout(&answer, kAnswerSeconds) != 0)
        return kSendTimeout;
    return answer == kAck ? 0 : kSendRefused;
}

// The line and its CR go into the block; a block that cannot take them goes out first. A line
// longer than a block continues in the next one rather than overrunning the buffer.
int append_block_line(const char* line) {
    Transport& t = transport();
    const size_t length = std::strlen(line);
    if (t.fill + length + 1 > kBlockSize) {
        if (const int rc = send_block(); rc != 0)
            return rc;
    }
    for (size_t i = 0; i <= length; ++i) {
        if (t.fill == kBlockSize) {
            if (const int rc = send_block(); rc != 0)
                return rc;
        }
        t.block[t.fill++] = i < length ? line[i] : '\r';
    }
    return 0;
}

// The frame until the receiver's reply line starts with ACK, five sendings at most.
int send_apa_line(const char* line) {
    const std::string frame = apa_frame(line);
    for (int sending = 0; sending < kLineSendings; ++sending) {
        send_bytes(frame.data(), static_cast<int>(frame.size()));
        unsigned char first = 0;
        for (int i = 0;; ++i) {
            unsigned char byte = 0;
            if (RecvByteTimeout(&byte, kAnswerSeconds) != 0)
                return kSendTimeout;
            if (i == 0)
                first = byte;
            if (byte == kLf)
                break;
        }
        if (first == kAck)
            return 0;
    }
    return kSendRefused;
}

int second_of_day() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
}

void copy_text(WCHAR* out, const std::u16string& text) {
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = 0;
}

} // namespace

void SetSerialCalls(const SerialCalls* calls) {
    transport().serial = calls != nullptr ? calls : &kLibraryCalls;
}

char FrameChecksum(const char* text) {
    return TextChecksum(text);
}

int OpenSendDevice() {
    Transport& t = transport();
    t.fill = 0;
    t.pending.clear();
    if (to_file()) {
        WCHAR name[260] = {};
        GetSendFileName(name);
        t.fileName = name;
        return can_make(t.fileName) ? 0 : kSendCreateFailed;
    }
    WCHAR port[260] = {};
    GetRsPort(port);
    if (!apa())
        return serial().openX(port, u"9600,N,8,1") == 0 ? 0 : kSendPortFailed;
    WCHAR params[260] = {};
    GetRsParaSt(params);
    return serial().open(port, params) == 0 ? 0 : kSendPortFailed;
}

int StartTransfer() {
    if (apa())
        return SendLine("A,02,Morvane Field Computer Sysytem,,");
    if (to_file())
        return 0;
    unsigned char answer = 0;
    if (RecvByteTimeout(&answer, kAnswerSeconds) != 0)
        return kSendTimeout;
    if (answer != kNak)
        return kSendRefused;
    const char ack = static_cast<char>(kAck);
    send_bytes(&ack, 1);
    transport().fill = 0;
    return 0;
}

int SendLine(const char* line) {
    if (to_file())
        return write_file(apa() ? apa_frame(line) : std::string(line) + "\r\n");
    return apa() ? send_apa_line(line) : append_block_line(line);
}

int SendEndOfData() {
    const int rc = SendLine(apa() ? "Z," : "/EOF");
    if (rc != 0 || !to_file())
        return rc;
    return write_pending();
}

int FinishTransfer() {
    if (to_file() || apa())
        return 0;
    int rc = 0;
    if (transport().fill > 0)
        rc = send_block();
    if (rc != 0)
        return rc;
    send_bytes(&kEot, 1);
    unsigned char answer = 0;
    if (RecvByteTimeout(&answer, kAnswerSeconds) != 0)
        return kSendTimeout;
    return answer == kAck ? 0 : kSendRefused;
}

void CloseSendDevice() {
    Transport& t = transport();
    if (to_file()) {
        t.pending.clear();
        return;
    }
    serial().close();
}

void AbortTransfer() {
    Transport& t = transport();
    if (to_file()) {
        t.pending.clear(); // nothing of the send reached the file
        return;
    }
    if (apa()) {
        const std::string frame = apa_frame("Z,");
        send_bytes(frame.data(), static_cast<int>(frame.size()));
    } else {
        send_bytes(&kEot, 1);
    }
    Sleep(2000);
    serial().close();
}

void SendErrorText(int code, WCHAR* text) {
    switch (code) {
    case 0:
        return;
    case kSendCreateFailed:
        copy_text(text, u"ファイルを作成できませんでした\nメモリ領域の残容量などを確認してください");
        return;
    case kSendPortFailed:
        copy_text(text, u"ポートのオープンに失敗しました\n本機を一度リセットして再度実行してください");
        return;
    case kSendTimeout:
        copy_text(text, u"タイムアウトエラーが発生しました\n受信側を確認して再度実行してください");
        return;
    case kSendRefused:
        copy_text(text, u"通信エラーが発生しました\n受信側を確認して再度実行してください");
        return;
    case kSendChecksum:
        copy_text(text, u"チェックサムエラーが発生しました\n受信側を確認して再度実行してください");
        return;
    case kSendWriteFailed:
        copy_text(text, u"ファイルを書き込む事ができませんでした\nメモリ領域の残容量などを確認してください");
        return;
    default: {
        std::u16string out = u"エラー：";
        for (char c : std::to_string(code))
            out += static_cast<char16_t>(c);
        copy_text(text, out);
        return;
    }
    }
}

int RecvByteTimeout(unsigned char* byte, int seconds) {
    const int start = second_of_day();
    for (;;) {
        if (serial().error() != 0) {
            serial().flush(1);
        } else if (serial().recv(byte, 1) == 1) {
            if (serial().error() == 0)
                return 0;
            serial().flush(1);
        }
        // A wait that crosses midnight counts on from the day's end.
        const int elapsed = (second_of_day() - start + 86400) % 86400;
        if (elapsed >= seconds)
            return kSendTimeout;
    }
}

} // namespace olza::planesend
