// Times the real trainer from another process for scripts/bench. Each command
// prints its figures on one line: milliseconds with one decimal, or "timeout"
// (exit code 2) when the program did not get there in time.
//
//   make-table ENTRIES FILE         writes a records table of that many entries
//   start PROGRAM                   process creation to its first window shown and painted;
//                                   prints the time and the peak working set in KiB then
//   open TABLE                      "Таблица рекордов" to the window shown, filled and painted
//   resort TABLE shown|hidden       a click on "По NikName" to the grid filled again
//   drill-end TABLE open|hidden     the Enter of a drill's last answer to its end drawn
//   answers COUNT                   Enter to the next example drawn, one line per answer:
//                                   "bonus MS" or "plain MS"
//
// Options before the command: --timeout-ms N (the timed step, default 60000).
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/testsupport.h"
#include "ui/accounts.h"
#include "ui/drill.h"
#include "ui/driver.h"
#include "ui/records.h"

namespace {

using namespace ui;

const char kRecordsCaption[] = "Таблица рекордов в интервале (0-20)";
const char kTableName[]      = "20record.config";
const Pupil kPupil{"Bench", "bench", "Замеров Тест Тестович"};
constexpr DWORD kSetupMs      = 120000;
constexpr int kBonusStreak    = 5;
constexpr char kExampleMark[] = "...";

DWORD timeoutMs = 60000;

// The timed step did not end within the timeout.
struct Timeout {};

class Stopwatch {
public:
    Stopwatch() { QueryPerformanceCounter(&start_); }
    double Ms() const {
        LARGE_INTEGER now, frequency;
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&frequency);
        return 1000.0 * static_cast<double>(now.QuadPart - start_.QuadPart) / static_cast<double>(frequency.QuadPart);
    }

private:
    LARGE_INTEGER start_;
};

// Polls without sleeping longer than a millisecond, so the driver adds little to a figure.
bool Poll(const std::function<bool()>& condition, DWORD limitMs) {
    const ULONGLONG deadline = GetTickCount64() + limitMs;
    while (!condition()) {
        if (GetTickCount64() >= deadline) return false;
        Sleep(1);
    }
    return true;
}

void PollOrTimeout(const std::function<bool()>& condition) {
    if (!Poll(condition, timeoutMs)) throw Timeout{};
}

// Returns once the window's thread next asks for messages, that is once the
// handler that runs has returned or lets messages run itself.
bool Sync(HWND window, DWORD limitMs) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, limitMs, &result) != 0;
}

// GetUpdateRect of another process's window reads empty under Wine; its region does not.
bool HasUpdate(HWND window) {
    static HRGN region = CreateRectRgn(0, 0, 0, 0);
    return GetUpdateRgn(window, region, FALSE) > NULLREGION;
}

// Some part of the window or of a control in it still waits to be painted.
// The update region is asked first: for another process's window it is one call
// to the server, its visibility one for each of its parents.
bool PaintPending(HWND window) {
    if (HasUpdate(window)) return true;
    bool pending = false;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            if (!HasUpdate(child) || !IsWindowVisible(child)) return TRUE;
            *reinterpret_cast<bool*>(data) = true;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&pending));
    return pending;
}

// The windows' thread is idle and has painted all of them.
bool Drawn(const std::vector<HWND>& windows, DWORD limitMs) {
    for (HWND window : windows)
        if (!Sync(window, limitMs) || PaintPending(window)) return false;
    return true;
}

void AwaitDrawn(const std::vector<HWND>& windows) {
    PollOrTimeout([&] { return Drawn(windows, timeoutMs); });
}

// The window's text, waiting as long as the timed step may last for a busy program.
AnsiString TextWaiting(HWND window) {
    DWORD_PTR length = 0, copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, timeoutMs, &length)) throw Timeout{};
    std::wstring text(length + 1, L'\0');
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL,
                             timeoutMs, &copied))
        throw Timeout{};
    text.resize(copied);
    return FromWide(text);
}

void AwaitSetup(const std::function<bool()>& condition, const char* what) {
    if (!Poll(condition, kSetupMs)) throw DriverError(AnsiString("the trainer did not get ready: ") + what);
}

// The grid's text has one line per row; a large one takes the program a while to write.
int GridRows(HWND grid) {
    const AnsiString text = TextWaiting(grid);
    int rows              = 1;
    for (size_t at = 0; (at = text.find("\r\n", at)) != AnsiString::npos; at += 2) ++rows;
    return rows;
}

void ExpectGridRows(HWND grid, int rows) {
    const int shown = GridRows(grid);
    if (shown != rows) throw DriverError("the grid shows " + IntToStr(shown) + " rows, not " + IntToStr(rows));
}

long long EntriesIn(const AnsiString& table) { return FileSizeAt(table) / static_cast<long long>(kEntrySize); }

void PrintMs(double ms) { std::printf("%.1f\n", ms); }

// ---- The commands ----

