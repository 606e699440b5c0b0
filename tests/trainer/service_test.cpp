// The administrator's service window and the summary table, in-process.
#include <shlobj.h>
#include <windows.h>

#include <functional>
#include <map>
#include <memory>

#include "profile_files.h"
#include "trainer/Unit10.h"
#include "trainer/Unit4.h"
#include "trainer/Unit5.h"
#include "trainer/Unit8.h"
#include "trainer/Unit9.h"
#include "trainer_fixture.h"
#include "util/mysys.h"

namespace {

constexpr char kChoose[]  = "Выберите пользователя";
// A handle opened with all three modes lets others read, write and even delete the file.
// FILE_SHARE_DELETE is the one that matters in the tests: without it, DeleteFile fails while the
// handle is open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The profile files' nicks as the file system lists them.
std::vector<AnsiString> ListedStems(const AnsiString& folder) {
    std::vector<AnsiString> stems;
    WIN32_FIND_DATAW found;
    // The pattern is glued straight onto the folder, so the folder must end with a path separator.
    // The order in which the search yields names is kept, because the tests compare the window's
    // list with it item by item.
    HANDLE search = FindFirstFileW(ToWide(folder + "*.vorkel").c_str(), &found);
    // A folder with no match also ends here, so no users gives an empty list and not an error.
    if (search == INVALID_HANDLE_VALUE) return stems;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const AnsiString name = FromWide(found.cFileName);
        // Cutting at the last dot keeps dots inside a nick: "a.b.vorkel" gives "a.b".
        stems.push_back(name.substr(0, name.rfind('.')));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return stems;
}

// Notes the default button of every dialog box as it goes.
class DefaultButtonSpy {
public:
    // Control ids in the order the boxes close, one for each default push button found. It is
    // declared before spy_, so it is built before the callback can run and outlives it.
    std::vector<int> defaults;

private:
    // The button drawn as default is the one that Enter presses.
    static BOOL CALLBACK NoteDefault(HWND child, LPARAM data) {
        wchar_t className[16] = {};
        GetClassNameW(child, className, 16);
        // The whole button type is compared instead of testing one bit: BS_DEFPUSHBUTTON is 1, and
        // an automatic check box has type 3, which holds that bit too.
        if (lstrcmpiW(className, L"Button") == 0 && (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            reinterpret_cast<std::vector<int>*>(data)->push_back(GetDlgCtrlID(child));
        // TRUE keeps the enumeration going through the remaining children.
        return TRUE;
    }

    // The default style moves with the keyboard focus, so the box is read as it goes away, which
    // gives the default button it ended with. The callback keeps a pointer to this object, so the
    // object has to stay in place while dialogs are running.
    DialogSpy spy_{[this](DialogSpy::Moment moment, HWND box) {
        if (moment == DialogSpy::Moment::Destroyed)
            EnumChildWindows(box, NoteDefault, reinterpret_cast<LPARAM>(&defaults));
    }};
};

// Loads the link through the shell's COM objects and returns the path stored in it. The calling
// thread must have COM initialised. When any step of the chain fails, target keeps its zeros and
// the result is an empty string, so a broken link shows up as a failed comparison in the test.
AnsiString ShortcutTarget(const AnsiString& linkFile) {
    IShellLinkW* link        = nullptr;
    IPersistFile* file       = nullptr;
    wchar_t target[MAX_PATH] = {};
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_PPV_ARGS(&file))) && SUCCEEDED(file->Load(ToWide(linkFile).c_str(), 0)))
        link->GetPath(target, MAX_PATH, nullptr, 0);
    // Either pointer may still be null, since the chain above stops at its first failure.
    if (file) file->Release();
    if (link) link->Release();
    return FromWide(target);
}

// Common ground for tests that drive the real form objects without a user. A test puts profile
// files into folder_, opens the service window with OpenService, names a user with Choose, and
// clicks a button through its handler. It then checks the texts gathered in boxes_, the forms that
// became visible and the files left in folder_. The list is filled only by OpenService, so
// profiles that should appear in it must be put before that call.
class ServiceTest : public TrainerUnitsTest {
protected:
    void SetUp() override {
        TrainerUnitsTest::SetUp();
        // The service commands refuse any other nick, so a test that wants a refusal has to change
        // this itself.
        CurrentNick = "ADM";
        Form9->ComboBox1->SetText("");
    }
    void TearDown() override {
        // The forms are reached through global pointers and outlast a single test, so a window
        // left open would make the next test's Visible checks pass or fail wrongly.
        for (TForm* form : std::initializer_list<TForm*>{Form8, Form9, Form10}) form->Hide();
        TrainerUnitsTest::TearDown();
    }

