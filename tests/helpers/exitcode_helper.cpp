// A console program for the tests of RunProgram:
//   exitcode_helper N          ends with the exit code N
//   exitcode_helper show       ends with the window show state it was started with
//   exitcode_helper touch NAME creates the empty file NAME in its current folder and ends with 0
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "show") == 0) {
        STARTUPINFOW startup{};
        GetStartupInfoW(&startup);
        return startup.wShowWindow;
    }
    if (argc == 3 && std::strcmp(argv[1], "touch") == 0) {
        FILE* file = std::fopen(argv[2], "wb");
        if (!file) return 1;
        std::fclose(file);
        return 0;
    }
    return argc == 2 ? std::atoi(argv[1]) : 255;
}
