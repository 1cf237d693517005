// DORVEX.CFG: a DOS text file of 18 lines (CR LF), no keys, the position of a line is
// its meaning.
//
//   line   field            form
//   1      PATH_KATALOGA    text, up to 255 characters
//   2      TMP_PATH         text, 255
//   3      IME_KATALOGA     text, 8
//   4-9    ARJ_PATH, ZIP_PATH, UNZIP_PATH, ARC_PATH, LHA_PATH, RAR_PATH   text, 255 each
//   10-18  MOD_ISPISA, LABEL, LABELA, IME, ZAVI, KOPIRANJE_OPISA, PODDIREKTORIJI,
//          ATRIBUTI, SC_SAVER   decimal code 0..255
//
// A longer text line is cut to its capacity; a code line counts only its digits and keeps
// the low 8 bits. Reader and writer walk the same two tables, so they cannot disagree.
#include <array>

#include "config/config.h"
#include "platform/core/runtime.h"
#include "platform/dos/dos.h"
#include "platform/dos/files.h"
#include "text/text.h"

namespace config {
namespace {

struct TextField {
  std::string CatalogueConfig::*member;
  size_t capacity;
};

constexpr std::array<TextField, 9> kTextFields{{
    {&CatalogueConfig::PATH_KATALOGA, kPathCapacity},
    {&CatalogueConfig::TMP_PATH, kPathCapacity},
    {&CatalogueConfig::IME_KATALOGA, kNameCapacity},
    {&CatalogueConfig::ARJ_PATH, kPathCapacity},
    {&CatalogueConfig::ZIP_PATH, kPathCapacity},
    {&CatalogueConfig::UNZIP_PATH, kPathCapacity},
    {&CatalogueConfig::ARC_PATH, kPathCapacity},
    {&CatalogueConfig::LHA_PATH, kPathCapacity},
    {&CatalogueConfig::RAR_PATH, kPathCapacity},
}};

// MOD_ISPISA comes first, although the configuration screen shows it further down.
constexpr std::array<uint8_t CatalogueConfig::*, 9> kCodeFields{{
    &CatalogueConfig::MOD_ISPISA,
    &CatalogueConfig::LABEL,
    &CatalogueConfig::LABELA,
    &CatalogueConfig::IME,
    &CatalogueConfig::ZAVI,
    &CatalogueConfig::KOPIRANJE_OPISA,
    &CatalogueConfig::PODDIREKTORIJI,
    &CatalogueConfig::ATRIBUTI,
    &CatalogueConfig::SC_SAVER,
}};

// The next line, or an empty one past the end of a short file.
std::string NextLine(dos::TextFile& file) {
  std::string line;
  if (!file.ReadLine(line)) line.clear();
  return line;
}

}  // namespace

CatalogueConfig& Config() {
  static CatalogueConfig config;
  return config;
}

std::string CatalogueFilePath(std::string_view extension) {
  const CatalogueConfig& config = Config();
  return text::WithBackslash(config.PATH_KATALOGA) + config.IME_KATALOGA + std::string(extension);
}

std::string& LoadedConfigPath() {
  static std::string path;
  return path;
}

bool LoadConfig() {
  CatalogueConfig& config = Config();
  config.SC_SAVER = 0;  // a missing file leaves the screen saver off
  std::string& path = LoadedConfigPath();
  // Last the user's settings directory, where every save leaves a copy: a catalogue kept
  // in a directory that is neither current nor on PATH is found all the same.
  path = FindInSearchList(kConfigFileName, dos::CurrentDir() + ";" + dos::GetEnv("PATH") + ";" +
                                               dos::UserDir(dos::UserPlace::kSettings, false));
  if (path.empty()) return false;
  ReadConfigFile(path, config);
  return true;
}

std::string UserConfigCopy() {
  std::string dir = dos::UserDir(dos::UserPlace::kSettings, true);
  return dir.empty() ? dir : JoinSearchDir(dir, kConfigFileName);
}

void ReadConfigFile(std::string_view path, CatalogueConfig& config) {
  dos::TextFile file;
  core::StopOn(file.OpenRead(path));
  for (const TextField& field : kTextFields) {
    config.*field.member = text::Cut(NextLine(file), field.capacity);
  }
  for (auto member : kCodeFields) {
    config.*member = static_cast<uint8_t>(text::TextNumber(NextLine(file)) & 0xFF);
  }
  file.Close();
}

int WriteConfigFile(std::string_view path, const CatalogueConfig& config) {
  dos::TextFile file;
  if (int error = file.CreateReplacement(path)) return error;
  for (const TextField& field : kTextFields) {
    file.WriteLine(text::Cut(config.*field.member, field.capacity));
  }
  for (auto member : kCodeFields) file.WriteLine(text::NumberText(config.*member));
  return file.CommitReplacement();
}

}  // namespace config
