/*
 * Checks that the topic numbers the help viewer uses and the text files under help/ stay in step:
 * a topic constant without its file fails the test.
 */
#include "help_viewer/topics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

bool HelpTextExists(int topic) {
  char prefix[8];
  // The number is padded to three digits and closed with a dash, so topic 7 looks for "007-" and
  // cannot match a file of topic 70.
  std::snprintf(prefix, sizeof prefix, "%03d-", topic);
  for (const auto& entry : std::filesystem::directory_iterator(DORVEX_SOURCE_DIR "/help")) {
    std::string name = entry.path().filename().string();
    if (name.starts_with(prefix) && entry.path().extension() == ".txt") return true;
  }
  return false;
}

TEST(Topics, EveryScreenTopicHasItsHelpText) {
  using namespace help_viewer;
  for (int topic : {kFirstRunTopic, kBrowserTopic, kExtensionEditorTopic, kArchivePanelTopic,
                    kConfigurationTopic, kDiskFormTopic, kProgramListTopic, kDiskListTopic,
                    kListerMenuTopic, kCategoryEditorTopic, kDiskInfoTopic, kCatalogueCheckTopic}) {
    EXPECT_TRUE(HelpTextExists(topic)) << "no help/" << topic << "-*.txt";
  }
}

}  // namespace
