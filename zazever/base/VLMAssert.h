#pragma once
// Always-on checks for program invariants (also in Release builds).
//
// A failed check prints "Assertion failed: <expression>, file <file>, line <line>" on standard
// output, flushes it and ends the program with abort(). Use it only for broken invariants
// (a resource that the program's own definition says must exist); data and resource problems
// are reported and recovered from instead.
//
//   VLM_ASSERT(expr)                 names this source file and line
//   VLM_ASSERT_AT(expr, file, line)  names the given source file and line (the engine's
//                                    documented assertion sites use fixed names and lines)

namespace vlm {
[[noreturn]] void assertionFailed(const char* expression, const char* file, int line);
}

#define VLM_ASSERT_AT(expr, file, line) \
    ((expr) ? (void)0 : ::vlm::assertionFailed(#expr, file, line))

#define VLM_ASSERT(expr) VLM_ASSERT_AT(expr, __FILE__, __LINE__)
