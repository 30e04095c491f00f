#pragma once

namespace roadhold {

// Parses the flags and runs the chosen front-end; returns the process exit code.
int RunCommandLine(int argc, char** argv);

}  // namespace roadhold
