/*
 * Hands the program's whole start-up and run to zorva::runApplication.
 */
#include "shell/Application.h"

int main(int argc, char** argv) { return zorva::runApplication(argc, argv); }
