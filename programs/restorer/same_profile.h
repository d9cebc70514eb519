#pragma once
// Whether two profile work records (program 302) hold the same observations. Earlier versions of
// the profile program kept a mark in byte 81 of a TP record (whether its observation had ended),
// which stored work records still hold; the safety log carries no such mark, so a profile rebuilt
// from it never has one. Records are compared block by block with that byte of TP records left
// out.

#include <optional>

namespace olza::restorer {

// true or false where every block has the length a profile gives it (the header at the root,
// 120-byte records below); nullopt where one has another, and only the bytes can tell.
std::optional<bool> SameProfile(int a, int b);

} // namespace olza::restorer
