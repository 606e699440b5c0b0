// The media player: one sound open at a time, each file read anew at its open.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <cstdint>

#include "support/testsupport.h"
#include "vcl/forms.h"
#include "vcl/mplayer.h"

namespace {

// A tenth of a second of silence: an 8-bit mono PCM wave at 11025 samples a second.
AnsiString SilentWave() {
    constexpr uint32_t kRate = 11025, kSamples = kRate / 10;
    AnsiString wave;
    auto put = [&wave](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wave += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    wave += "RIFF";
    put(36 + kSamples, 4);
    wave += "WAVEfmt ";
    put(16, 4);     // format block size
    put(1, 2);      // PCM
    put(1, 2);      // channels
    put(kRate, 4);  // samples a second
    put(kRate, 4);  // bytes a second
    put(1, 2);      // bytes a sample
    put(8, 2);      // bits a sample
    wave += "data";
    put(kSamples, 4);
    wave.append(kSamples, '\x80');
    return wave;
}

// No handle is open on the file: it can be opened for writing without sharing.
bool NobodyHolds(const AnsiString& path) {
    HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

class MediaPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(waveOutGetNumDevs(), 0u) << "the scripts give Wine a null wave device";
        WriteWholeFile(first_, SilentWave());
        WriteWholeFile(second_, SilentWave());
    }

    // Opens and plays the file, and returns once the player has done so.
    static void PlayFile(TMediaPlayer& player, const AnsiString& path) {
        player.FileName = path;
        player.Open();
        player.Play();
        player.WaitUntilDone();
    }

    TempFolder folder_;
    const AnsiString first_  = folder_.File("first.wav");
    const AnsiString second_ = folder_.File("second.wav");
    TForm owner_{"PlayerOwner", "Звук", {0, 0, 200, 100}};
    TMediaPlayer player_{&owner_, "MediaPlayer1"};
};

}  // namespace

TEST_F(MediaPlayerTest, AnOpenSoundHoldsItsFileUntilItIsClosed) {
    PlayFile(player_, first_);
    EXPECT_TRUE(player_.IsOpen());
    EXPECT_FALSE(NobodyHolds(first_)) << "the device reads the file while it is open";
    player_.Close();
    player_.WaitUntilDone();
    EXPECT_FALSE(player_.IsOpen());
    EXPECT_TRUE(NobodyHolds(first_));
}

TEST_F(MediaPlayerTest, TheNextSoundReleasesTheOneBefore) {
    PlayFile(player_, first_);
    PlayFile(player_, second_);
    EXPECT_TRUE(NobodyHolds(first_));
    EXPECT_FALSE(NobodyHolds(second_));
    EXPECT_TRUE(player_.IsOpen());
}

TEST_F(MediaPlayerTest, AFileIsReadAgainAtEveryOpen) {
    PlayFile(player_, first_);
    PlayFile(player_, second_);
    WriteWholeFile(first_, "not a wave file");
    PlayFile(player_, first_);
    EXPECT_FALSE(player_.IsOpen()) << "the replaced file cannot be opened";
    EXPECT_TRUE(NobodyHolds(second_));

    WriteWholeFile(first_, SilentWave());
    PlayFile(player_, first_);
    EXPECT_TRUE(player_.IsOpen());
}

TEST_F(MediaPlayerTest, AnEndingPlayerReleasesItsSound) {
    {
        TMediaPlayer player(&owner_, "MediaPlayer2");
        PlayFile(player, first_);
        ASSERT_TRUE(player.IsOpen());
    }
    EXPECT_TRUE(NobodyHolds(first_));
}
