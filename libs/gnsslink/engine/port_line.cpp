#include "libs/gnsslink/engine/port_line.h"

namespace olza::gnss {

bool PortLine::reopen() {
    m_port->close();
    return m_port->open(m_number) == 0;
}

} // namespace olza::gnss
