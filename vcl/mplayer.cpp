#include "vcl/mplayer.h"

#include <mmsystem.h>

TMediaPlayer::TMediaPlayer(TControl* owner, const char* name) : owner_(owner), name_(name) {}

TMediaPlayer::~TMediaPlayer() {
    if (!thread_.joinable()) return;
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
    if (!thread_.joinable()) thread_ = std::thread([this] { RunCommands(); });
}

void TMediaPlayer::Post(Command command) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back(std::move(command));
    }
    StartThread();
    changed_.notify_all();
}

void TMediaPlayer::WaitUntilDone() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return commands_.empty() && !busy_; });
}

void TMediaPlayer::RunCommands() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return ending_ || !commands_.empty(); });
        if (commands_.empty()) return;
        Command command = std::move(commands_.front());
        commands_.pop_front();
        busy_ = true;
        lock.unlock();
        command.run();
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

DWORD TMediaPlayer::NoticeFlag() {
    DWORD flag = Notify ? MCI_NOTIFY : 0;
    Notify     = false;
    return flag;
}

// Taken on the caller's thread: the owner's window is made there when it does not exist yet.
DWORD_PTR TMediaPlayer::Callback() const { return reinterpret_cast<DWORD_PTR>(owner_->Handle()); }

UINT TMediaPlayer::DeviceOf(const AnsiString& fileName, DWORD_PTR callback, DWORD noticeFlag) {
    auto kept = devices_.find(fileName);
    if (kept != devices_.end()) return kept->second;
    std::wstring element = ToWide(fileName);
    MCI_OPEN_PARMSW parameters{};
    parameters.dwCallback       = callback;
    parameters.lpstrElementName = element.c_str();
    if (mciSendCommandW(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT | noticeFlag,
                        reinterpret_cast<DWORD_PTR>(&parameters)) != 0)
        return 0;
    devices_[fileName] = parameters.wDeviceID;
    return parameters.wDeviceID;
}

void TMediaPlayer::Open() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(commands_, [](const Command& command) { return command.sound; });
    }
    Post({true, [this, fileName = FileName, callback = Callback(), flag = NoticeFlag()] {
              if (current_) mciSendCommandW(current_, MCI_STOP, MCI_WAIT, 0);
              current_ = DeviceOf(fileName, callback, flag);
          }});
}

void TMediaPlayer::Play() {
    Post({true, [this, callback = Callback(), flag = NoticeFlag()] {
              if (!current_) return;
              MCI_PLAY_PARMS parameters{};
              parameters.dwCallback = callback;
              parameters.dwFrom     = 0;
              mciSendCommandW(current_, MCI_PLAY, MCI_FROM | flag, reinterpret_cast<DWORD_PTR>(&parameters));
          }});
}

void TMediaPlayer::Close() {
    Post({false, [this, callback = Callback(), flag = NoticeFlag()] {
              MCI_GENERIC_PARMS parameters{callback};
              for (const auto& [fileName, device] : devices_)
                  mciSendCommandW(device, MCI_CLOSE, MCI_WAIT | flag, reinterpret_cast<DWORD_PTR>(&parameters));
              devices_.clear();
              current_ = 0;
          }});
    WaitUntilDone();
}

bool TMediaPlayer::IsOpen() {
    WaitUntilDone();
    return current_ != 0;
}
