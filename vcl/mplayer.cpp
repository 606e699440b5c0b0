#include "vcl/mplayer.h"

#include <mmsystem.h>

TMediaPlayer::TMediaPlayer(TControl* owner, const char* name) : owner_(owner), name_(name) {}

TMediaPlayer::~TMediaPlayer() {
    for (const auto& [fileName, device] : devices_) mciSendCommandW(device, MCI_CLOSE, MCI_WAIT, 0);
}

void TMediaPlayer::Check(MCIERROR error) {
    if (error == 0) return;
    wchar_t text[256] = {};
    mciGetErrorStringW(error, text, 256);
    throw EMCIDeviceError(FromWide(text));
}

DWORD TMediaPlayer::NoticeFlag() {
    DWORD flag = Notify ? MCI_NOTIFY : 0;
    Notify     = false;
    return flag;
}

UINT TMediaPlayer::OpenDevice(const AnsiString& fileName) {
    auto kept = devices_.find(fileName);
    if (kept != devices_.end()) return kept->second;
    std::wstring element = ToWide(fileName);
    MCI_OPEN_PARMSW parameters{};
    parameters.dwCallback       = reinterpret_cast<DWORD_PTR>(owner_->Handle());
    parameters.lpstrElementName = element.c_str();
    Check(mciSendCommandW(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT | NoticeFlag(),
                          reinterpret_cast<DWORD_PTR>(&parameters)));
    devices_[fileName] = parameters.wDeviceID;
    return parameters.wDeviceID;
}

void TMediaPlayer::Open() {
    if (current_) mciSendCommandW(current_, MCI_STOP, MCI_WAIT, 0);
    current_ = 0;
    current_ = OpenDevice(FileName);
}

void TMediaPlayer::Close() {
    MCI_GENERIC_PARMS parameters{reinterpret_cast<DWORD_PTR>(owner_->Handle())};
    DWORD flags      = MCI_WAIT | NoticeFlag();
    MCIERROR failure = 0;
    for (const auto& [fileName, device] : devices_) {
        MCIERROR error = mciSendCommandW(device, MCI_CLOSE, flags, reinterpret_cast<DWORD_PTR>(&parameters));
        if (!failure) failure = error;
    }
    devices_.clear();
    current_ = 0;
    Check(failure);
}

void TMediaPlayer::Play() {
    MCI_PLAY_PARMS parameters{};
    parameters.dwCallback = reinterpret_cast<DWORD_PTR>(owner_->Handle());
    parameters.dwFrom     = 0;
    Check(mciSendCommandW(current_, MCI_PLAY, MCI_FROM | NoticeFlag(), reinterpret_cast<DWORD_PTR>(&parameters)));
}
