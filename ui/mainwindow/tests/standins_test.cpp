#include "standins_test.h"
