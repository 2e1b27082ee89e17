#include "platform/posix/posix_full_screen.h"

#include <cstdlib>

#include "platform/posix/terminal_reader.h"
#include "platform/posix/terminfo_controls.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/width_probe.h"

namespace mojikit {
namespace {

constexpr std::chrono::milliseconds kPlaybackUpdateInterval{33};  // about 30 a second
constexpr std::string_view kTerminalQuestions = "\x1b[6n\x1b[?u\x1b[c";
constexpr std::string_view kTitlePush = "\x1b[22;0t";
constexpr std::string_view kTitlePop = "\x1b[23;0t";
constexpr std::string_view kKittyPop = "\x1b[<u";
// XTerm's "meta sends escape": Alt-letter as ESC and the letter, as other
// terminals send it, rather than the letter with its eighth bit set. The
// setting is saved first and put back as it was. Only XTerm gets it: XTerm
// names itself in XTERM_VERSION to the programs it runs.
constexpr std::string_view kMetaSendsEscapeOn = "\x1b[?1036s\x1b[?1036h";
constexpr std::string_view kMetaSendsEscapeBack = "\x1b[?1036r";
bool RunsInXTerm() {
  const char* version = std::getenv("XTERM_VERSION");
  return version != nullptr && *version != '\0';
}
// Cancels an escape sequence that a signal may have cut short.
constexpr char kCancel = 0x18;

}  // namespace

PosixFullScreen::PosixFullScreen(PosixTerminal& terminal, PosixKeyboard& keyboard)
    : terminal_(terminal), keyboard_(keyboard) {}

void PosixFullScreen::Enter(uint16_t rows, uint16_t columns) {
  page_.emplace(rows, columns);
  if (mirror_) {
    mirror_->Invalidate();
    return;
  }
  if (terminal_.Open()) StartMirror();
}

void PosixFullScreen::Leave() {
  if (!page_) return;
  if (mirror_) {
    EndKittyKeys();
    Write(RestoreSequence());
    terminal_.SetRescueText("");
    terminal_.WatchResize(false);
    terminal_.LeaveRawMode();
    mirror_.reset();
  }
  page_.reset();
  view_ = {};
  xterm_ = false;
  keyboard_.LeaveFullScreen();
}

void PosixFullScreen::StartMirror() {
  controls_ = LoadTerminalControls(terminal_.fd());
  terminal_.EnterRawMode(PosixTerminal::Mode::FullScreen);
  if (terminal_.mode() != PosixTerminal::Mode::FullScreen) return;  // cannot be set up: headless
  mirror_.emplace(controls_);
  terminal_.SetRescueText(kCancel + RestoreSequence());
  terminal_.WatchResize(true);
  Write(controls_.enterScreen + std::string(kTitlePush) + std::string(kMouseOn));
  AskTerminal();
  terminal_.SetRescueText(kCancel + RestoreSequence());
  Update();
}

// One character of ambiguous width and three questions: where the cursor went,
// whether the kitty keyboard protocol is there, and the device attributes,
// which every terminal answers last.
void PosixFullScreen::AskTerminal() {
  Write(controls_.MoveTo(0, 0) + std::string(width_probe::kCharacter) +
        std::string(kTerminalQuestions));
  TerminalReader& reader = terminal_.reader();
  reader.TakeReplies(reader.Now() + width_probe::kTimeout, [this](const TerminalReply& reply) {
    if (reply.kind == ReplyKind::CursorPosition) {
      mirror_->SetNarrow(width_probe::DrawnWide(1, reply.column));
    }
    if (reply.kind == ReplyKind::KeyboardFlags) keyboard_.SetKittyKeys(true);
    return reply.kind == ReplyKind::DeviceAttributes;
  });
  xterm_ = RunsInXTerm();
  if (xterm_) Write(kMetaSendsEscapeOn);
  if (keyboard_.kittyKeys()) Write("\x1b[>" + std::to_string(kKittyKeyFlags) + "u");
}

// Stopped and gone on: the shell had the normal screen meanwhile, so the
// alternate screen is entered again and drawn whole.
void PosixFullScreen::RetakeAfterStop() {
  const PosixTerminal::Resumed resumed = terminal_.TakeContinued();
  if (resumed == PosixTerminal::Resumed::No) return;
  // Pushed again only when the stop popped them, so one pop at the end
  // leaves the title and the keyboard mode as they were.
  if (resumed == PosixTerminal::Resumed::AfterGivingBack) {
    std::string enter = controls_.enterScreen + std::string(kTitlePush) + std::string(kMouseOn);
    if (keyboard_.kittyKeys()) enter += "\x1b[>" + std::to_string(kKittyKeyFlags) + "u";
    Write(enter);
  }
  mirror_->Invalidate();
  Update();
}

// Kitty may still encode a key let go (the one that ended the editor) before
// it reads the pop: what the terminal sends up to the answer of one more
// question is dropped, so that none of it reaches the shell.
void PosixFullScreen::EndKittyKeys() {
  if (!keyboard_.kittyKeys()) return;
  Write(std::string(kKittyPop) + std::string(width_probe::kAttributesQuestion));
  TerminalReader& reader = terminal_.reader();
  reader.TakeReplies(reader.Now() + width_probe::kTimeout, [](const TerminalReply& reply) {
    return reply.kind == ReplyKind::DeviceAttributes;
  });
  reader.Clear();
  keyboard_.SetKittyKeys(false);
  terminal_.SetRescueText(kCancel + RestoreSequence());
}

// Ctrl-C as a kitty key report: the protocol ends as on leaving, then the
// interrupt ends the run as the terminal's own would.
void PosixFullScreen::InterruptIfDue() {
  if (!keyboard_.TakeInterrupt()) return;
  EndKittyKeys();
  terminal_.Interrupt();
}

std::string PosixFullScreen::RestoreSequence() const {
  std::string restore(kMouseOff);
  if (keyboard_.kittyKeys()) restore += kKittyPop;
  restore += controls_.resetAttributes;
  restore += controls_.showCursor;
  restore += controls_.leaveScreen;
  restore += kTitlePop;
  if (xterm_) restore += kMetaSendsEscapeBack;
  return restore;
}

std::optional<TerminalInput> PosixFullScreen::WaitInput() {
  if (!mirror_) return std::nullopt;  // headless: no keyboard
  using Wait = TerminalReader::Wait;
  TerminalReader& reader = terminal_.reader();
  for (;;) {
    RetakeAfterStop();
    keyboard_.DecodeKeys(true);
    InterruptIfDue();
    if (std::optional<PosixKeyboard::Input> input = keyboard_.TakeQueued()) {
      if (!input->mouse) return TerminalInput{input->key, std::nullopt, input->text};
      // The cell as the terminal showed it when the report was made.
      MouseEvent event = MouseEventOf(*input->mouse);
      event.cell = mirror_->PageCellAt(input->mouse->row, input->mouse->column);
      return TerminalInput{0, event};
    }
    Update();
    Wait wait = reader.Fill(reader.empty() ? -1 : kSequenceWaitMs);
    if (wait == Wait::Closed) return std::nullopt;
    if (wait == Wait::Timeout) keyboard_.DecodeKeys(false);
    InterruptIfDue();
  }
}

void PosixFullScreen::WaitForInput() {
  if (!mirror_) return;
  using Wait = TerminalReader::Wait;
  TerminalReader& reader = terminal_.reader();
  while (!keyboard_.InputWaiting()) {
    keyboard_.DecodeKeys(true);
    InterruptIfDue();
    Update();
    Wait wait = reader.FillOrOther(reader.empty() ? -1 : kSequenceWaitMs, keyboard_.input());
    if (wait == Wait::Closed) return;  // the terminal is gone: the stream alone is waited for
    if (wait == Wait::Timeout) keyboard_.DecodeKeys(false);
    InterruptIfDue();
  }
}

void PosixFullScreen::PollKeys() {
  if (!mirror_) return;
  RetakeAfterStop();
  keyboard_.PollKeys();
  InterruptIfDue();
  if (terminal_.reader().Now() - lastUpdate_ >= kPlaybackUpdateInterval) Update();
}

void PosixFullScreen::Update() {
  if (std::optional<PosixTerminal::Size> size = terminal_.GetSize()) {
    mirror_->SetSize(size->rows, size->columns);
  }
  mirror_->SetHint(keyboard_.LockHint());
  mirror_->SetDotView(view_);
  mirror_->SetSquare(keyboard_.squareView());
  Write(mirror_->Update(*page_, LockStatusText(keyboard_.LockState(), keyboard_.KnownLocks())));
  lastUpdate_ = terminal_.reader().Now();
}

// Leaving full screen forgets it: the next editor describes its own.
void PosixFullScreen::SetDotView(const DotView& view) { view_ = view; }

void PosixFullScreen::Beep() {
  if (mirror_) Write("\a");
}

// A terminal that takes no bytes for a long while loses the rest, and the next
// update draws everything again.
void PosixFullScreen::Write(std::string_view bytes) {
  if (!terminal_.Write(bytes) && mirror_) mirror_->Invalidate();
}

}  // namespace mojikit
