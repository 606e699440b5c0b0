#include "support/msgboxcatcher.h"

#include "support/testsupport.h"

namespace {

MessageBoxCatcher* activeCatcher = nullptr;

constexpr int kMessageTextId = 0xFFFF;
constexpr int kInputPromptId = 100;
constexpr int kInputEditId   = 101;
constexpr UINT kScanInterval = 100;

}  // namespace

// A box is answered when it first becomes active, and what it said is kept
// when it goes, once its texts are surely set.
MessageBoxCatcher::MessageBoxCatcher()
    : spy_([this](DialogSpy::Moment moment, HWND box) {
          if (moment == DialogSpy::Moment::Activated)
              AnswerBox(box);
          else
              RecordBox(box);
      }) {
    activeCatcher = this;
    timer_        = SetTimer(nullptr, 0, kScanInterval, Scan);
}

MessageBoxCatcher::~MessageBoxCatcher() {
    KillTimer(nullptr, timer_);
    activeCatcher = nullptr;
}

void MessageBoxCatcher::Answer(int button, std::optional<AnsiString> typed) { replies_.push_back({button, typed}); }

std::vector<AnsiString> MessageBoxCatcher::Texts() const {
    std::vector<AnsiString> texts;
    for (const ShownBox& box : boxes_) texts.push_back(box.Text);
    return texts;
}

// A box that never became active (another program held the focus) is found
// by looking at the thread's windows now and then; the box's own loop runs the timer.
void CALLBACK MessageBoxCatcher::Scan(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM) -> BOOL {
            if (activeCatcher && IsDialog(window) && IsWindowVisible(window)) activeCatcher->AnswerBox(window);
            return TRUE;
        },
        0);
}

void MessageBoxCatcher::RecordBox(HWND box) {
    if (!GetPropW(box, L"Answered")) return;
    HWND prompt = GetDlgItem(box, kMessageTextId);
    if (!prompt) prompt = GetDlgItem(box, kInputPromptId);
    boxes_.push_back({WindowText(box), prompt ? WindowText(prompt) : AnsiString()});
}

void MessageBoxCatcher::AnswerBox(HWND box) {
    if (GetPropW(box, L"Answered")) return;
    SetPropW(box, L"Answered", reinterpret_cast<HANDLE>(1));
    Reply reply{IDOK, std::nullopt};
    if (!replies_.empty()) {
        reply = replies_.front();
        replies_.pop_front();
    }
    if (reply.Button == kLeftOpen) return;
    if (reply.Typed) SetDlgItemTextW(box, kInputEditId, ToWide(*reply.Typed).c_str());
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(reply.Button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, reply.Button)));
}
