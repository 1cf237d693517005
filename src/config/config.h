// The settings of both programs, read from DORVEX.CFG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace config {

inline constexpr std::string_view kConfigFileName = "DORVEX.CFG";
// Every path and tool file name, held whole: a Linux directory is often longer than the
// form's field of 60 characters, and a cut path names another directory.
inline constexpr size_t kPathCapacity = 255;
inline constexpr size_t kPathFieldWidth = 60;
inline constexpr size_t kNameCapacity = 8;  // IME_KATALOGA

// What LABEL (the disk's volume label) and LABELA (the hidden index file) do once a disk
// is stored; the file holds the numbers. "Several disks" is a program entered across
// several disks; any other number counts as never.
enum class LabelChoice : uint8_t {
  kNever = 1,
  kOrdinaryEntryOnly = 2,
  kAlwaysAskingForSeveralDisks = 3,
  kAskingAlways = 4,
  kAlways = 5,
};
constexpr uint8_t CodeOf(LabelChoice choice) {
  return static_cast<uint8_t>(choice);
}

// One instance for the whole program (Config()); fields in file order.
struct CatalogueConfig {
  std::string PATH_KATALOGA;  // capacity 255
  std::string TMP_PATH;       // 255
  std::string IME_KATALOGA;   // 8
  std::string ARJ_PATH;       // 255 each
  std::string ZIP_PATH;
  std::string UNZIP_PATH;
  std::string ARC_PATH;
  std::string LHA_PATH;
  std::string RAR_PATH;
  uint8_t MOD_ISPISA = 0;
  uint8_t LABEL = 0;   // a LabelChoice
  uint8_t LABELA = 0;  // a LabelChoice
  uint8_t IME = 0;
  uint8_t ZAVI = 0;
  uint8_t KOPIRANJE_OPISA = 0;
  uint8_t PODDIREKTORIJI = 0;
  uint8_t ATRIBUTI = 0;
  uint8_t SC_SAVER = 0;

  bool operator==(const CatalogueConfig&) const = default;
};

CatalogueConfig& Config();

// A file of the catalogue: PATH_KATALOGA with a backslash, IME_KATALOGA, the extension
// (".CSD", ".CSV" and so on).
std::string CatalogueFilePath(std::string_view extension);

// Finds DORVEX.CFG in the current directory, then along PATH, then in the user's settings
// directory (UserConfigCopy), and reads it into Config(). False when no directory holds one
// (Config() is left alone except SC_SAVER, set to 0).
bool LoadConfig();
// The DOS path of the DORVEX.CFG the last LoadConfig read; empty when it found none.
std::string& LoadedConfigPath();

// The first "directory\name" that is a file, directory by directory along a
// ";"-separated list of DOS directories; empty when none holds one.
std::string FindInSearchList(std::string_view fileName, std::string_view searchList);

// A name in a directory of a search list: a backslash goes between them unless the
// directory ends in one or is a bare drive ("C:" means that drive's current directory).
std::string JoinSearchDir(std::string_view dir, std::string_view name);

// Reads the 18 lines of a configuration file into config. Lines past the end of a short
// file give empty texts and zero codes. A file that cannot be opened is the run-time
// error stop.
void ReadConfigFile(std::string_view path, CatalogueConfig& config);

// Writes config as the 18-line file (texts cut to their capacity, codes in decimal).
// Gives the DOS error of creating or writing the file (which then stays as it was), kOk
// when it was written.
int WriteConfigFile(std::string_view path, const CatalogueConfig& config);

// ---- First start ----------------------------------------------------------------------

// The copy of DORVEX.CFG that every save leaves in the user's settings directory (made
// here when missing); empty where the user has none a drive reaches.
std::string UserConfigCopy();

// The defaults of a start without DORVEX.CFG: the catalogue in the user's data directory
// (made here when missing; the current directory where there is none),
// temporary files in TEMP, the name POPIS, the archivers looked up along PATH, and the
// first-run codes.
void ApplyFirstRunDefaults(CatalogueConfig& config);

// Looks a program up as DOS would: the bare name in the current directory first, then
// the list. Gives the name as found (bare, or directory and name), empty when not found.
std::string FindProgram(std::string_view fileName, std::string_view searchList);

}  // namespace config
