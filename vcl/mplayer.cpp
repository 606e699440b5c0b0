/*
 * Runs MCI commands one after another on a worker thread that is started when first needed. Open,
 * Play and Close queue a closure through Post, and RunCommands takes the closures off in order and
 * runs them. One mutex guards the queue, the flags and the device, and one condition variable
 * signals both new work and finished work.
 */
#include "vcl/mplayer.h"

#include <mmsystem.h>

TMediaPlayer::TMediaPlayer(TControl* owner, const char* name) : owner_(owner), name_(name) {}

TMediaPlayer::~TMediaPlayer() {
    if (!thread_.joinable()) return;
    // The close is queued before ending_ is set: RunCommands returns only when the queue is empty,
    // so the device is released before the join ends.
    Close();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void TMediaPlayer::Prepare() {
    Callback();
    StartThread();
}

void TMediaPlayer::StartThread() {
    // thread_ is not under the mutex, so whatever may start the thread has to be called from one
    // thread.
    if (!thread_.joinable()) thread_ = std::thread([this] { RunCommands(); });
}

void TMediaPlayer::Post(std::function<void()> command) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back(std::move(command));
    }
    StartThread();
    changed_.notify_all();
}

void TMediaPlayer::WaitUntilDone() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: the last command has already left it while it still runs,
    // which busy_ shows.
    changed_.wait(lock, [this] { return commands_.empty() && !busy_; });
}

bool TMediaPlayer::IsOpen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return device_ != 0;
}

// Runs until the player ends, the commands given before included.
void TMediaPlayer::RunCommands() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return ending_ || !commands_.empty(); });
        if (commands_.empty()) return;
        std::function<void()> command = std::move(commands_.front());
        commands_.pop_front();
        busy_ = true;
        // The command runs unlocked, so that callers can go on posting and SetDevice can take the
        // same mutex.
        lock.unlock();
        command();
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

// Taken on the owner's thread: the owner's window is made there when it does not exist yet.
DWORD_PTR TMediaPlayer::Callback() const { return reinterpret_cast<DWORD_PTR>(owner_->Handle()); }

void TMediaPlayer::Close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A command already running is no longer in the queue; it finishes first and the close
        // follows it.
        commands_.clear();
    }
    Post([this] { CloseDevice(); });
}

void TMediaPlayer::Open() {
    // The name is copied now, so a later change of FileName does not affect this open.
    Post([this, fileName = FileName] { OpenDevice(fileName); });
}

void TMediaPlayer::Play() {
    Post([this, callback = Callback(), notify = Notify] { PlayDevice(callback, notify); });
}

// The player's thread is the only writer of the device, so it reads it without the lock.
void TMediaPlayer::CloseDevice() {
    if (!device_) return;
    mciSendCommandW(device_, MCI_CLOSE, MCI_WAIT, 0);
    SetDevice(0);
}

void TMediaPlayer::OpenDevice(const AnsiString& fileName) {
    CloseDevice();
    std::wstring element = ToWide(fileName);
    MCI_OPEN_PARMSW parameters{};
    parameters.lpstrElementName = element.c_str();
    if (mciSendCommandW(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&parameters)) == 0)
        SetDevice(parameters.wDeviceID);
}

void TMediaPlayer::PlayDevice(DWORD_PTR callback, bool notify) {
    if (!device_) return;
    MCI_PLAY_PARMS parameters{};
    parameters.dwCallback = callback;
    // Without MCI_WAIT the call does not last until the sound ends. MCI_FROM takes its start from
    // the zeroed parameters, hence position 0.
    mciSendCommandW(device_, MCI_PLAY, MCI_FROM | (notify ? MCI_NOTIFY : 0), reinterpret_cast<DWORD_PTR>(&parameters));
}

void TMediaPlayer::SetDevice(UINT device) {
    std::lock_guard<std::mutex> lock(mutex_);
    device_ = device;
}
