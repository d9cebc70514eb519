/*
 * Reopens the receiver port, turning its zero result into true.
 */
#include "libs/gnsslink/engine/port_line.h"

namespace olza::gnss {

bool PortLine::reopen() {
    return m_port->reopen() == 0;
}

} // namespace olza::gnss
