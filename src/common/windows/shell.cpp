/*
 * One process-wide Shell, built on first use, that every caller shares.
 */
#include "common/windows/shell.h"

Shell& shell()
{
    static Shell s;
    return s;
}
