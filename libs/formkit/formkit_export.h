#pragma once
// The classes and functions that program libraries derive from or call leave the library with
// default visibility, whatever visibility the library itself is built with: their virtual
// tables, run-time class records and message maps must be reachable from other libraries.

#define FORMKIT_API __attribute__((visibility("default")))
