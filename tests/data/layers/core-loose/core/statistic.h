#pragma once
// A header straight in core/, in none of its libraries: what the layers check must refuse.
#include "core/base/errors.h"
