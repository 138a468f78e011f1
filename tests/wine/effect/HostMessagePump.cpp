// The scope host's own message loop, so that keys reach the panel the way they do in the host.
#include "tools/host/MessagePump.cpp"
