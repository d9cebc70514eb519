/*
 * Connects an output run to the instrument link, the clock and the output file. Most methods
 * forward to the link library; the file methods share m_file, where null means no open file.
 * OpenFile must succeed before FileWrite can. CloseFile gives the handle back, and also runs on
 * reopening, after a failed write and in the destructor.
 */
#include "programs/handover/run_ports.h"

#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/kernel/time.h"

namespace olza::handover {

InstrumentPorts::~InstrumentPorts() {
    CloseFile();
}

bool InstrumentPorts::OpenFile(const std::u16string& devicePath) {
    CloseFile();
    HANDLE f = CreateFile(devicePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // Only a real handle is stored, so null stays the one mark for no file.
    if (f == INVALID_HANDLE_VALUE || f == nullptr)
        return false;
    m_file = f;
    return true;
}

void InstrumentPorts::CloseFile() {
    if (m_file != nullptr) {
        CloseHandle(m_file);
        m_file = nullptr;
    }
}

bool InstrumentPorts::Connected() {
    return (TSLINKGetStatus(0) & 0xFFFF) != 0;
}

LineValues InstrumentPorts::ReadValues() {
    // The distances and computed coordinates stay 0 here; OutputRun::BuildAndWrite fills them in.
    LineValues v;
    SYSTEMTIME t{};
    GetLocalTime(&t);
    v.year = t.wYear, v.month = t.wMonth, v.day = t.wDay;
    v.hour = t.wHour, v.minute = t.wMinute, v.second = t.wSecond;
    v.hAngleSeconds = TSLINKGetAngleData(1);
    v.vAngleSeconds = TSLINKGetAngleData(3);
    v.hAngleRadians = TSLINKGetDistData(14);
    v.vAngleRadians = TSLINKGetDistData(15);
    v.local = {TSLINKGetDistData(8), TSLINKGetDistData(9), TSLINKGetDistData(10)};
    v.localRaw = {TSLINKGetDistData(25), TSLINKGetDistData(26), TSLINKGetDistData(27)};
    v.tiltX = TSLINKGetAngleData(17);
    v.tiltY = TSLINKGetAngleData(18);
    return v;
}

Distances InstrumentPorts::ReadDistances() {
    // Listed in the order Distances declares them: sd, hd, vd, then the unrounded three.
    return {TSLINKGetDistData(4),  TSLINKGetDistData(5),  TSLINKGetDistData(6),
            TSLINKGetDistData(16), TSLINKGetDistData(22), TSLINKGetDistData(23)};
}

void InstrumentPorts::DistanceSound() {
    TSLINKPlaySound(0);
}

void InstrumentPorts::StartDistance() {
    TSLINKStartDist();
}

void InstrumentPorts::StopDistance() {
    TSLINKStopDist();
}

bool InstrumentPorts::Receive(char& byte) {
    return TSLINKComRecv(&byte) == 0;
}

void InstrumentPorts::PortSend(std::string_view bytes) {
    TSLINKComSend(bytes.data(), static_cast<int>(bytes.size()));
}

bool InstrumentPorts::FileWrite(std::string_view bytes) {
    if (m_file == nullptr)
        return false;
    DWORD written = 0;
    // A short write counts as failed too, and closing the file then makes later calls return false
    // at the null check.
    const bool ok =
        WriteFile(m_file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != FALSE &&
        written == bytes.size();
    if (!ok)
        CloseFile();
    return ok;
}

} // namespace olza::handover
