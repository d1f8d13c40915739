#include <cstdlib>

namespace {

// The suite keeps its pictures in a cache folder of its own, set before any test (and any game binary a
// test starts) reads the variable: a folder the user's other builds share may hold pictures of another
// format, whose redrawing logs lines the tests do not expect.
const bool cacheSet = [] { return setenv("XDG_CACHE_HOME", FB_TEST_CACHE, 1) == 0; }();

} // namespace
