/*
 * Loads a help topic and runs a key loop over it, redrawing when a key has changed the view.
 * ShowHelp binds the files, decodes the topic and hands the text to ViewTopic, which keeps the
 * scroll position and selected link in a local HelpView. Enter on a link calls ShowHelp again, so
 * followed links nest and Esc goes back one topic at a time.
 */
#include "help_viewer/help.h"

#include <algorithm>
#include <vector>

#include "config/config.h"
#include "help_viewer/textview.h"
#include "help_viewer/topicfile.h"
#include "platform/console/console.h"
#include "platform/dos/progdir.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"

namespace help_viewer {
namespace {

// Less than the 23 text rows, so a page move keeps 13 lines in sight.
constexpr int kPageLines = 10;

HelpFiles& BoundFiles() {
  static HelpFiles files;
  return files;
}

// Acts on one key; true when the view has to be drawn again.
bool MoveView(keys::Code k, HelpView& view) {
  HelpView before = view;
  switch (k) {
    case keys::kDown:
      if (view.selected < view.links) {
        ++view.selected;
      } else {
        // view.links counts links only down to the last line shown. With 3 links and the third
        // selected, Down scrolls one line; if that line brings a fourth link, the next Down
        // selects it.
        ++view.first;
      }
      break;
    case keys::kUp:
      if (view.selected > 1) {
        --view.selected;
      } else if (view.first > 0) {
        --view.first;
      }
      break;
    case keys::kPgDn:
      view.first += kPageLines;
      break;
    case keys::kPgUp:
      view.first = std::max(0, view.first - kPageLines);
      break;
    case keys::kHome:
      if (view.links > 0) view.selected = 1;
      break;
    case keys::kEnd:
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
  DrawTopicText(text, topic, view);
  // The first drawing has counted the links; only now is it known whether one can be selected, and
  // a second drawing highlights it.
  if (view.links > 0) {
    view.selected = 1;
    DrawTopicText(text, topic, view);
  }
  toolkit::RunKeyLoop([&](keys::Code k) {
    if (k == keys::kEsc) return false;
    if (k == keys::kEnter) {
      if (view.selected == 0) return true;
      // A nested view; this one comes back as it was left.
      ShowHelp(LinkTarget(text, view.selected));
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
  BindHelpFiles(config::Config().PATH_KATALOGA);
  // Each nested call decodes into its own buffer, so the outer view's text survives the rebinding.
  std::vector<uint8_t> text;
  switch (LoadTopic(BoundFiles(), topic, text)) {
    // The two file messages differ only in their dots: four for the index, three for the codes.
    case TopicLoad::kNoIndexFile:
      toolkit::ShowMessage("GRESKA!!! Ne mogu naci HELP datoteku....");
      return;
    case TopicLoad::kNoCodeFile:
      toolkit::ShowMessage("GRESKA!!! Ne mogu naci HELP datoteku...");
      return;
    case TopicLoad::kNoTopic:
      return;
    case TopicLoad::kLoaded:
      break;
  }
  ViewTopic(text, topic);
}

}  // namespace help_viewer
