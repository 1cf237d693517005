/*
 * Shows help topics full screen and follows the links between them. ShowHelp loads a topic and
 * runs a key loop over it, in which keys change a HelpView and the text is drawn again from that.
 * Enter on a link calls ShowHelp from inside the loop, so each followed link is a nested call with
 * its own text and view, and Esc goes back one topic.
 */
#include "help/help.h"

#include <algorithm>
#include <vector>

#include "config/config.h"
#include "help/textview.h"
#include "help/topicfile.h"
#include "platform/console/console.h"
#include "platform/dos/progdir.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"

namespace hlp {
namespace {

constexpr int kPageLines = 10;

HelpFiles& BoundFiles() {
  static HelpFiles files;
  return files;
}

// Acts on one key; true when the view has to be drawn again.
bool MoveView(key::Code k, HelpView& view) {
  HelpView before = view;
  switch (k) {
    case key::kDown:
      // Down walks through the links known so far and scrolls only from the last one. With 2 links
      // and the first selected, one press selects link 2 and the next scrolls; without links it
      // scrolls at once.
      if (view.selected < view.links) {
        ++view.selected;
      } else {
        ++view.first;
      }
      break;
    case key::kUp:
      if (view.selected > 1) {
        --view.selected;
      } else if (view.first > 0) {
        --view.first;
      }
      break;
    case key::kPgDn:
      view.first += kPageLines;
      break;
    case key::kPgUp:
      view.first = std::max(0, view.first - kPageLines);
      break;
    case key::kHome:
      if (view.links > 0) view.selected = 1;
      break;
    case key::kEnd:
      if (view.links > 0) view.selected = view.links;
      break;
    default:
      break;
  }
  return view.first != before.first || view.selected != before.selected;
}

void ViewTopic(std::span<const uint8_t> text, int topic) {
  HelpView view;
  DrawHelpFrame();
  // This drawing counts the links. Only then is it known whether there is a link 1 to select,
  // which takes a second drawing.
  DrawTopicText(text, topic, view);
  if (view.links > 0) {
    view.selected = 1;
    DrawTopicText(text, topic, view);
  }
  tk::RunKeyLoop([&](key::Code k) {
    if (k == key::kEsc) return false;
    if (k == key::kEnter) {
      if (view.selected == 0) return true;
      // A nested view; this one comes back as it was left.
      ShowHelp(LinkTarget(text, view.selected));
      // The nested view has drawn over the whole screen, so the frame is needed again as well as
      // the text.
      DrawHelpFrame();
      DrawTopicText(text, topic, view);
    } else if (MoveView(k, view)) {
      DrawTopicText(text, topic, view);
    }
    return true;
  });
}

}  // namespace

void BindHelpFiles(std::string_view directory) {
  BoundFiles() = HelpFilesIn(directory, dos::ProgramDataDirectory());
}

void ShowHelp(int topic) {
  BindHelpFiles(cfg::Config().PATH_KATALOGA);
  std::vector<uint8_t> text;
  switch (LoadTopic(BoundFiles(), topic, text)) {
    case TopicLoad::kNoIndexFile:
      tk::ShowMessage("GRESKA!!! Ne mogu naci HELP datoteku....");
      return;
    case TopicLoad::kNoCodeFile:
      tk::ShowMessage("GRESKA!!! Ne mogu naci HELP datoteku...");
      return;
    case TopicLoad::kNoTopic:
      return;
    case TopicLoad::kLoaded:
      break;
  }
  ViewTopic(text, topic);
}

}  // namespace hlp
