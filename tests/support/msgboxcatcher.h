// Answers the message boxes and input boxes that the code under test shows
// in-process, and keeps what they said.
#pragma once

#include <windows.h>

#include <deque>
#include <optional>
#include <vector>

#include "support/testsupport.h"
#include "vcl/sysutils.h"

struct ShownBox {
    AnsiString Caption;
    AnsiString Text;  // the message, or an input box's prompt
};

class MessageBoxCatcher {
public:
    // Every box is answered with OK unless an answer is queued.
    MessageBoxCatcher();
    ~MessageBoxCatcher();
    MessageBoxCatcher(const MessageBoxCatcher&)            = delete;
    MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;

    // The next box is answered by this button; an input box gets the text typed first.
    void Answer(int button, std::optional<AnsiString> typed = std::nullopt);
    // The next box is left for the test to answer; what it said is still kept.
    void LeaveOpen() { Answer(kLeftOpen); }

    const std::vector<ShownBox>& Boxes() const { return boxes_; }
    std::vector<AnsiString> Texts() const;
    void Clear() { boxes_.clear(); }

private:
    static constexpr int kLeftOpen = 0;
    struct Reply {
        int Button;
        std::optional<AnsiString> Typed;
    };
    static void CALLBACK Scan(HWND, UINT, UINT_PTR, DWORD);
    void AnswerBox(HWND box);
    void RecordBox(HWND box);

    UINT_PTR timer_;
    std::deque<Reply> replies_;
    std::vector<ShownBox> boxes_;
    DialogSpy spy_;
};
