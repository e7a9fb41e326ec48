// The program of a library's link check (tw_library): it runs nothing; linking it with
// every object of the library is the check.
int main() { return 0; }
