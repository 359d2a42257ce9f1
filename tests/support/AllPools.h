#pragma once
// The eight data pools of the registry, as the loader's createDataPools makes them but without
// its log line, for tests of code that looks resources up. deleteAllPools deletes every pool
// that is set (they print their own banners) and clears the pointers.
namespace zztest {

void createAllPools();
void deleteAllPools();

}  // namespace zztest
