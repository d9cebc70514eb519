#pragma once
// The kinds of the pass-through port: the one the program asked for last (kept while the library
// is closed, used by the next set-up on the link thread) and the one actually open (0 closed,
// 1 the instrument's connector, 2 "COM1:", 3 "COM2:"). Atomic: the window thread and the link
// thread both read them.
//
// A request queued for command 28 stays pending until that command takes it: the port open
// meanwhile is about to close, and what a program wrote to it would go with it, so programs are
// told no port is open (ReportedPassKind) until the new one is.

int RequestedPassKind();
// queued: command 28 has been queued to carry the request out.
void SetRequestedPassKind(int kind, bool queued = false);
// Command 28: the kind to open now; the request is no longer pending.
int TakeRequestedPassKind();
int OpenPassKind();
void SetOpenPassKind(int kind);
// TSLINKGetStatus(4): the open kind, 0 while a request is pending.
int ReportedPassKind();
