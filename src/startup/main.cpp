/*
 * Hands the arguments to start_up, which never returns; exit_sequence ends the process.
 */
#include "startup/startup.h"

int main(int argc, char** argv) { tv::start_up(argc, argv); }
