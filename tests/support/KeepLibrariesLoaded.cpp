// Preloaded into the windowed runs of a leak-checked build. The GL driver that SDL loads keeps
// its state from its own globals, and SDL unloads it before exit: the leak checker then sees
// that state with nothing pointing at it and no library left to name. With every library kept
// until exit, the driver's state stays reachable and the checker still judges the game's own.
extern "C" int dlclose(void*) { return 0; }