    // The nick becomes a part of the path, which lets a test write "sub\\Deep" to place a profile
    // in an existing subfolder. A second Put with the same nick replaces the profile.
    void Put(const AnsiString& nick, const UserProfile& profile) {
        PutProfile(folder_.File(nick + ".vorkel"), profile);
    }
    // Three profiles chosen for their edges: a plain one, one with a Cyrillic nick, more than an
    // hour of time and a negative score, and one with an empty name and zeros.
    void PutUsers() {
        Put("Petya", MakeProfile("Иванов Петр", 80, 3));
        Put("Маша", MakeProfile("Мария", 3725, -2));
        Put("Kolya", MakeProfile("", 0, 0));
    }
    static void OpenService() { Form1->ADM2->OnClick(Form1->ADM2); }
    // Sets the text just as typing would; it may or may not equal one of the listed items.
    static void Choose(const AnsiString& text) { Form9->ComboBox1->SetText(text); }
    static std::vector<AnsiString> Items() {
        std::vector<AnsiString> items;
        for (int i = 0; i < Form9->ComboBox1->ItemCount(); ++i) items.push_back(Form9->ComboBox1->Item(i));
        return items;
    }
    // The statistics shown for the chosen user: its nick, or empty when none was shown.
    static AnsiString StatisticsOfChoice() {
        // Hidden first, so that a visible form afterwards can only come from this click and not
        // from an earlier choice.
        Form8->Hide();
        Form9->Button1Click(Form9->Button1);
        return Form8->Visible() ? Form8->StaticText8->Caption() : AnsiString();
    }
    // Row 0 is the header, so a table of three users gives four rows.
    std::vector<std::vector<AnsiString>> GridRows() const {
        const TStringGrid* grid = Form10->StringGrid1;
        std::vector<std::vector<AnsiString>> rows;
        for (int row = 0; row < grid->RowCount(); ++row) {
            rows.emplace_back();
            for (int col = 0; col < grid->ColCount(); ++col) rows.back().push_back(grid->Cell(col, row));
        }
        return rows;
    }
};

TEST_F(ServiceTest, ListsEveryUserAsNickAndFullNameInFileOrder) {
    OpenService();
    // Opening over an empty folder must still show the window, with no items and no box.
    EXPECT_TRUE(Items().empty());
    EXPECT_TRUE(Form9->Visible());

    PutUsers();
    // Neither a profile in a subfolder nor a file with another extension may become a user. Both
    // are left out of names, so at() below would throw if the listing helper ever returned them.
    ASSERT_TRUE(CreateDirectoryW(ToWide(folder_.File("sub")).c_str(), nullptr));
    Put("sub\\Deep", MakeProfile("x", 0, 0));
    WriteWholeFile(folder_.File("notes.txt"), "x");
    const std::map<AnsiString, AnsiString> names{{"Petya", "Иванов Петр"}, {"Маша", "Мария"}, {"Kolya", ""}};
    std::vector<AnsiString> expected;
    for (const AnsiString& nick : ListedStems(folder_.Path())) expected.push_back(nick + " (" + names.at(nick) + ")");

    // Refilling the list must leave alone the text already standing in the box.
    Choose("typed");
    OpenService();
    EXPECT_EQ(expected, Items());
    EXPECT_EQ("typed", Form9->ComboBox1->Text());
    EXPECT_TRUE(boxes_.Texts().empty());
}

TEST_F(ServiceTest, NoUserChosenAsksToChooseAndDoesNothingElse) {
    Put("Gone", MakeProfile("x", 0, 0));
    Put("Petya", MakeProfile("Иванов Петр", 0, 0));
    ASSERT_TRUE(CreateDirectoryW(ToWide(folder_.File("sub")).c_str(), nullptr));
    Put("sub\\Deep", MakeProfile("x", 0, 0));
    OpenService();
    // Deleted after the list was filled, so "Gone (x)" is still an item although its file no
    // longer exists. Each click therefore has to look at the disk and not trust the list.
    DeleteFileW(ToWide(folder_.File("Gone.vorkel")).c_str());
    // "(" and "(Petya)" have nothing before the bracket and so give an empty nick. "sub\\Deep"
    // names a file that does exist, but a path is not a user, and the check after the loops shows
    // that it was not deleted.
    for (const char* text : {"", "   ", "(", "(Petya)", "Nobody", "Gone (x)", "sub\\Deep"}) {
        for (TButton* button : {Form9->Button1, Form9->Button5, Form9->Button2}) {
            boxes_.Clear();
            Choose(text);
            Form8->Hide();
            button->OnClick(button);
            EXPECT_EQ(std::vector<AnsiString>{kChoose}, boxes_.Texts()) << text << " " << button->Name();
            EXPECT_FALSE(Form8->Visible());
        }
    }
    EXPECT_TRUE(FileExistsAt(folder_.File("Petya.vorkel")));
    EXPECT_TRUE(FileExistsAt(folder_.File("sub\\Deep.vorkel")));
}

