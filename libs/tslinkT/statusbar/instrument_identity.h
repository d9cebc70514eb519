#pragma once
// The connected instrument's identity as the connect sequence read it (message 173).

#include "libs/tslinkT/driver/ts_link.h"

void StoreInstrumentIdentity(const TsIdentity& identity);
TsIdentity InstrumentIdentity();
