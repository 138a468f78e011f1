// The host tool tests' process, file and picture helpers, built into this test as well.
#include "tests/wine/hosttool/HostFiles.cpp"
#include "tests/wine/hosttool/HostProcess.cpp"
