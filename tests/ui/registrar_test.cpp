// The registrar Grenvo.exe, run from a program folder of its own.
#include <windows.h>
#include <sddl.h>

#include <map>

#include "ui/driver.h"

namespace ui {
namespace {

const wchar_t kLayersKey[]     = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";
const wchar_t kBackupKey[]     = L"Software\\TallenTests\\LayersBackup";
const wchar_t kBackupParent[]  = L"Software\\TallenTests";
const char kRunAsAdminLayers[] = "~ RUNASADMIN RUNASINVOKER";

struct LayersValue {
    DWORD type;
    AnsiString data;  // a text value's characters up to its terminating zero, which must be there

    bool operator==(const LayersValue&) const = default;
    friend void PrintTo(const LayersValue& value, std::ostream* out) {
        *out << "type " << value.type << " \"" << value.data << '"';
    }
};

// The text of REG_SZ data, or a marker when the data does not end with exactly one zero.
AnsiString TextOf(const std::wstring& data) {
    if (data.empty() || data.back() != L'\0' || data.find(L'\0') != data.size() - 1) return "<not one text>";
    return FromWide(data.c_str());
}

// Every value under the Layers key by its exact name; nothing when the key is missing.
std::optional<std::map<AnsiString, LayersValue>> ReadLayers() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kLayersKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    std::map<AnsiString, LayersValue> values;
    for (DWORD index = 0;; ++index) {
        wchar_t name[1024];
        DWORD nameLength = 1024, type = 0;
        std::wstring data(1024, L'\0');
        DWORD size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
            ERROR_SUCCESS)
            break;
        data.resize((size + 1) / sizeof(wchar_t));
        values[FromWide(std::wstring(name, nameLength))] = {type, TextOf(data)};
    }
    RegCloseKey(key);
    return values;
}

void WriteLayersValue(const AnsiString& name, const AnsiString& text) {
    const std::wstring data = ToWide(text);
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kLayersKey, ToWide(name).c_str(), REG_SZ, data.c_str(),
                              static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

const wchar_t kEverybodyReads[]    = L"D:P(A;;KR;;;WD)";
const wchar_t kEverybodyMayDoAll[] = L"D:(A;;KA;;;WD)";

// Gives the Layers key the access list of the security descriptor text; false when it cannot.
bool SetLayersKeySecurity(const wchar_t* descriptorText) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptorText, SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    HKEY key    = nullptr;
    LONG status = RegOpenKeyExW(HKEY_CURRENT_USER, kLayersKey, 0, WRITE_DAC, &key);
    if (status == ERROR_SUCCESS) {
        status = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor);
        RegCloseKey(key);
    }
    LocalFree(descriptor);
    return status == ERROR_SUCCESS;
}

// Copies the tree under one key of HKEY_CURRENT_USER to another, creating the target; false when there is no source.
bool CopyKey(const wchar_t* from, const wchar_t* to) {
    HKEY source = nullptr, target = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, from, 0, KEY_READ, &source) != ERROR_SUCCESS) return false;
    const bool copied = RegCreateKeyExW(HKEY_CURRENT_USER, to, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &target,
                                        nullptr) == ERROR_SUCCESS &&
                        RegCopyTreeW(source, nullptr, target) == ERROR_SUCCESS;
    if (target) RegCloseKey(target);
    RegCloseKey(source);
    return copied;
}

