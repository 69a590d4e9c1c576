#pragma once
// The environment class of the program lives in the registry access library.

#include "pelk/setup/System.h"

namespace modules {
using setup::cValuePair;
using setup::cValuePairs;
using setup::System;
}  // namespace modules
