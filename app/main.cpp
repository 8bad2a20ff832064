#include "engine/core/Runtime.h"
int main() { Runtime rt; rt.RunFrames(10); return 0; }
