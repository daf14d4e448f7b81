#pragma once
// For the start-time benchmark: with VELMORA_EXIT_WHEN_SHOWN=<form name> set,
// the program writes "shown <form name>" to standard error when that window
// is first painted, and ends.
namespace StartProbe {
void installFromEnvironment();
}
