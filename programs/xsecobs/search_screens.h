#pragma once
// The two modal lists of the observation: the TP search (133), which picks a set-up and can
// show the section of the one picked, and the observation point search (136), which picks a
// point of the current set-up. Each returns true on OK with the chosen index; 新規 chooses the
// next free index.

class CWnd;

namespace olza::xsecobs {

bool RunTpSearch(CWnd* parent, int* index);
bool RunPointSearch(CWnd* parent, int* index);

} // namespace olza::xsecobs
