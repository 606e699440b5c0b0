// The media player over the Windows media control interface (MCI).
#pragma once

#include <windows.h>

#include <map>

#include "vcl/controls.h"

// Each file is opened once and kept open, so that playing it again starts at
// once; a new sound stops the one that is still playing.
class TMediaPlayer : public TObject {
public:
    // Completion notices go to the owner's window.
    TMediaPlayer(TControl* owner, const char* name);
    ~TMediaPlayer() override;

    AnsiString FileName;
    // Whether the next command asks for a completion notice.
    bool Notify = false;

    // Makes FileName the current sound, opening it unless it is open already (the
    // device type following from the file), and stops the sound that plays now.
    void Open();
    // Stops and releases every sound opened, waiting for the devices.
    void Close();
    // Plays the current sound from its start and returns at once.
    void Play();
    bool IsOpen() const { return current_ != 0; }

private:
    // Raises EMCIDeviceError with the interface's own text for a failed command.
    static void Check(MCIERROR error);
    UINT OpenDevice(const AnsiString& fileName);
    DWORD NoticeFlag();

    TControl* owner_;
    AnsiString name_;
    std::map<AnsiString, UINT> devices_;
    UINT current_ = 0;
};
