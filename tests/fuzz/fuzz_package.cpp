// Fuzz target: the readers of SPSS, Stata and SAS data files.
#include "tests/fuzz/fuzztarget.h"

STATORIUM_FUZZ_TARGET(checkPackage)
