// The registrar: marks the trainer beside it to be started by Windows with administrator rights.
#include <windows.h>

#include <cstdio>

#include "util/mysys.h"
#include "vcl/dialogs.h"
#include "vcl/files.h"
#include "vcl/registry.h"

namespace {

const char kLayersKey[]        = "Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";
const char kRunAsAdminLayers[] = "~ RUNASADMIN RUNASINVOKER";

// Writes the compatibility value for the target and reports whether it is there afterwards.
void RegisterTrainer(const AnsiString& target) {
    TRegistry registry(KEY_ALL_ACCESS);
    registry.RootKey = HKEY_CURRENT_USER;
    if (registry.OpenKey(kLayersKey, true)) registry.WriteString(target, kRunAsAdminLayers);
    registry.CloseKey();
    const bool registered = registry.OpenKey(kLayersKey, true) && registry.ValueExists(target);
    ShowMessage(registered ? "Grenvo ok" : "Ошибка регистрации ADM");
}

void RegistrarMain() {
    InitProgramFolder();
    const AnsiString target = ProgramFolder + "Tallen.exe";
    if (!FileExists(target)) {
        ShowMessage("Нет файла:" + target);
        return;
    }
    RegisterTrainer(target);
}

// The run time's report of an error that nothing handled; the code address given is RegistrarMain's.
int ReportUnhandledError(const char* kind, const Exception& error) {
    char address[32];
    std::snprintf(address, sizeof(address), "%p", reinterpret_cast<void*>(&RegistrarMain));
    const AnsiString text = AnsiString("Exception ") + kind + " in module " + ExtractFileName(ProgramFileName()) +
                            " at " + address + ".\n" + WithFullStop(error.Message());
    MessageBoxAnsi(nullptr, text, "Application Error", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    return 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        RegistrarMain();
    } catch (const ERegistryException& error) {
        return ReportUnhandledError("ERegistryException", error);
    } catch (const Exception& error) {
        return ReportUnhandledError("Exception", error);
    }
    return 0;
}
