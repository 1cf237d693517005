// The browser's main loop: sleep until a key or the clock's next second, start the saver
// after the idle limit, and dispatch each key with the timer hook taken down, so that the
// clock never writes into a command's screen and a command's time never counts as idle.
#include "browser/browser.h"

#include <cmath>
#include <memory>

#include "config/config.h"
#include "platform/console/console.h"
#include "platform/core/clock.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_text.h"
#include "screen/picker/picker.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "shell/hooks.h"
#include "text/text.h"

namespace browser {
namespace {

constexpr size_t kLastTargetCapacity = 60;

void WriteProgress(int x, const std::string& text) {
  console::GotoXY(x, 2);
  console::Write(text);
}

// The loading box reaches the terminal while a long read runs: its first count at once,
// then at most once a timer tick.
// A count between two showings is not written into the screen at all: a directory of
// many thousand entries would spend more on its counts than on its entries.
class ProgressShown {
 public:
  // The clock is asked once in kAskEvery calls: a directory of many thousand entries
  // reports each of them, and what is shown changes at most once a tick.
  bool Due() { return !shown_ || (++calls_ % kAskEvery == 0 && core::Ticks() != tick_); }
  void Show() {
    shown_ = true;
    tick_ = core::Ticks();
    console::Flush();
  }

 private:
  static constexpr uint32_t kAskEvery = 64;
  bool shown_ = false;
  uint32_t tick_ = 0;
  uint32_t calls_ = 0;
};

// What the real-name view shows for an entry: its real name from the DOS layer, inside an
// archive the member's whole name.
ShownRealName RealNameView(const Browser& b) {
  if (!b.realNames) return {};
  return [&b](const panel::PanelLine& line) {
    if (panel::IsParentLine(line)) return panel::EntryName(line);
    if (b.panel.archiveKind != panel::ArchiveKind::kNone) {
      const auto& whole = b.connections.archiveEntryName;
      return whole ? whole(line) : panel::EntryName(line);
    }
    std::string path = text::WithBackslash(b.panel.panelDirectory) + panel::EntryName(line);
    return dos::DosText(dos::RealName(path));
  };
}

void Start(Browser& b, std::string_view startParameter) {
  toolkit::HideCursor();
  toolkit::SetNormalColours();
  panel::DirectoryPanel& p = b.panel;
  p.archivePath.clear();
  p.archiveName.clear();
  p.archiveKind = panel::ArchiveKind::kNone;
  b.commandHistory.clear();
  p.panelDirectory =
      picker::DirectoryReachable(startParameter) ? std::string(startParameter) : dos::CurrentDir();
  p.panelDirectory.resize(std::min(p.panelDirectory.size(), panel::kDirectoryCapacity));
  p.fileWildcard = "*.*";
  p.descriptionWildcard = "*";
  ReadPanel(b);
  DrawPanelFrame(p);
  p.markedBytes = p.markedCount = 0;
  p.topIndex = p.cursorIndex = 1;
  b.copyWithDescriptions = config::Config().KOPIRANJE_OPISA;
  b.input = InputLine{};
  DrawPanelList(p, b.input, RealNameView(b));
  shell::ClockOn();
  b.lastTargetDirectory = p.panelDirectory.substr(0, kLastTargetCapacity);
}

// The saver has its turn when the idle ticks reach the configured minutes; re-installing
// the timer hook restarts the count whether or not a saver is connected.
void CheckIdle(Browser& b) {
  uint8_t minutes = config::Config().SC_SAVER;
  if (minutes == 0 || shell::IdleTicks() < SaverTicks(minutes)) return;
  shell::RemoveTimerHook();
  if (b.connections.runSaver) b.connections.runSaver();
  shell::InstallTimerHook();
  shell::ClockOn();
  Redraw(b);
}

// The wait for a key sleeps until the clock's next second or the saver's moment.
int IdleSleepMs() {
  int ms = shell::ClockSleepMs();
  uint8_t minutes = config::Config().SC_SAVER;
  int saver = minutes == 0 ? -1 : shell::MsUntilIdleTicks(SaverTicks(minutes));
  if (ms < 0 || (saver >= 0 && saver < ms)) ms = saver;
  return ms;
}

void Finish(Browser& b) {
  toolkit::ShowCursor();
  console::Window(1, 1, console::kColumns, console::kRows);
  console::GotoXY(1, 24);
  b.panel.lines.clear();
  b.commandHistory.clear();
}

}  // namespace

uint32_t SaverTicks(uint8_t minutes) {
  return static_cast<uint32_t>(std::lround(minutes * 60 * 18.2));
}

void ReadPanel(Browser& b) {
  toolkit::DrawFramedWindow(25, 10, 30, 3);
  console::Flush();  // before the directory is read: its first entry can take a while
  auto shown = std::make_shared<ProgressShown>();
  panel::ReadProgress progress;
  progress.entries = [shown](int n) {
    if (!shown->Due()) return;
    WriteProgress(5, "Ucitavam.... (" + std::to_string(n) + ")");
    shown->Show();
  };
  progress.descriptions = [shown](int n) {
    if (!shown->Due()) return;
    WriteProgress(3, "Ucitavam opise.... (" + std::to_string(n) + ")");
    shown->Show();
  };
  panel::ReadDirectory(b.panel, progress);
  b.input.commandText.clear();
  b.input.commandCursor = 0;
  b.input.jumpText.clear();
  console::Window(1, 1, console::kColumns, console::kRows);
}

void ReadNewDisk(Browser& b) {
  panel::DirectoryPanel& p = b.panel;
  if (!picker::DirectoryReachable(p.panelDirectory)) {
    p.panelDirectory = std::string(1, panel::PanelDrive(p)) + ":\\";
  }
  p.topIndex = p.cursorIndex = 1;
  ReadPanel(b);
  Redraw(b);
}

void Redraw(const Browser& b) {
  DrawPanelFrame(b.panel);
  RedrawList(b);
}

void RedrawList(const Browser& b) {
  DrawPanelList(b.panel, b.input, RealNameView(b));
}

void RunBrowser(const Connections& connections, std::string_view startParameter) {
  Browser browser;
  browser.connections = connections;
  RunBrowser(browser, startParameter);
}

void RunBrowser(Browser& b, std::string_view startParameter) {
  Start(b, startParameter);
  const toolkit::IdleClock idle{[] { return IdleSleepMs(); },
                                [&b] {
                                  CheckIdle(b);
                                  shell::TimerTick();
                                }};
  toolkit::RunKeyLoop(
      [&b](keys::Code code) {
        CheckIdle(b);
        shell::RemoveTimerHook();
        shell::ClockOff();
        if (code == keys::kEsc) return false;
        DispatchKey(b, code);
        shell::InstallTimerHook();
        shell::ClockOn();
        return true;
      },
      &idle);
  Finish(b);
}

}  // namespace browser
