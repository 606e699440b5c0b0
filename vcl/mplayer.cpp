#include "vcl/mplayer.h"

#include <mmsystem.h>

TMediaPlayer::TMediaPlayer(HWND owner, const char* name) : owner_(owner), name_(name) {}

TMediaPlayer::~TMediaPlayer() {
    if (device_) mciSendCommandW(device_, MCI_CLOSE, MCI_WAIT, 0);
}

void TMediaPlayer::Check(MCIERROR error) {
    if (error == 0) return;
    wchar_t text[256] = {};
    mciGetErrorStringW(error, text, 256);
    throw EMCIDeviceError(FromWide(text));
}

void TMediaPlayer::Open() {
    if (device_) Close();
    std::wstring element = ToWide(FileName);
    MCI_OPEN_PARMSW parameters{};
    parameters.dwCallback       = reinterpret_cast<DWORD_PTR>(owner_);
    parameters.lpstrElementName = element.c_str();
    DWORD flags                 = MCI_OPEN_ELEMENT | MCI_WAIT | (Notify ? MCI_NOTIFY : 0);
    Notify                      = false;
    Check(mciSendCommandW(0, MCI_OPEN, flags, reinterpret_cast<DWORD_PTR>(&parameters)));
    device_ = parameters.wDeviceID;
}

void TMediaPlayer::Close() {
    if (!device_) return;
    MCI_GENERIC_PARMS parameters{reinterpret_cast<DWORD_PTR>(owner_)};
    DWORD flags    = MCI_WAIT | (Notify ? MCI_NOTIFY : 0);
    Notify         = false;
    MCIERROR error = mciSendCommandW(device_, MCI_CLOSE, flags, reinterpret_cast<DWORD_PTR>(&parameters));
    device_        = 0;
    Check(error);
}

void TMediaPlayer::Play() {
    MCI_PLAY_PARMS parameters{};
    parameters.dwCallback = reinterpret_cast<DWORD_PTR>(owner_);
    DWORD flags           = Notify ? MCI_NOTIFY : 0;
    Notify                = false;
    Check(mciSendCommandW(device_, MCI_PLAY, flags, reinterpret_cast<DWORD_PTR>(&parameters)));
}
