// A 32-bit Windows console program that only prints a line: scripts/wine-run.sh
// runs it under the 64-bit Wine to learn whether this machine runs 32-bit
// code natively (WoW64) or needs Wine itself emulated.
#include <stdio.h>

int main(void) {
  puts("prnstat-wine-probe");
  return 0;
}