// Read as "a", the text "á" would show, delete or reset the user a.
TEST_F(ServiceTest, ATextWindows1251CannotHoldIsRefusedAndNoProfileIsTouched) {
    // The stored password makes a wrongly applied reset visible, because it would change the bytes
    // compared at the end.
    Put("a", MakeProfile("Аня", 0, 0, PasswordDigestText("secret")));
    const AnsiString before = ReadWholeFile(folder_.File("a.vorkel"));
    OpenService();
    for (TButton* button : {Form9->Button1, Form9->Button5, Form9->Button2}) {
        boxes_.Clear();
        Form8->Hide();
        // Set as wide text, because an AnsiString in Windows-1251 could not carry this character
        // to the control.
        Form9->ComboBox1->SetWideText(L"\u00E1");
        button->OnClick(button);
        EXPECT_EQ(std::vector<AnsiString>{"В поле «Выберите пользователя» есть символы, которых нет в кодировке "
                                          "Windows-1251"},
                  boxes_.Texts())
            << button->Name();
        EXPECT_FALSE(Form8->Visible());
    }
    EXPECT_EQ(before, ReadWholeFile(folder_.File("a.vorkel")));
}

TEST_F(ServiceTest, NickIsCutAtTheBracketAndTrimmed) {
    Put("Petya", MakeProfile("Иванов Петр", 80, 3));
    OpenService();
    // The text is cut at the bracket and then trimmed on both sides: "\tPetya (" becomes "\tPetya
    // " and then "Petya". What follows the bracket need not match the user's full name.
    for (const char* text : {"Petya (Иванов Петр)", "  Petya  ", "Petya(whatever", "\tPetya ("}) {
        Choose(text);
        EXPECT_EQ("Petya", StatisticsOfChoice()) << text;
    }
    // Agrees with points per minute for the last choice: 3 points in 80 seconds is 3 * 60 / 80 =
    // 2.25, shown as 2.3 in a field five characters wide.
    EXPECT_EQ("  2.3", Form8->StaticText6->Caption());
    EXPECT_TRUE(boxes_.Texts().empty());
}

TEST_F(ServiceTest, NickHoldingABracketIsChosenByItsItem) {
    Put("Pe(tya", MakeProfile("A", 0, 0));
    // The second user is what the cut text finds. Without it the typed "Pe(tya" would end in a
    // request to choose a user, and the test could not tell which nick was looked up.
    Put("Pe", MakeProfile("B", 0, 0));
    OpenService();
    // The whole text equals a list item, and that match is taken before any cutting, so the
    // bracket inside the nick survives.
    Choose("Pe(tya (A)");
    EXPECT_EQ("Pe(tya", StatisticsOfChoice());
    Choose("Pe(tya");  // typed, it is cut like any other text
    EXPECT_EQ("Pe", StatisticsOfChoice());
}

TEST_F(ServiceTest, DeleteAfterOkRemovesOnlyTheProfile) {
    PutUsers();
    WriteWholeFile(folder_.File("20record.config"), AnsiString(780, 'r'));
    OpenService();
    const size_t users = Items().size();
    Choose("Petya (Иванов Петр)");
    DefaultButtonSpy spy;
    Form9->Button5Click(Form9->Button5);
    EXPECT_EQ((std::vector<AnsiString>{"Удалить пользователя?", "Пользователь удален"}), boxes_.Texts());
    EXPECT_EQ("Вопрос", boxes_.Boxes().at(0).Caption);
    // One entry for the question and one for the message after it: OK is the default in both.
    EXPECT_EQ(std::vector<int>({IDOK, IDOK}), spy.defaults);
    EXPECT_FALSE(FileExistsAt(folder_.File("Petya.vorkel")));
    EXPECT_TRUE(FileExistsAt(folder_.File("Kolya.vorkel")));
    EXPECT_TRUE(FileExistsAt(folder_.File("20record.config")));
    EXPECT_EQ(users, Items().size());  // the list stays until it is filled again

    OpenService();
    EXPECT_EQ(users - 1, Items().size());
    // rfind with position 0 returns 0 only when the item begins with "Petya", so this shows that
    // the deleted user is the one missing from the list.
    for (const AnsiString& item : Items()) EXPECT_NE(0u, item.rfind("Petya", 0)) << item;
}

