#pragma once

namespace zorva {
// Parses the command line and runs the program (or the database creation).
int runApplication(int argc, char** argv);
}
