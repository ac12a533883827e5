// Linked with the whole of one of the program's libraries and nothing but the
// libraries it declares: an object of it that calls a floor above fails here.
int main() { return 0; }
