#pragma once
// A core header that reaches up into the shared widgets: what the layers check must refuse.
#include "widgets/prompter.h"
