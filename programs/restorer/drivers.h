#pragma once
// The recovery and list drivers: the screen of the selection's kind and source, and the box
// that reports how a recovery ended: finished, stopped, or finished with nothing to make (nothing
// found, or every work record there already).

namespace olza::restorer {

void RunRecovery();
void RunList();

} // namespace olza::restorer
