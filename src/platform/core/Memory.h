#pragma once
// Settings of the C library's memory allocator for the whole program.

// Keeps the memory of large blocks in the process after they are freed instead
// of handing it back to the system at once. Called first thing in main(), by
// the program and by the benchmark programs alike.
void TuneAllocator();
