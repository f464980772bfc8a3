#include "queries/windows/query_windows.h"
