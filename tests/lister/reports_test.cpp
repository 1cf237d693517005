/*
 * Checks what the lister prints outside its full-screen lists: option help, catalogue statistics,
 * the closing box and two messages. Each test leaves full-screen mode on a headless console, calls
 * one or two Show functions and reads back the text, colours, keys and tones that the console
 * recorded. The statistics tests first set up a catalogue of their own, which ShowStatistics then
 * reads and sums.
 */
#include "lister/reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/records/store.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "support/catalogue_dir.h"
#include "support/stream_lines.h"

namespace {

using testing_support::StreamLines;

// The member is built before the constructor body runs, so the headless console is in place when
// EndFullScreen switches to plain output.
struct PlainScreen {
  console::HeadlessBackend screen;
  PlainScreen() { console::EndFullScreen(); }
};

TEST(OptionHelp, ShortHelpIsTheBoxAndTheOptionTable) {
  PlainScreen plain;
  lister::ShowOptionHelp(false);
  const std::vector<std::string> lines = StreamLines(plain.screen);
  // Three box lines, four lines around the heading, then 18 options from lines[7] to lines[24]. No
  // key is queued, as the short help must not wait for one.
  ASSERT_EQ(lines.size(), 3u + 4 + 18);
  EXPECT_EQ(lines[1], "        │  Brolentix Ispis 5.0" + std::string(38, ' ') + "│");
  EXPECT_EQ(lines[5], " Komandne opcije: ");
  EXPECT_EQ(lines[7], "  /?                 help");
  EXPECT_EQ(lines[10], "  /INFO              statistika");
  EXPECT_EQ(lines[11], "  /CHECK [/FIX]      provjera (i popravak) kataloga");
  EXPECT_EQ(lines[13], "  /LP   - ispis svih programa");
  EXPECT_EQ(lines[19], "  /LPDA <od> <do> ispis po datumu (format: <dd.mm.gggg>)");
  EXPECT_EQ(lines.back(), "  /LDS  <od> <do> ispis po slobodnom prostoru na disku ");
  EXPECT_EQ(plain.screen.PendingKeys(), 0u);
}

TEST(OptionHelp, OptionInLightGreyDescriptionInGreen) {
  PlainScreen plain;
  lister::ShowOptionHelp(false);
  const std::string& text = plain.screen.StreamText();
  const size_t at = text.find("  /LPI  <wild> ");
  // Without this stop, npos + 3 would wrap round to 2 and the colour of some other character would
  // be checked.
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(plain.screen.StreamAttrs()[at + 3], 0x07);
  // The searched option text is 15 characters long, so offset 16 already lies in the description.
  EXPECT_EQ(plain.screen.StreamAttrs()[at + 16], 0x02);
}

TEST(OptionHelp, FullHelpWaitsForAKeyThenExplainsPatterns) {
  PlainScreen plain;
  plain.screen.PushKeys({0x3920});
  lister::ShowOptionHelp(true);
  EXPECT_EQ(plain.screen.PendingKeys(), 0u);
  const std::string& text = plain.screen.StreamText();
  // The prompt ends in a carriage return without a line feed, so the explanation starts over it on
  // the same line.
  const size_t prompt = text.find("<Pretisni bilo koju tipku za nastavak.....>\r  <wild> znaci");
  EXPECT_NE(prompt, std::string::npos);
  EXPECT_NE(text.find("koji u sebi sadrze taj slog. Wild NE SMIJE imati praznine!!!\r\n\r\n"),
            std::string::npos);
}

TEST(Statistics, CountsAndSumsInSixtyFourBits) {
  testcat::CatalogueDir dir;
  for (int i = 0; i < 3; ++i) {
    records::ProgramRecord p;
    p.name = "PROGRAM " + std::to_string(i);
    p.number = i + 1;
    p.length = 2000000000;  // three of them pass 2^31
    records::InsertProgramRecord(p);
  }
  records::InsertDiskRecord({"CD 1", 1, 2000000000, 100, 4, 0});
  records::InsertDiskRecord({"CD 2", 2, 2000000000, 1000000, 4, 0});
  PlainScreen plain;
  lister::ShowStatistics();
  const std::vector<std::string> lines = StreamLines(plain.screen);
  // The whole report is 12 lines, blank ones included; the tests below pick lines by these
  // positions. Used space is capacity less free space: 4,000,000,000 - 1,000,100 = 3,998,999,900.
  EXPECT_EQ(
      lines,
      (std::vector<std::string>{
          "Ucitavam programe..... ", "Ucitavam diskete..... ", "", "IME KATALOGA: TEST", "",
          "Broj upisanih programa: 3", "Ukupna duzina programa: 6,000,000,000 By", "",
          "Broj upisanih disketa   : 2", "Ukupni kapacitet disketa: 4,000,000,000 By",
          "Ukupni slobodni prostor : 1,000,100 By", "Ukupni zauzeti prostor  : 3,998,999,900 By"}));
}

// Sizes below 0 (a damaged record) count as 0: no sum goes negative.
TEST(Statistics, DamagedSizesCountAsZero) {
  testcat::CatalogueDir dir;
  // The negative free size counts as 0, so free space is 0 + 500 and used space is 3,000,000 - 500
  // = 2,999,500. Taken as it stands, it would push used space far above the capacity.
  records::InsertDiskRecord({"DAMAGED", 1, 1000000, -399625396, 2, 0});
  records::InsertDiskRecord({"GOOD", 2, 2000000, 500, 2, 0});
  records::ProgramRecord p;
  p.name = "P";
  p.number = 1;
  p.length = -5;
  records::InsertProgramRecord(p);
  PlainScreen plain;
  lister::ShowStatistics();
  const std::vector<std::string> lines = StreamLines(plain.screen);
  EXPECT_EQ(lines[6], "Ukupna duzina programa: 0 By");
  EXPECT_EQ(lines[10], "Ukupni slobodni prostor : 500 By");
  EXPECT_EQ(lines[11], "Ukupni zauzeti prostor  : 2,999,500 By");
}

TEST(Statistics, MissingFilesShowZeros) {
  testcat::CatalogueDir dir;
  dir.Write(".CSP", {});
  PlainScreen plain;
  lister::ShowStatistics();
  const std::vector<std::string> lines = StreamLines(plain.screen);
  // With no records the report keeps its 12 lines and shows zeros in place of leaving lines out.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[5], "Broj upisanih programa: 0");
  EXPECT_EQ(lines[11], "Ukupni zauzeti prostor  : 0 By");
}

TEST(ListerClosing, BoxHintAndTone) {
  PlainScreen plain;
  lister::ShowListerClosing();
  const std::vector<std::string> lines = StreamLines(plain.screen);
  ASSERT_EQ(lines.size(), 6u);
  // rfind from position 0 matches only at the start, so the rest of the box's top edge is left
  // open.
  EXPECT_EQ(lines[0].rfind("      ┌", 0), 0u);
  EXPECT_EQ(lines[5], "Upisi RARAD /? za komandne opcije.... ");
  ASSERT_EQ(plain.screen.Tones().size(), 1u);
  EXPECT_EQ(plain.screen.Tones()[0].hz, 1000);
  EXPECT_EQ(plain.screen.Tones()[0].ms, 500);
}

TEST(ListerMessages, ParameterErrorOnTheErrorStreamAndMissingConfiguration) {
  PlainScreen plain;
  testing::internal::CaptureStderr();
  lister::ShowParameterError();
  // Reading the captured text also ends the capture. The parameter error goes to the error stream
  // alone: the screen below holds just the one line of the second message.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "GRESKA!!!! Unjeli ste krivi parametar. (/H ili /? za help) \n");
  lister::ShowMissingConfiguration();
  EXPECT_EQ(StreamLines(plain.screen),
            (std::vector<std::string>{"Startaj ZAVI.EXE za setiranje parametara..."}));
  // The last character is light grey again, so the blinking red does not carry over into later
  // output.
  EXPECT_EQ(plain.screen.StreamAttrs().back(), 0x07);
  EXPECT_EQ(plain.screen.StreamAttrs()[0], 0x84);  // blinking red
}

}  // namespace
