// Times one records append in-process for scripts/bench:
//   bench_append FOLDER
// appends an entry to the table of range 20 in the folder (a path ending in a
// backslash) and prints the milliseconds the append took, with one decimal.
#include <windows.h>

#include <cstdio>
#include <exception>

#include "trainer/Unit1Records.h"
#include "trainer/Unit1State.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_append FOLDER\\\n");
        return 1;
    }
    SetStartState(FromWide(argv[1]));
    RecordsEntry entry{};
    entry.Nick.Set("Bench");
    entry.FullName.Set("Замеров Тест Тестович");
    entry.TimePerPoint = 375;
    entry.Score        = 20;
    entry.EndTime.Set("07-03-2013 09:05:03");
    LARGE_INTEGER start, end, frequency;
    try {
        QueryPerformanceCounter(&start);
        AppendRecordsEntry(entry);
        QueryPerformanceCounter(&end);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_append: %s\n", error.what());
        return 1;
    }
    QueryPerformanceFrequency(&frequency);
    std::printf("%.1f\n", 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart);
    return 0;
}
