// Fuzz target: the workbook and OpenDocument spreadsheet readers.
#include "tests/fuzz/fuzztarget.h"

STATORIUM_FUZZ_TARGET(checkSpreadsheet)
