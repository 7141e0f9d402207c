#pragma once
// A numeric header that reaches up into the statistics of the core: what the layers check must
// refuse, though both are core.
#include "core/stats/ttest.h"
