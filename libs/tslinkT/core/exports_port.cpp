// The pass-through serial port of the programs.

#include "libs/tslinkT/core/core_host.h"
#include "libs/tslinkT/core/pass_kind.h"
#include "libs/tslinkT/core/pass_port.h"
#include "libs/tslinkT/core/ts_core.h"

#include "libs/tslink/tslink.h"

extern "C" {

int TSLINKComInit(int kind) {
    TsCore* core = TsCore::Current();
    const bool queued = core && core->Host();
    SetRequestedPassKind(kind, queued);
    if (queued)
        core->Host()->QueueCommand(28);
    return 0;
}

// -1 when no port is open: the bytes were not sent, and the caller should know.
int TSLINKComSend(const char* data, int length) {
    TsPassPort* port = TsPassPort::Current();
    return port ? port->Send(data, length) : -1;
}

int TSLINKComRecv(char* out) {
    TsPassPort* port = TsPassPort::Current();
    return port ? port->Recv(out) : -1;
}

} // extern "C"
