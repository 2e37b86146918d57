// Holds the test binaries' shared precompiled headers; the program itself
// does nothing and never runs.
int main() { return 0; }
