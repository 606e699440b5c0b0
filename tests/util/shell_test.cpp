/*
 * Checks the helpers of util/mysys.h that deal with the Windows shell: the desktop folder,
 * administrator rights, shortcuts, starting programs and the folder dialog. The tests change real
 * state, so fixtures prepare it and put it back: the user's registry value, COM on the test's
 * thread, and windows with their enabled state. Results are read by another way than the helper's
 * own, such as loading a written shortcut through COM or starting a helper program that reports
 * through its exit code or a marker file. The dialog is answered by a spy, so no user is needed.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <wrl/client.h>

#include <optional>
#include <thread>
#include <vector>

#include "support/testsupport.h"
#include "util/mysys.h"

namespace {

using Microsoft::WRL::ComPtr;

const wchar_t kShellFoldersKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const wchar_t kDesktopValue[]    = L"Desktop";

void MakeFolder(const AnsiString& path) { ASSERT_TRUE(CreateDirectoryW(ToWide(path).c_str(), nullptr)) << path; }

// COM on the test's thread, as the application initialises it on its window thread.
class ComApartment {
public:
    ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    // Has to run on the thread that called CoInitializeEx, which holds for a local or a fixture
    // member.
    ~ComApartment() { CoUninitialize(); }
    // A copy would call CoUninitialize once more than COM was initialised.
    ComApartment(const ComApartment&)            = delete;
    ComApartment& operator=(const ComApartment&) = delete;
};

// ---- DesktopFolder ----

void WriteDesktopValue(DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kShellFoldersKey, kDesktopValue, type, data, size), ERROR_SUCCESS);
}

void WriteDesktopText(const AnsiString& text) {
    const std::wstring wide = ToWide(text);
    // The registry counts bytes, not characters, and the terminating zero belongs to the text.
    WriteDesktopValue(REG_SZ, wide.c_str(), static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
}

// The result is ignored, because a value that is already missing is just as good.
void DeleteDesktopValue() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kShellFoldersKey, kDesktopValue); }

// Puts the user's "Desktop" value back as it was, or removes it when there was none.
class DesktopFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        DWORD size = 0;
        // The first call, without a buffer, asks for type and size; the second fetches the data.
        // RRF_NOEXPAND keeps a text with environment variables as stored, so that it is written
        // back unexpanded.
        if (RegGetValueW(HKEY_CURRENT_USER, kShellFoldersKey, kDesktopValue, RRF_RT_ANY | RRF_NOEXPAND, &type_, nullptr,
                         &size) != ERROR_SUCCESS)
            return;
        saved_.emplace(size, 0);
        RegGetValueW(HKEY_CURRENT_USER, kShellFoldersKey, kDesktopValue, RRF_RT_ANY | RRF_NOEXPAND, &type_,
                     saved_->data(), &size);
    }
    void TearDown() override {
        if (saved_)
            WriteDesktopValue(type_, saved_->data(), static_cast<DWORD>(saved_->size()));
        else
            DeleteDesktopValue();
    }

private:
    // Kept beside the data, since the value may be of another type than the one the tests write.
    DWORD type_ = 0;
    std::optional<std::vector<BYTE>> saved_;
};

TEST_F(DesktopFolderTest, EndsTheValueWithOneBackslash) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Documents and Settings\\Pupil\\Desktop", "C:\\Documents and Settings\\Pupil\\Desktop\\"},
        {"C:\\Documents and Settings\\Pupil\\Desktop\\", "C:\\Documents and Settings\\Pupil\\Desktop\\"},
        {"C:\\Users\\Ученик\\Рабочий стол\\\\", "C:\\Users\\Ученик\\Рабочий стол\\"},
    };
    for (const auto& [value, expected] : cases) {
        WriteDesktopText(value);
        EXPECT_EQ(DesktopFolder(), expected) << value;
    }
}

TEST_F(DesktopFolderTest, MissingValueGivesTheEmptyText) {
    // The user normally has this value, so it is removed for the test; TearDown brings it back.
    DeleteDesktopValue();
    EXPECT_EQ(DesktopFolder(), "");
}

// "C:\Users\Jose\Desktop" would be another folder.
TEST_F(DesktopFolderTest, FolderWindows1251CannotHoldRaisesItsMessage) {
    const std::wstring desktop = L"C:\\Users\\Jos\u00E9\\Desktop";
    // Written directly, as WriteDesktopText starts from Windows-1251 text and cannot carry this
    // letter.
    WriteDesktopValue(REG_SZ, desktop.c_str(), static_cast<DWORD>((desktop.size() + 1) * sizeof(wchar_t)));
    try {
        DesktopFolder();
        // Reached when nothing was thrown; without it the test would pass silently.
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        // The message shows the path with "?" for the letter that cannot be converted.
        EXPECT_EQ(error.Message(),
                  "В пути «C:\\Users\\Jos?\\Desktop» есть буквы, которых нет в кодировке "
                  "Windows-1251: программа не может с ним работать");
    }
}

TEST_F(DesktopFolderTest, ValueThatIsNoTextRaisesTheRegistryError) {
    const DWORD number = 7;
    WriteDesktopValue(REG_DWORD, &number, sizeof(number));
    EXPECT_THROW(DesktopFolder(), ERegistryException);
}

// ---- HasAdminRights ----

// Wine grants every process full access to the machine-wide keys, so the test program has the rights here.
TEST(HasAdminRightsTest, TrueUnderWine) { EXPECT_TRUE(HasAdminRights()); }

// ---- WriteShortcut ----

struct ShortcutView {
    AnsiString Target;
    AnsiString WorkingFolder;
    AnsiString Arguments;
};

// Needs COM initialised on the calling thread. Failure is thrown rather than asserted, as ASSERT
// cannot be used in a function that returns a value.
ShortcutView ReadShortcut(const AnsiString& linkFile) {
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link))) ||
        FAILED(link.As(&file)) || FAILED(file->Load(ToWide(linkFile).c_str(), STGM_READ)))
        throw Exception("cannot load the shortcut " + linkFile);
    wchar_t target[MAX_PATH] = {}, folder[MAX_PATH] = {}, arguments[MAX_PATH] = {};
    // SLGP_RAWPATH returns the path as stored, with environment variables unexpanded.
    link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
    link->GetWorkingDirectory(folder, MAX_PATH);
    link->GetArguments(arguments, MAX_PATH);
    return {FromWide(target), FromWide(folder), FromWide(arguments)};
}

class WriteShortcutTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeFolder(programFolder_);
        WriteWholeFile(target_, "");
    }

    // Declared first and so destroyed last: COM stays ready on this thread for the whole test.
    ComApartment com_;
    TempFolder folder_;
    // The backslash at the end lets the program's name be appended directly, and the shortcut's
    // working folder is expected with it too.
    const AnsiString programFolder_ = folder_.File("Программа\\");
    const AnsiString target_        = programFolder_ + "Tallen.exe";
    const AnsiString link_          = folder_.File("Таллен.lnk");
};

TEST_F(WriteShortcutTest, TargetFolderAndArgumentsReadBack) {
    // Both rounds write the same link file, so the second also shows that an existing shortcut is
    // replaced and that quotes in the arguments survive.
    for (const AnsiString arguments : {"", "-a \"b c\""}) {
        WriteShortcut(link_, arguments, target_);
        ASSERT_TRUE(FileExistsAt(link_));
        const ShortcutView shortcut = ReadShortcut(link_);
        EXPECT_EQ(shortcut.Target, target_);
        EXPECT_EQ(shortcut.WorkingFolder, programFolder_);
        EXPECT_EQ(shortcut.Arguments, arguments);
    }
}

TEST_F(WriteShortcutTest, WithoutComRaisesTheComError) {
    // Tells "nothing was raised" apart from "raised with an empty message".
    std::optional<AnsiString> error;
    std::thread([&] {  // a fresh thread has no COM
        // The exception must be caught inside the thread; leaving the thread's function it would
        // end the whole program.
        try {
            WriteShortcut(link_, "", target_);
        } catch (const Exception& raised) {
            error = raised.Message();
        }
    })
        .join();
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->empty());
    EXPECT_FALSE(FileExistsAt(link_));
}

TEST_F(WriteShortcutTest, LinkThatCannotBeSavedRaisesTheSystemsError) {
    MakeFolder(folder_.File("folder.lnk"));
    // The first link lies in a folder that does not exist, the second has its name taken by a
    // folder.
    const std::pair<AnsiString, HRESULT> cases[] = {
        {folder_.File("gone\\Таллен.lnk"), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
        {folder_.File("folder.lnk"), E_ACCESSDENIED},
    };
    for (const auto& [link, failure] : cases) {
        std::optional<AnsiString> error;
        try {
            WriteShortcut(link, "", target_);
        } catch (const Exception& raised) {
            error = raised.Message();
        }
        ASSERT_TRUE(error.has_value()) << link;
        EXPECT_EQ(SysErrorMessage(failure), *error) << link;
        // In the second case the folder of that name is still there, so FileExistsAt has to answer
        // false for folders.
        EXPECT_FALSE(FileExistsAt(link)) << link;
    }
}

// ---- RunProgram ----

// The helper program copied into a folder whose name has a blank and Cyrillic letters.
class RunProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeFolder(programFolder_);
        ASSERT_TRUE(
            CopyFileW(ToWide(OwnProgramFolder() + "exitcode_helper.exe").c_str(), ToWide(helper_).c_str(), FALSE))
            << "exitcode_helper.exe must lie beside the test program";
    }

    TempFolder folder_;
    // The blank in the name breaks any command line that does not quote the program's path.
    const AnsiString programFolder_ = folder_.File("Папка с пробелом\\");
    const AnsiString helper_        = programFolder_ + "exitcode_helper.exe";
};

TEST_F(RunProgramTest, WaitKeepsTheExitCodeUntilTheNextCall) {
    // The helper ends with the number it is given as its exit code.
    ASSERT_TRUE(RunProgram(helper_, "3", "", true, 0));
    EXPECT_EQ(LastExitCode, 3u);
    EXPECT_FALSE(RunProgram(folder_.File("missing.exe"), "", "", true, 0));
    // A failed start clears the code, so the 3 of the earlier run cannot be taken for its result.
    EXPECT_EQ(LastExitCode, 0u);
}

TEST_F(RunProgramTest, ShowCommandZeroMeansTheNormalStateOthersPassThrough) {
    // The first number is passed to RunProgram, the second is the one the started program must
    // see; zero is replaced, the others arrive unchanged.
    const std::pair<int32_t, uint32_t> cases[] = {{0, SW_SHOWNORMAL}, {3, 3}, {SW_SHOWMINNOACTIVE, SW_SHOWMINNOACTIVE}};
    for (const auto& [showCommand, seen] : cases) {
        ASSERT_TRUE(RunProgram(helper_, "show", "", true, showCommand));
        EXPECT_EQ(LastExitCode, seen) << showCommand;
    }
}

TEST_F(RunProgramTest, WaitRunsTheProgramInItsOwnFolder) {
    TempFolder other;
    // With waiting, the given folder is not used: the marker must appear in the program's own
    // folder and not in the other one.
    ASSERT_TRUE(RunProgram(helper_, "touch marker", other.Path(), true, 0));
    EXPECT_EQ(LastExitCode, 0u);
    EXPECT_TRUE(FileExistsAt(programFolder_ + "marker"));
    EXPECT_FALSE(FileExistsAt(other.File("marker")));
}

// Looks up to 200 times, 25 milliseconds apart, so for about five seconds. Without waiting there
// is no exit code to tell when the program has done its work.
bool WaitForFile(const AnsiString& path) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (FileExistsAt(path)) return true;
        Sleep(25);
    }
    return false;
}

TEST_F(RunProgramTest, WithoutWaitTheShellStartsItInTheGivenOrItsOwnFolder) {
    TempFolder other;
    ASSERT_TRUE(RunProgram(helper_, "touch given", other.Path(), false, 0));
    // With an empty folder the program's own one is used, just as in the waiting case.
    ASSERT_TRUE(RunProgram(helper_, "touch own", "", false, 0));
    EXPECT_TRUE(WaitForFile(other.File("given")));
    EXPECT_TRUE(WaitForFile(programFolder_ + "own"));
}

TEST_F(RunProgramTest, FilesThatCannotBeStartedGiveFalse) {
    const AnsiString text = folder_.File("notes.txt");
    WriteWholeFile(text, "no program");
    const AnsiString missing = folder_.File("missing.exe");
    EXPECT_FALSE(RunProgram(missing, "", "", false, 0));
    for (const AnsiString& file : {missing, text}) {
        // Sets LastExitCode to 3 in each round, so that the 0 checked below must come from the
        // failed call.
        ASSERT_TRUE(RunProgram(helper_, "3", "", true, 0));
        EXPECT_FALSE(RunProgram(file, "", "", true, 0)) << file;
        EXPECT_EQ(LastExitCode, 0u) << file;
    }
}

// ---- PickFolder ----

// Three visible top-level windows of the test's thread: the dialog's owner, another one and one disabled
// beforehand; and a spy that answers the folder dialog with one button, noting whether any of the windows
// was enabled while it was open (the dialog itself disables only its owner).
class PickFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner_    = CreateTopWindow();
        other_    = CreateTopWindow();
        disabled_ = CreateTopWindow();
        // Window creation gives null without a display, and none of the checks below would mean
        // anything then.
        ASSERT_TRUE(owner_ && other_ && disabled_) << "the folder dialog tests need a display";
        EnableWindow(disabled_, FALSE);
    }
    void TearDown() override {
        DestroyWindow(owner_);
        DestroyWindow(other_);
        DestroyWindow(disabled_);
    }

    static HWND CreateTopWindow() {
        // No parent is given, which makes it a top-level window, and "STATIC" is a class Windows
        // provides, so none has to be registered.
        return CreateWindowExW(0, L"STATIC", L"shell test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    }

    void AnswerDialog(HWND dialog) {
        // The dialog may be activated more than once, but just the first time is answered. Each
        // activation is counted, and ExpectWindowsAsBefore accepts exactly one.
        if (dialogs_++) return;
        enabledWhileOpen_ = IsWindowEnabled(owner_) || IsWindowEnabled(other_) || IsWindowEnabled(disabled_);
        // Posted rather than sent, so the dialog finishes its activation before it handles the
        // button press.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(answer_, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, answer_)));
    }

    void ExpectWindowsAsBefore() {
        EXPECT_EQ(dialogs_, 1);
        EXPECT_FALSE(enabledWhileOpen_) << "an application window stayed enabled under the dialog";
        EXPECT_TRUE(IsWindowEnabled(owner_));
        EXPECT_TRUE(IsWindowEnabled(other_));
        // This window was disabled before the dialog opened, so PickFolder must enable again only
        // what it disabled itself.
        EXPECT_FALSE(IsWindowEnabled(disabled_));
    }

    ComApartment com_;
    HWND owner_            = nullptr;
    HWND other_            = nullptr;
    HWND disabled_         = nullptr;
    int answer_            = IDCANCEL;
    int dialogs_           = 0;
    // Starts as true, so the check fails if the spy never saw the dialog.
    bool enabledWhileOpen_ = true;
    // Declared last and so destroyed first: its callback uses the members above and must not
    // outlive them.
    DialogSpy spy_{[this](DialogSpy::Moment moment, HWND dialog) {
        if (moment == DialogSpy::Moment::Activated) AnswerDialog(dialog);
    }};
};

TEST_F(PickFolderTest, CancelLeavesTheFolderAndEnablesTheWindowsAgain) {
    std::wstring folder = L"C:\\windows";
    EXPECT_FALSE(PickFolder(owner_, folder));
    // The text passed in must be unchanged after Cancel, as it is both the starting folder and the
    // result.
    EXPECT_EQ(folder, L"C:\\windows");
    ExpectWindowsAsBefore();
}

TEST_F(PickFolderTest, OkGivesTheFolderItStartedOn) {
    TempFolder temp;
    const AnsiString start = temp.File("Выбор");
    MakeFolder(start);
    std::wstring folder = ToWide(start);
    // Set before the dialog opens, since AnswerDialog reads it on activation. Pressing OK at once
    // returns the folder selected at the start, which shows that the dialog really began there.
    answer_             = IDOK;
    EXPECT_TRUE(PickFolder(owner_, folder));
    EXPECT_EQ(FromWide(folder), start);
    ExpectWindowsAsBefore();
}

}  // namespace
