// The media player over the Windows media control interface (MCI).
#pragma once

#include <windows.h>

#include "vcl/controls.h"

class TMediaPlayer : public TObject {
public:
    // Completion notices go to the owner window.
    TMediaPlayer(HWND owner, const char* name);
    ~TMediaPlayer() override;

    AnsiString FileName;
    // Whether the next command asks for a completion notice.
    bool Notify = false;

    // Opens FileName, the device type following from the file; waits until open.
    void Open();
    // Stops and releases the open device, if any, waiting for it.
    void Close();
    // Starts playing and returns at once.
    void Play();
    bool IsOpen() const { return device_ != 0; }

private:
    // Raises EMCIDeviceError with the interface's own text for a failed command.
    static void Check(MCIERROR error);

    HWND owner_;
    AnsiString name_;
    UINT device_ = 0;
};
