// vexlo_interop: library anchor; each format family lives in its own folder.
#include "interop/interop.h"