// Each test starts without the Layers key; whatever was there is kept aside and put back at the end.
class RegistrarTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, kBackupParent);
        backedUp_ = CopyKey(kLayersKey, kBackupKey);
        RegDeleteTreeW(HKEY_CURRENT_USER, kLayersKey);
        ASSERT_FALSE(ReadLayers().has_value()) << "the Layers key cannot be removed";
        ASSERT_TRUE(CreateDirectoryW(ToWide(programFolder_).c_str(), nullptr)) << programFolder_;
    }
    void TearDown() override {
        SetLayersKeySecurity(kEverybodyMayDoAll);  // a test may have left it read-only
        RegDeleteTreeW(HKEY_CURRENT_USER, kLayersKey);
        if (backedUp_) {
            EXPECT_TRUE(CopyKey(kBackupKey, kLayersKey)) << "the Layers key could not be put back";
        }
        RegDeleteTreeW(HKEY_CURRENT_USER, kBackupParent);
    }

    void PlaceTrainerFile() const { WriteWholeFile(target_, "MZ"); }

    // Runs the registrar from the program folder: it must show exactly one box "Grenvo" with the
    // text and end with 0 once the box is answered.
    void RunRegistrar(const AnsiString& expectedText) const { RunRegistrarIn(ToWide(programFolder_), expectedText); }
    void RunRegistrarIn(const std::wstring& folder, const AnsiString& expectedText) const {
        TrainerProcess registrar(folder, "Grenvo.exe");
        const MessageBoxView box = registrar.WaitForMessageBox();
        EXPECT_EQ(box.caption, "Grenvo");
        EXPECT_EQ(box.text, expectedText);
        PressDialogButton(box, IDOK);
        ASSERT_TRUE(registrar.WaitForExit()) << "the registrar did not end after its box";
        EXPECT_EQ(registrar.ExitCode(), 0u);
    }

    std::map<AnsiString, LayersValue> OnlyTheTrainersValue() const { return {{target_, {REG_SZ, kRunAsAdminLayers}}}; }

    TempFolder folder_;
    // Letters of both cases and a Cyrillic one: the value's name must keep them as they are.
    const AnsiString programFolder_ = folder_.File("Учёт Tallen\\");
    const AnsiString target_        = programFolder_ + "Tallen.exe";
    bool backedUp_                  = false;
};

TEST_F(RegistrarTest, WithoutTheTrainerOnlyNamesTheMissingFile) {
    RunRegistrar("Нет файла:" + target_);
    EXPECT_FALSE(ReadLayers().has_value()) << "the registry was touched";
}

// Read as "Jose", the registrar would mark the trainer in the look-alike folder.
TEST_F(RegistrarTest, AFolderWindows1251CannotHoldIsToldAndNothingIsRegistered) {
    const std::wstring folder = folder_.WideFile(L"Jos\u00E9\\");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    WriteWholeFile(folder + L"Tallen.exe", "MZ");
    ASSERT_TRUE(CreateDirectoryW(folder_.WideFile(L"Jose").c_str(), nullptr));
    WriteWholeFile(folder_.File("Jose\\Tallen.exe"), "MZ");
    RunRegistrarIn(folder, UnusablePathText(folder + L"Grenvo.exe"));
    EXPECT_FALSE(ReadLayers().has_value()) << "the registry was touched";
}

TEST_F(RegistrarTest, CreatesTheMissingKeyAndWritesTheValue) {
    PlaceTrainerFile();
    RunRegistrar("Grenvo ok");
    EXPECT_EQ(ReadLayers(), OnlyTheTrainersValue());
}

TEST_F(RegistrarTest, ReplacesOtherDataAndLeavesOtherValues) {
    PlaceTrainerFile();
    WriteLayersValue(target_, "~ WINXPSP3");
    WriteLayersValue("C:\\Other\\Game.exe", "~ HIGHDPIAWARE");
    RunRegistrar("Grenvo ok");
    auto expected                   = OnlyTheTrainersValue();
    expected["C:\\Other\\Game.exe"] = {REG_SZ, "~ HIGHDPIAWARE"};
    EXPECT_EQ(ReadLayers(), expected);
}

TEST_F(RegistrarTest, KeyThatCannotBeOpenedForWritingIsReported) {
    PlaceTrainerFile();
    WriteLayersValue("C:\\Other\\Game.exe", "~ HIGHDPIAWARE");
    ASSERT_TRUE(SetLayersKeySecurity(kEverybodyReads));
    RunRegistrar("Ошибка регистрации ADM");
    ASSERT_TRUE(SetLayersKeySecurity(kEverybodyMayDoAll));
    EXPECT_EQ(ReadLayers(), (std::map<AnsiString, LayersValue>{{"C:\\Other\\Game.exe", {REG_SZ, "~ HIGHDPIAWARE"}}}));
}

TEST_F(RegistrarTest, TwoRunsInARowBothSucceed) {
    PlaceTrainerFile();
    RunRegistrar("Grenvo ok");
    RunRegistrar("Grenvo ok");
    EXPECT_EQ(ReadLayers(), OnlyTheTrainersValue());
}

}  // namespace
}  // namespace ui