AnsiString EndTimeOf(unsigned r) {
    char text[20];
    std::snprintf(text, sizeof(text), "%02u-03-2024 10:%02u:00", 1 + r % 28, r % 60);
    return text;
}

// Varied nicks and names, Latin and Cyrillic, with repeats and case differences,
// times per point with ties, in no order.
void MakeTable(long long entries, const AnsiString& file) {
    static const char* const nicks[] = {"anna", "Anna", "Boris", "Вася", "вАся", "Петя", "Zoe", "Ёлка", "ann", "Юля"};
    static const char* const names[] = {"Иванов Иван", "Петров Пётр", "Сидорова Анна", "Smith John", "Яковлев Яков"};
    AnsiString bytes;
    bytes.reserve(static_cast<size_t>(entries) * kEntrySize);
    unsigned state = 12345;
    auto next      = [&state] { return state = state * 1103515245u + 12345u, (state >> 8) & 0xFFFFFF; };
    for (long long i = 0; i < entries; ++i) {
        const unsigned r = next();
        bytes += EntryBytes({AnsiString(nicks[r % 10]) + IntToStr(r % 997), names[(r >> 4) % 5] + IntToStr(r % 89),
                             static_cast<int32_t>(r % 50000), static_cast<int32_t>(10 + r % 90), EndTimeOf(r),
                             static_cast<int32_t>(r % 7)});
    }
    WriteWholeFile(file, bytes);
}

// A program folder holding the table under the name of range 20.
void PutTable(const TempFolder& folder, const AnsiString& table) {
    CheckCall(CopyFileW(ToWide(table).c_str(), ToWide(folder.File(kTableName)).c_str(), FALSE),
              [&] { return "cannot copy the table " + table; });
}

HWND FirstShownWindow(DWORD process) {
    struct Search {
        DWORD process;
        HWND found;
    } search{process, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& search  = *reinterpret_cast<Search*>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process != search.process || !IsWindowVisible(window)) return TRUE;
            search.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

double MsSince(const FILETIME& start) {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    const ULARGE_INTEGER a{{start.dwLowDateTime, start.dwHighDateTime}}, b{{now.dwLowDateTime, now.dwHighDateTime}};
    return static_cast<double>(b.QuadPart - a.QuadPart) / 10000.0;
}

void Start(const AnsiString& program) {
    TempFolder folder;
    DeleteSettingsKey();
    TrainerProcess process(folder.Path(), program);
    HANDLE handle = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process.Id());
    CheckCall(handle != nullptr, [] { return AnsiString("cannot open the started process"); });
    FILETIME created, exited, kernel, user;
    GetProcessTimes(handle, &created, &exited, &kernel, &user);
    HWND window = nullptr;
    PollOrTimeout([&] { return (window = FirstShownWindow(process.Id())) != nullptr && Drawn({window}, timeoutMs); });
    const double ms = MsSince(created);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(handle, &memory, sizeof(memory));
    CloseHandle(handle);
    std::printf("%.1f %llu\n", ms, static_cast<unsigned long long>(memory.PeakWorkingSetSize / 1024));
}

// The trainer started in the folder, its main window drawn.
HWND ReadyMainWindow(const TrainerProcess& trainer) {
    HWND mainWindow = trainer.WaitForWindow(kMainCaption, Visibility::Visible, kSetupMs);
    AwaitSetup([&] { return Drawn({mainWindow}, kSetupMs); }, "main window");
    return mainWindow;
}

// "Таблица рекордов": the window is shown after its fill.
HWND OpenRecords(const TrainerProcess& trainer, HWND mainWindow) {
    InvokeMenuItem(mainWindow, "N11");
    HWND records = nullptr;
    PollOrTimeout([&] { return (records = trainer.FindTopWindow(kRecordsCaption, Visibility::Visible)) != nullptr; });
    AwaitDrawn({records});
    return records;
}

void Open(const AnsiString& table) {
    TempFolder folder;
    PutTable(folder, table);
    DeleteSettingsKey();
    TrainerProcess trainer(folder.Path());
    HWND mainWindow = ReadyMainWindow(trainer);
    const Stopwatch watch;
    HWND records    = OpenRecords(trainer, mainWindow);
    const double ms = watch.Ms();
    ExpectGridRows(Control(records, "StringGrid1"), static_cast<int>(EntriesIn(table)) + 1);
    PrintMs(ms);
}

void Resort(const AnsiString& table, bool shown) {
    TempFolder folder;
    PutTable(folder, table);
    DeleteSettingsKey();
    TrainerProcess trainer(folder.Path());
    HWND mainWindow = ReadyMainWindow(trainer);
    HWND records    = OpenRecords(trainer, mainWindow);
    if (!shown) {
        ClickButton(Control(records, "Button1"));
        trainer.WaitUntilHidden(records);
    }
    HWND radio = Control(records, "RadioButton3");
    const Stopwatch watch;
    ClickButton(radio);
    PollOrTimeout([&] {
        DWORD_PTR checked = 0;
        return SendMessageTimeoutW(radio, BM_GETCHECK, 0, 0, SMTO_NORMAL, timeoutMs, &checked) &&
               checked == BST_CHECKED;
    });
    AwaitDrawn({records});
    const double ms = watch.Ms();
    ExpectGridRows(Control(records, "StringGrid1"), static_cast<int>(EntriesIn(table)) + 1);
    PrintMs(ms);
}