TEST_F(ServiceTest, DeleteThatLeavesTheFileSaysSo) {
    const AnsiString profile = folder_.File("Petya.vorkel");
    Put("Petya", MakeProfile("Иванов Петр", 0, 0));
    OpenService();
    Choose("Petya");
    struct Case {
        const char* name;
        // shared_ptr<void> lets each case return a different kind of holder; the obstacle lasts as
        // long as the pointer does.
        std::function<std::shared_ptr<void>()> hinder;
    };
    const Case cases[] = {
        {"held without sharing its deletion", [&] { return KeptHeld(profile, FILE_SHARE_READ | FILE_SHARE_WRITE); }},
        {"immutable", [&] { return KeptImmutable(profile); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.Clear();
        // Lives to the end of the pass, so the file is still obstructed while it is checked, and
        // is released before the next case sets up its own obstacle.
        const auto hindrance = c.hinder();
        Form9->Button5Click(Form9->Button5);
        EXPECT_EQ((std::vector<AnsiString>{"Удалить пользователя?", "Не удалось удалить пользователя"}),
                  boxes_.Texts());
        EXPECT_TRUE(FileExistsAt(profile));
    }
}

// Another program that holds the profile and shares its deletion does not
// keep the user: the profile's name is gone when the deletion is told done.
TEST_F(ServiceTest, DeleteBesideAHolderThatSharesTheDeletion) {
    Put("Petya", MakeProfile("Иванов Петр", 0, 0));
    OpenService();
    Choose("Petya");
    // The handle stays open to the end of the test. Windows may keep a deleted file's name until
    // its last handle closes, so the check for a missing file below is stricter than a successful
    // DeleteFile.
    HeldFile held(folder_.File("Petya.vorkel"), kShareAll);
    ASSERT_TRUE(held.Holds());
    Form9->Button5Click(Form9->Button5);
    EXPECT_EQ((std::vector<AnsiString>{"Удалить пользователя?", "Пользователь удален"}), boxes_.Texts());
    EXPECT_FALSE(FileExistsAt(folder_.File("Petya.vorkel")));
}

TEST_F(ServiceTest, DeleteCancelledKeepsTheProfile) {
    Put("Petya", MakeProfile("Иванов Петр", 0, 0));
    OpenService();
    Choose("Petya");
    // Cancel must end the command after the question: no second box and the file still there.
    boxes_.Answer(IDCANCEL);
    Form9->Button5Click(Form9->Button5);
    EXPECT_EQ(std::vector<AnsiString>{"Удалить пользователя?"}, boxes_.Texts());
    EXPECT_TRUE(FileExistsAt(folder_.File("Petya.vorkel")));
}

TEST_F(ServiceTest, PasswordResetEmptiesTheDigestAndKeepsTheRest) {
    UserProfile profile = MakeProfile("Иванов Петр", 100, -5, PasswordDigestText("secret"));
    // Marks bytes that the reset has no business with, so that the comparison of the whole file
    // also proves they were carried over.
    std::memcpy(profile.Filler, "abc", 3);
    Put("Petya", profile);
    OpenService();
    Choose("Petya (Иванов Петр)");
    boxes_.Answer(IDCANCEL);
    Form9->Button2Click(Form9->Button2);
    EXPECT_EQ(std::vector<AnsiString>{"Обнулить пароль?"}, boxes_.Texts());
    EXPECT_EQ(PasswordDigestText("secret"), ReadProfileFile(folder_.File("Petya.vorkel")).Digest.Get());

    boxes_.Clear();
    DefaultButtonSpy spy;
    Form9->Button2Click(Form9->Button2);
    EXPECT_EQ((std::vector<AnsiString>{"Обнулить пароль?", "Пароль обнулен"}), boxes_.Texts());
    EXPECT_EQ(IDOK, spy.defaults.at(0));
    UserProfile expected   = profile;
    // The characters are zeroed as well as the length. Setting the length alone would read back as
    // an empty digest but leave the old one in the file.
    expected.Digest.length = 0;
    std::memset(expected.Digest.chars, 0, sizeof(expected.Digest.chars));
    const AnsiString stored = ReadWholeFile(folder_.File("Petya.vorkel"));
    EXPECT_EQ(AnsiString(reinterpret_cast<const char*>(&expected), sizeof(expected)), stored);

    boxes_.Clear();
    // With an empty digest, logging in with an empty password must succeed without a box. This
    // ties the reset to what the login form accepts.
    Form4->ComboBox1->SetText("Petya");
    Form4->Edit1->SetText("");
    Form4->Button1Click(Form4->Button1);
    EXPECT_TRUE(boxes_.Texts().empty());
    EXPECT_EQ("Petya", CurrentNick);
}

TEST_F(ServiceTest, PasswordResetThatCannotWriteKeepsTheProfile) {
    Put("Petya", MakeProfile("Иванов Петр", 100, 5, PasswordDigestText("secret")));
    const AnsiString before = ReadWholeFile(folder_.File("Petya.vorkel"));
    OpenService();
    Choose("Petya");
    {
        // Each holder has its own block, so the first handle is closed before the second one, with
        // different sharing, is opened.
        HeldFile held(folder_.File("Petya.vorkel"), FILE_SHARE_READ);  // cannot be opened for writing
        ASSERT_TRUE(held.Holds());
        boxes_.Clear();
        Form9->Button2Click(Form9->Button2);
        EXPECT_EQ((std::vector<AnsiString>{"Обнулить пароль?", "Error 12 :Petya"}), boxes_.Texts());
    }
    {
        // Writing is now shared but deletion is not, so the command gets past opening the profile
        // and fails at the later step of putting the new one in its place. The different error
        // text tells the two failures apart.
        HeldFile held(folder_.File("Petya.vorkel"), FILE_SHARE_READ | FILE_SHARE_WRITE);  // cannot be replaced
        ASSERT_TRUE(held.Holds());
        boxes_.Clear();
        Form9->Button2Click(Form9->Button2);
        EXPECT_EQ((std::vector<AnsiString>{"Обнулить пароль?", "Error 14"}), boxes_.Texts());
    }
    EXPECT_EQ(before, ReadWholeFile(folder_.File("Petya.vorkel")));
    // The profile must be the only file left: a failed replacement may not leave a working copy
    // behind, whatever its name.
    EXPECT_EQ(std::vector<AnsiString>{"Petya.vorkel"}, FileNamesIn(folder_.Path()));
}

TEST_F(ServiceTest, RecordsResetDeletesOnlyTheCurrentRangesTable) {
    // Names close to the current table's: the same range with another extension, and other ranges,
    // among them ones that differ only in the number of digits. A deletion by a loose pattern
    // would take some of them.
    const char* kept[] = {"20record.new", "99record.config", "9record.config", "999record.config"};
    for (const char* name : kept) WriteWholeFile(folder_.File(name), "x");
    WriteWholeFile(folder_.File("20record.config"), "x");
    DefaultButtonSpy spy;
    boxes_.Answer(IDCANCEL);
    Form9->Button6Click(Form9->Button6);
    EXPECT_EQ(std::vector<AnsiString>{"Сбросить таблицу рекордов?"}, boxes_.Texts());
    EXPECT_EQ("Вопрос", boxes_.Boxes().at(0).Caption);
    // Here Cancel is the default, unlike the questions about a user, so pressing Enter by habit
    // keeps the table.
    EXPECT_EQ(IDCANCEL, spy.defaults.at(0));
    EXPECT_TRUE(FileExistsAt(folder_.File("20record.config")));

    // A table that is already absent counts as reset, so the second pass expects the same two
    // texts as the first.
    for (int attempt = 0; attempt < 2; ++attempt) {  // the second time there is no table
        boxes_.Clear();
        Form9->Button6Click(Form9->Button6);
        EXPECT_EQ((std::vector<AnsiString>{"Сбросить таблицу рекордов?", "Таблица рекордов сброшена"}), boxes_.Texts());
        EXPECT_FALSE(FileExistsAt(folder_.File("20record.config")));
        for (const char* name : kept) EXPECT_TRUE(FileExistsAt(folder_.File(name))) << name;
    }
}

// A table that stays is told, whatever keeps it: a reader that does not share
// its deletion, the immutable mark, a folder in its place.
TEST_F(ServiceTest, RecordsResetThatCannotDeleteTheTableSaysSo) {
    const AnsiString table = folder_.File("20record.config");
    struct Case {
        const char* name;
        std::function<std::shared_ptr<void>()> hinder;
    };
    // The order matters: the folder case comes last, because the other two write a file under the
    // same name and could not do so over a folder.
    const Case cases[] = {
        {"a reader",
         [&] {
             WriteWholeFile(table, "x");
             return KeptHeld(table, FILE_SHARE_READ | FILE_SHARE_WRITE);
         }},
        {"immutable",
         [&] {
             WriteWholeFile(table, "x");
             return KeptImmutable(table);
         }},
        {"a folder in its place",
         [&] {
             // The file of the previous case is still there and would keep the folder from being
             // created.
             DeleteFileW(ToWide(table).c_str());
             EXPECT_TRUE(CreateDirectoryW(ToWide(table).c_str(), nullptr));
             // The folder itself is the obstacle, so there is nothing to hold or release.
             return nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.Clear();
        {
            // The inner block releases the obstacle before the next case writes the table again.
            const auto hindrance = c.hinder();
            Form9->Button6Click(Form9->Button6);
        }
        const std::vector<AnsiString> texts = boxes_.Texts();
        ASSERT_EQ(2u, texts.size());
        EXPECT_EQ("Сбросить таблицу рекордов?", texts[0]);
        const AnsiString prefix = "Не удалось удалить таблицу рекордов " + table + ": ";
        EXPECT_EQ(prefix, texts[1].substr(0, prefix.size()));
        // Some reason must follow the prefix. Its wording is not compared, since it differs from
        // case to case.
        EXPECT_GT(texts[1].size(), prefix.size());
    }
    // Even an empty folder under the table's name is left alone by the reset; the test removes it
    // itself.
    EXPECT_TRUE(DirectoryExists(table));
    RemoveDirectoryW(ToWide(table).c_str());
}

// Another program that holds the table and shares its deletion: the reset
// is told done only as the table's name is gone, and the next drill's entry
// starts a new table alone.
TEST_F(ServiceTest, RecordsResetBesideAHolderThatSharesTheDeletion) {
    const AnsiString table = folder_.File("20record.config");
    WriteWholeFile(table, AnsiString(780, 'r'));
    // Still open when the new entry is written below, so the new table has to be a separate file
    // and not the old one under its former name.
    HeldFile holder(table, kShareAll);
    ASSERT_TRUE(holder.Holds());
    Form9->Button6Click(Form9->Button6);
    EXPECT_EQ((std::vector<AnsiString>{"Сбросить таблицу рекордов?", "Таблица рекордов сброшена"}), boxes_.Texts());
    EXPECT_FALSE(FileExistsAt(table));
    RecordsEntry entry{};
    entry.Nick.Set("pupil");
    AppendRecordsEntry(entry);
    // The file must be exactly one entry long: any of the 780 old bytes left in it would make the
    // comparison fail.
    EXPECT_EQ(AnsiString(reinterpret_cast<const char*>(&entry), sizeof entry), ReadWholeFile(table));
}

TEST_F(ServiceTest, SummaryRowsFollowTheListAndLeaveNoRowOver) {
    const TStringGrid* grid = Form10->StringGrid1;
    ASSERT_EQ(5, grid->ColCount());
    const int widths[] = {64, 260, 90, 103, 114};
    for (int col = 0; col < 5; ++col) EXPECT_EQ(widths[col], grid->ColWidth(col));
    const std::vector<AnsiString> header{"НИК", "ФИО", "Всего очков", "Всего времени", "Время"};
    // Expected cells, by nick. 80 seconds is 0:01:20, and 3725 = 3600 + 2 * 60 + 5 is 1:02:05. The
    // last column agrees with points per minute: -2 * 60 / 3725 is about -0.03, shown as -0.0 with
    // its sign kept. A user with no time gets 0.0.
    const std::map<AnsiString, std::vector<AnsiString>> rows{
        {"Petya", {"Petya", "Иванов Петр", "3", "0:01:20", "  2.3"}},
        {"Маша", {"Маша", "Мария", "-2", "1:02:05", " -0.0"}},
        {"Kolya", {"Kolya", "", "0", "0:00:00", "  0.0"}},
    };
    PutUsers();
    // Deletions add up over the passes: the first removes no user, and the following ones leave
    // two, one and no users. A shrinking table would show rows left over from the longer one
    // before it.
    for (const char* gone : {"", "Маша", "Petya", "Kolya"}) {
        DeleteFileW(ToWide(folder_.File(AnsiString(gone) + ".vorkel")).c_str());
        OpenService();
        std::vector<std::vector<AnsiString>> expected{header};
        // Rows are expected in listing order, and the same order is required of the items in the
        // service window.
        for (const AnsiString& nick : ListedStems(folder_.Path())) expected.push_back(rows.at(nick));
        std::vector<AnsiString> listed;
        for (size_t row = 1; row < expected.size(); ++row)
            listed.push_back(expected[row][0] + " (" + expected[row][1] + ")");
        EXPECT_EQ(listed, Items());

        Form10->Hide();
        Form9->Button4Click(Form9->Button4);
        EXPECT_TRUE(Form10->Visible());
        EXPECT_EQ(expected, GridRows()) << gone;
        // With the header alone there is no cell to select, so the grid must not claim a current
        // one.
        EXPECT_EQ(expected.size() > 1, grid->CurrentCellExists()) << "focus rectangle without users: " << gone;
    }
    EXPECT_TRUE(boxes_.Texts().empty());
}

TEST_F(ServiceTest, ProfileThatCannotBeOpenedIsReportedAndTheListingGoesOn) {
    PutUsers();
    // The holder shares reading only, which is enough to make the profile fail to open with Error
    // 12.
    HeldFile held(folder_.File("Маша.vorkel"), FILE_SHARE_READ);
    ASSERT_TRUE(held.Holds());
    OpenService();
    EXPECT_EQ(std::vector<AnsiString>{"Error 12 :Маша"}, boxes_.Texts());
    const std::vector<AnsiString> items = Items();
    EXPECT_EQ(3u, items.size());
    // The user is still listed, with an empty name between the brackets, so the administrator can
    // choose the entry.
    EXPECT_NE(items.end(), std::find(items.begin(), items.end(), "Маша ()"));

    boxes_.Clear();
    // Filling the table reads the profiles again, so the same error is told a second time, once
    // for this pass.
    FillSummaryTable();
    EXPECT_EQ(std::vector<AnsiString>{"Error 12 :Маша"}, boxes_.Texts());
    const auto rows = GridRows();
    ASSERT_EQ(4u, rows.size());
    // Keyed by nick because the row order depends on the file system. The header goes in too,
    // under its own first cell.
    std::map<AnsiString, std::vector<AnsiString>> byNick;
    for (const auto& row : rows) byNick[row[0]] = row;
    EXPECT_EQ((std::vector<AnsiString>{"Маша", "", "", "", ""}), byNick["Маша"]);
    EXPECT_EQ("Иванов Петр", byNick["Petya"].at(1));
}

TEST_F(ServiceTest, DamagedProfileIsListedNamedLeftAsItIsAndCanBeDeleted) {
    PutUsers();
    // The content is kept in a variable so that the file can be compared byte for byte after the
    // refused reset.
    const AnsiString damaged(467, '\x01');
    WriteWholeFile(folder_.File("Short.vorkel"), damaged);
    const std::vector<AnsiString> named{"Профиль пользователя «Short» повреждён"};
    OpenService();
    EXPECT_TRUE(Form9->Visible());
    EXPECT_EQ(named, boxes_.Texts());
    const std::vector<AnsiString> items = Items();
    EXPECT_EQ(4u, items.size());
    EXPECT_NE(items.end(), std::find(items.begin(), items.end(), "Short ()"));

    boxes_.Clear();
    Form9->Button4Click(Form9->Button4);
    EXPECT_EQ(named, boxes_.Texts());
    std::map<AnsiString, std::vector<AnsiString>> byNick;
    for (const auto& row : GridRows()) byNick[row[0]] = row;
    // Four users and the header; a repeated nick would make the map smaller than that.
    EXPECT_EQ(5u, byNick.size());
    EXPECT_EQ((std::vector<AnsiString>{"Short", "", "", "", ""}), byNick["Short"]);

    Choose("Short ()");
    boxes_.Clear();
    EXPECT_EQ("", StatisticsOfChoice());
    EXPECT_EQ(named, boxes_.Texts());
    boxes_.Clear();
    Form9->Button2Click(Form9->Button2);
    // The question still comes first, and the damage is told only after OK, when the profile is
    // read.
    EXPECT_EQ((std::vector<AnsiString>{"Обнулить пароль?", named[0]}), boxes_.Texts());
    EXPECT_EQ(damaged, ReadWholeFile(folder_.File("Short.vorkel")));

    boxes_.Clear();
    // Deletion succeeds where statistics and reset refuse, which gives the administrator a way to
    // get rid of such a profile.
    Form9->Button5Click(Form9->Button5);
    EXPECT_EQ((std::vector<AnsiString>{"Удалить пользователя?", "Пользователь удален"}), boxes_.Texts());
    EXPECT_FALSE(FileExistsAt(folder_.File("Short.vorkel")));
}

// The save and the registrar's button end the program: the UI tests try them.
TEST_F(ServiceTest, AdministratorsCommandsRefuseAnyoneElse) {
    PutUsers();
    // Replaces the Petya that PutUsers wrote by one with a password, so that a reset that slipped
    // through would change the file.
    Put("Petya", MakeProfile("Иванов Петр", 80, 3, PasswordDigestText("secret")));
    const AnsiString petya = ReadWholeFile(folder_.File("Petya.vorkel"));
    WriteWholeFile(folder_.File("20record.config"), AnsiString(780, 'r'));
    const AnsiString desktopLink = DesktopFolder() + "Таллен.lnk";
    // Any earlier link is removed, so that finding one at the end would mean the refused shortcut
    // command had run.
    DeleteFileW(ToWide(desktopLink).c_str());
    // Both windows are opened and the user chosen while the nick is still ADM, so that each
    // refusal below comes from the command itself and not from a window that failed to open or an
    // empty choice.
    OpenService();
    Form1->ADM1Click(Form1->ADM1);
    Choose("Petya");
    const int32_t bonusStreak  = BonusStreak;
    // A known value to find unchanged after the refusals; the old one is put back because the
    // variable is global.
    BonusStreak                = 9;
    TControl* const commands[] = {Form5->Button2, Form5->SpeedButton1, Form9->Button1, Form9->Button5,
                                  Form9->Button2, Form9->Button4,      Form9->Button6, Form9->Button3};
    // Nobody logged in, an ordinary user, and "adm", which shows that the nick is compared with
    // regard to case. With eight commands this makes 24 refusals.
    for (const char* nick : {"", "pupil", "adm"}) {
        CurrentNick = nick;
        for (TControl* command : commands) {
            SCOPED_TRACE(AnsiString(nick) + " " + command->OwnerForm()->Name() + "." + command->Name());
            boxes_.Clear();
            command->OnClick(command);
            EXPECT_EQ(std::vector<AnsiString>{"Эта команда только для администратора (ADM)"}, boxes_.Texts());
            EXPECT_FALSE(Form8->Visible());
            EXPECT_FALSE(Form10->Visible());
        }
    }
    EXPECT_EQ(9, BonusStreak);
    BonusStreak = bonusStreak;
    EXPECT_EQ(UserFolder, Form5->Edit8->Text());
    EXPECT_EQ(petya, ReadWholeFile(folder_.File("Petya.vorkel")));
    EXPECT_EQ(3u, ListedStems(folder_.Path()).size());
    EXPECT_TRUE(FileExistsAt(folder_.File("20record.config")));
    EXPECT_FALSE(FileExistsAt(desktopLink));
    // TearDown hides only Form8, Form9 and Form10, so this form has to be hidden here.
    Form5->Hide();
}

// Somebody else logged in while the question was up: its OK does nothing.
TEST_F(ServiceTest, AdministratorsQuestionsCheckTheLoginAgainWhenAnswered) {
    Put("Petya", MakeProfile("Иванов Петр", 80, 3, PasswordDigestText("secret")));
    const AnsiString petya = ReadWholeFile(folder_.File("Petya.vorkel"));
    WriteWholeFile(folder_.File("20record.config"), AnsiString(780, 'r'));
    OpenService();
    Choose("Petya");
    // Changes the login once the question is on screen, after the command's first check has
    // passed. It must stay alive through the whole loop.
    const DialogSpy loginMeanwhile([](DialogSpy::Moment moment, HWND) {
        if (moment == DialogSpy::Moment::Activated) CurrentNick = "pupil";
    });
    const std::pair<TButton*, const char*> questions[] = {{Form9->Button5, "Удалить пользователя?"},
                                                          {Form9->Button2, "Обнулить пароль?"},
                                                          {Form9->Button6, "Сбросить таблицу рекордов?"}};
    for (const auto& [button, question] : questions) {
        SCOPED_TRACE(question);
        // The spy left "pupil" behind in the previous pass; without this the first check would
        // refuse and the question would not appear.
        CurrentNick = "ADM";
        boxes_.Clear();
        button->OnClick(button);
        // The question proves that the first check let the command in, and the refusal proves that
        // a second check ran after OK.
        EXPECT_EQ((std::vector<AnsiString>{question, "Эта команда только для администратора (ADM)"}), boxes_.Texts());
    }
    EXPECT_EQ(petya, ReadWholeFile(folder_.File("Petya.vorkel")));
    EXPECT_TRUE(FileExistsAt(folder_.File("20record.config")));
}

TEST_F(ServiceTest, ShortcutToThisProgramOnTheDesktop) {
    const AnsiString desktop = DesktopFolder();
    ASSERT_FALSE(desktop.empty());
    const AnsiString link = desktop + "Таллен.lnk";
    // A link left from an earlier run would make the existence check pass even if the button did
    // nothing.
    DeleteFileW(ToWide(link).c_str());
    Form9->Button3Click(Form9->Button3);
    EXPECT_TRUE(FileExistsAt(link));
    EXPECT_EQ(ProgramFileName(), ShortcutTarget(link));
    EXPECT_TRUE(boxes_.Texts().empty());
    // The link lies in the desktop folder and not in folder_, so the test removes it itself.
    DeleteFileW(ToWide(link).c_str());
}

}  // namespace
