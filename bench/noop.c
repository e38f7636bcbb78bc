/* Does nothing: the floor for the start-up of a Windows program. */
int main(void) { return 0; }
