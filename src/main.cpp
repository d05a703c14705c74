/*
 * Program entry point: all startup is handed to marltide::run, which never returns.
 */
#include "run.h"

int main() {
    marltide::run();
}
