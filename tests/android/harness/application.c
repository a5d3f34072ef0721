/* The application library of every test activity. It hands over to the test program. */
int runTestApplication(int argc, char** argv);

int main(int argc, char** argv) { return runTestApplication(argc, argv); }
