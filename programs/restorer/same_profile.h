#pragma once
// Whether two profile work records (program 302) hold the same observations. The profile program
// marks a turning point open in its TP record (byte 81) while its observation goes on (and records
// of earlier versions marked it there once ended); the safety log carries no such mark, so a
// profile rebuilt from it never has one. Records are compared block by block with that mark left
// out.

#include <optional>

namespace olza::restorer {

// true or false where every block has the length a profile gives it (the header at the root,
// 120-byte records below); nullopt where one has another, and only the bytes can tell.
std::optional<bool> SameProfile(int a, int b);

} // namespace olza::restorer
