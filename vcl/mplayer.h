// The media player over the Windows media control interface (MCI).
#pragma once

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "vcl/controls.h"

// One sound is open at a time. Close, Open and Play return at once: they run in
// their order on a thread of the player's own, so that the caller never waits
// for a device. A file that cannot be opened leaves the player closed, and a
// play without an open sound does nothing. The members are for the owner's
// thread; the player's thread touches only its commands and its device.
class TMediaPlayer : public TObject {
public:
    // Completion notices go to the owner's window.
    TMediaPlayer(TControl* owner, const char* name);
    // Closes the open sound and waits until that is done.
    ~TMediaPlayer() override;

    // The file that Open opens.
    AnsiString FileName;
    // Whether a play asks for a notice to the owner's window when it has ended.
    bool Notify = false;

    // Makes the owner's window and the player's thread, so that the first
    // command takes its caller no longer than the later ones.
    void Prepare();
    // Stops and releases the open sound, waiting for the device. Commands still
    // waiting are dropped: a sound closed before it has started does not play.
    void Close();
    // Opens FileName, the device type following from the file; a sound still
    // open is closed first.
    void Open();
    // Plays the open sound from its start; it plays on after the command.
    void Play();
    // Waits until the commands given so far are done.
    void WaitUntilDone();
    // Whether a sound is open now.
    bool IsOpen();

private:
    void StartThread();
    void Post(std::function<void()> command);
    void RunCommands();
    DWORD_PTR Callback() const;
    // On the player's thread.
    void CloseDevice();
    void OpenDevice(const AnsiString& fileName);
    void PlayDevice(DWORD_PTR callback, bool notify);
    void SetDevice(UINT device);

    TControl* owner_;
    AnsiString name_;
    std::thread thread_;
    std::mutex mutex_;  // guards the members below
    std::condition_variable changed_;
    std::deque<std::function<void()>> commands_;
    bool busy_   = false;
    bool ending_ = false;
    UINT device_ = 0;  // the open sound's device; 0 when none is open
};
