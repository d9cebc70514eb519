#pragma once
// The offset-line state lives as long as the library; tests start it afresh.

namespace olza::tableprefs {

// Back to the state at load: switch 0, end points 0, widths 0.1.
void reset_sokusen();

} // namespace olza::tableprefs
