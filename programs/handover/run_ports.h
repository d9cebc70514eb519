#pragma once
// The run's outside: the instrument through the link library, the pass-through port and the
// output file.

#include "programs/handover/output_run.h"

#include "platform/core/types.h"

#include <string>

namespace olza::handover {

class InstrumentPorts : public RunPorts {
public:
    InstrumentPorts() = default;
    ~InstrumentPorts() override;
    InstrumentPorts(const InstrumentPorts&) = delete;
    InstrumentPorts& operator=(const InstrumentPorts&) = delete;

    // Creates the file (an existing one is truncated); false when it cannot be.
    bool OpenFile(const std::u16string& devicePath);
    void CloseFile();

    bool Connected() override;
    LineValues ReadValues() override;
    Distances ReadDistances() override;
    void DistanceSound() override;
    void StartDistance() override;
    void StopDistance() override;
    bool Receive(char& byte) override;
    void PortSend(std::string_view bytes) override;
    bool FileWrite(std::string_view bytes) override;

private:
    HANDLE m_file = nullptr;
};

} // namespace olza::handover
