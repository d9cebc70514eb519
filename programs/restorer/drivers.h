#pragma once
// The recovery and list drivers: the screen of the selection's kind and source, and the box
// that reports how a recovery ended.

namespace olza::restorer {

void RunRecovery();
void RunList();

} // namespace olza::restorer
