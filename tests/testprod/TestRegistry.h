#pragma once
// Puts the engine's registry of statics back to its state at program start, so that every test
// of a program begins from a clean start-up. It only forgets: whatever the pointers held must
// have been deleted (deletePools) or belong to the test.
namespace zztest {

void resetRegistry();

}  // namespace zztest
