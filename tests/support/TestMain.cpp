// The main() of every test program that has none of its own: see
// RunTestProgram in TestSupport.h.
#include "TestSupport.h"

int main(int argc, char** argv) { return RunTestProgram(argc, argv); }
