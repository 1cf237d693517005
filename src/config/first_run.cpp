// The settings a first start works with before the user has saved any.
#include <string>

#include "config/config.h"
#include "platform/dos/dos.h"
#include "text/text.h"

namespace config {
namespace {

struct ToolField {
  std::string CatalogueConfig::*member;
  std::string_view fileName;
};

constexpr ToolField kTools[] = {
    {&CatalogueConfig::ARJ_PATH, "ARJ.EXE"},       {&CatalogueConfig::ZIP_PATH, "PKZIP.EXE"},
    {&CatalogueConfig::UNZIP_PATH, "PKUNZIP.EXE"}, {&CatalogueConfig::ARC_PATH, "ARC.EXE"},
    {&CatalogueConfig::LHA_PATH, "LHA.COM"},       {&CatalogueConfig::RAR_PATH, "RAR.EXE"},
};

// A DOS-named archiver along PATH; on a host that has none, its host counterpart.
std::string FindTool(std::string_view fileName, std::string_view searchList) {
  std::string found = FindProgram(fileName, searchList);
  return found.empty() ? dos::FindTool(fileName) : found;
}

}  // namespace

void ApplyFirstRunDefaults(CatalogueConfig& config) {
  // Not the current directory: a start from elsewhere would begin another catalogue, and a
  // start in a source tree would write into it.
  std::string dataDir = dos::UserDir(dos::UserPlace::kData, true);
  config.PATH_KATALOGA = text::Cut(dataDir.empty() ? dos::CurrentDir() : dataDir, kPathCapacity);
  config.IME_KATALOGA = "POPIS";
  config.TMP_PATH = text::Cut(dos::GetEnv("TEMP"), kPathCapacity);
  std::string searchList = dos::GetEnv("PATH");
  for (const ToolField& tool : kTools) {
    config.*tool.member = text::Cut(FindTool(tool.fileName, searchList), kPathCapacity);
  }
  config.MOD_ISPISA = 1;
  config.LABEL = CodeOf(LabelChoice::kAlwaysAskingForSeveralDisks);
  config.LABELA = CodeOf(LabelChoice::kAlwaysAskingForSeveralDisks);
  config.IME = 1;
  config.ZAVI = 2;
  config.KOPIRANJE_OPISA = 1;
  config.PODDIREKTORIJI = 1;
  config.ATRIBUTI = 0;
  config.SC_SAVER = 5;
}

}  // namespace config
