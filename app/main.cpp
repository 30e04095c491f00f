#include "app/CommandLine.h"

int main(int argc, char** argv) { return roadhold::RunCommandLine(argc, argv); }
