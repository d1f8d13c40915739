/*
 * Ends the program with a message on stderr when an empty Ref is dereferenced.
 */
#include "engine/core/Ref.h"

#include <cstdio>
#include <cstdlib>

namespace fb {

void refNullAccess() {
    std::fprintf(stderr, "Ref: dereferenced an empty handle; the object is gone or was never set. "
                         "Test the handle (if (ref)) or use ref.get() before using it.\n");
    std::abort();
}

} // namespace fb