// A logged-in pupil's drill started with the goal; returns once the first example stands.
void StartPupilsDrill(const TrainerProcess& trainer, HWND mainWindow, const AnsiString& goal) {
    CreatePupil(trainer, mainWindow, kPupil);
    LogIn(trainer, mainWindow, kPupil.nick, kPupil.password);
    StartDrill(trainer, mainWindow, goal, kSetupMs);
}

AnsiString RightAnswer(HWND example) { return IntToStr(ShownResult(example)); }

void DrillEnd(const AnsiString& table, bool windowOpen) {
    TempFolder folder;
    PutTable(folder, table);
    DeleteSettingsKey();
    TrainerProcess trainer(folder.Path());
    HWND mainWindow = ReadyMainWindow(trainer);
    if (windowOpen) OpenRecords(trainer, mainWindow);
    StartPupilsDrill(trainer, mainWindow, "1");
    HWND example = Control(mainWindow, "StaticText1"), answer = Control(mainWindow, "Edit1");
    SetText(answer, RightAnswer(example));
    AwaitSetup([&] { return Drawn({mainWindow}, kSetupMs); }, "answer typed");
    const Stopwatch watch;
    PressEnter(answer);
    HWND records = nullptr;
    PollOrTimeout([&] {
        return TextWaiting(example) == "?" &&
               (records = trainer.FindTopWindow(kRecordsCaption, Visibility::Visible)) != nullptr;
    });
    AwaitDrawn({mainWindow, records});
    const double ms = watch.Ms();
    ExpectGridRows(Control(records, "StringGrid1"), static_cast<int>(EntriesIn(table)) + 2);
    PrintMs(ms);
}

// The drill's sounds beside the program, so that the bonus answers play one.
void CopySounds(const TempFolder& folder) {
    const AnsiString source = OwnProgramFolder() + "sound\\";
    CreateDirectoryW(ToWide(folder.File("sound")).c_str(), nullptr);
    for (const char* name : {"BONUS.wav", "-BONUS.wav", "ERROR.wav", "THEEND.wav"})
        CheckCall(CopyFileW(ToWide(source + name).c_str(), ToWide(folder.File("sound\\") + name).c_str(), FALSE),
                  [&] { return AnsiString("cannot copy the sound ") + name; });
}

// The example on show carries a mark of the driver's until the program writes
// the next one, so that an example equal to the last one is seen too.
void Answers(int count) {
    TempFolder folder;
    CopySounds(folder);
    DeleteSettingsKey();
    TrainerProcess trainer(folder.Path());
    HWND mainWindow = ReadyMainWindow(trainer);
    StartPupilsDrill(trainer, mainWindow, "1000000");
    HWND example = Control(mainWindow, "StaticText1"), answer = Control(mainWindow, "Edit1");
    for (int i = 1; i <= count; ++i) {
        SetText(answer, RightAnswer(example));
        SetText(example, kExampleMark);
        AwaitSetup([&] { return Drawn({mainWindow}, kSetupMs); }, "answer typed");
        const Stopwatch watch;
        PressEnter(answer);
        PollOrTimeout([&] { return TextWaiting(example) != kExampleMark; });
        AwaitDrawn({mainWindow});
        std::printf("%s %.1f\n", i % kBonusStreak == 0 ? "bonus" : "plain", watch.Ms());
    }
}

int Run(std::vector<AnsiString> args) {
    if (args.size() >= 2 && args[0] == "--timeout-ms") {
        timeoutMs = static_cast<DWORD>(std::stoul(args[1]));
        args.erase(args.begin(), args.begin() + 2);
    }
    const AnsiString command = args.empty() ? "" : args[0];
    if (command == "make-table" && args.size() == 3)
        MakeTable(std::stoll(args[1]), args[2]);
    else if (command == "start" && args.size() == 2)
        Start(args[1]);
    else if (command == "open" && args.size() == 2)
        Open(args[1]);
    else if (command == "resort" && args.size() == 3)
        Resort(args[1], args[2] == "shown");
    else if (command == "drill-end" && args.size() == 3)
        DrillEnd(args[1], args[2] == "open");
    else if (command == "answers" && args.size() == 2)
        Answers(std::stoi(args[1]));
    else {
        std::fprintf(stderr, "usage: see the head of tests/bench/bench_driver.cpp\n");
        return 1;
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<AnsiString> args;
    for (int i = 1; i < argc; ++i) args.push_back(FromWide(argv[i]));
    try {
        return Run(args);
    } catch (const Timeout&) {
        std::printf("timeout\n");
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_driver: %s\n", error.what());
        return 1;
    }
}
