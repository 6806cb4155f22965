// The persistence tests' failing file system, shared here for the root's save path.
#include "../persistence/FaultyVfs.cpp"
