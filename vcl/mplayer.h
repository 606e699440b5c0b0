// The media player over the Windows media control interface (MCI).
#pragma once

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "vcl/controls.h"

// The player's commands run in their order on a thread of its own, so that the
// caller never waits for a device. Each file is opened once and kept open; a
// new sound stops the one that is still playing. A sound that cannot be opened
// or played is skipped, and so is one that a newer sound replaces before it
// has started.
class TMediaPlayer : public TObject {
public:
    // Completion notices go to the owner's window.
    TMediaPlayer(TControl* owner, const char* name);
    ~TMediaPlayer() override;

    AnsiString FileName;
    // Whether the next command asks for a completion notice.
    bool Notify = false;

    // Makes the owner's window and the player's thread, so that the first
    // command takes its caller no longer than the later ones.
    void Prepare();
    // Makes FileName the current sound, opening it unless it is open already
    // (the device type following from the file), and stops the sound that plays now.
    void Open();
    // Plays the current sound from its start.
    void Play();
    // Stops and releases every sound opened; waits until that is done.
    void Close();
    // Whether the current sound is open, once the commands given so far are done.
    bool IsOpen();

private:
    // A sound command still waiting is dropped when a new sound is opened.
    struct Command {
        bool sound;
        std::function<void()> run;
    };
    void StartThread();
    void Post(Command command);
    void WaitUntilDone();
    void RunCommands();
    DWORD NoticeFlag();
    DWORD_PTR Callback() const;
    // On the player's thread: the device of the file, opened when it is not yet; 0 when it cannot be.
    UINT DeviceOf(const AnsiString& fileName, DWORD_PTR callback, DWORD noticeFlag);

    TControl* owner_;
    AnsiString name_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Command> commands_;
    bool busy_   = false;
    bool ending_ = false;
    std::thread thread_;
    // Used on the player's thread only.
    std::map<AnsiString, UINT> devices_;
    UINT current_ = 0;
};
