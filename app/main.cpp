/*
 * Parses the command line, then either exits with the parser's code or runs.
 */
#include <iostream>

#include "app/AppMain.h"
#include "app/AppOptions.h"

int main(int argc, char** argv) {
    AppOptions options;
    if (auto exitCode = AppOptions::Parse(argc, argv, options)) return *exitCode;
    return AppMain::Run(options, PROPWASH_CONTENT_DIR, std::cout, std::cerr);
}
