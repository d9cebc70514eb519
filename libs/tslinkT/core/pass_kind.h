#pragma once
// The kinds of the pass-through port: the one the program asked for last (kept while the library
// is closed, used by the next set-up on the link thread) and the one actually open (0 closed,
// 1 the instrument's connector, 2 "COM1:", 3 "COM2:"). Atomic: the window thread and the link
// thread both read them.

int RequestedPassKind();
void SetRequestedPassKind(int kind);
int OpenPassKind();
void SetOpenPassKind(int kind);
