#include "pelk/seed/seed.h"

int main() { return 1; }
