/*
 * Returns the one process-wide Shell. It starts with empty callbacks until someone installs them.
 */
#include "common/shell.h"

Shell& shell()
{
    static Shell s;
    return s;
}
