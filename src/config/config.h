// The settings of both programs, read from DORVEX.CFG.
#pragma once

#include <cstdint>
#include <string>

namespace cfg {

// One instance for the whole program (Config()); fields in file order.
struct CatalogueConfig {
  std::string PATH_KATALOGA;  // capacity 60
  std::string TMP_PATH;       // 60
  std::string IME_KATALOGA;   // 8
  std::string ARJ_PATH;       // 60 each
  std::string ZIP_PATH;
  std::string UNZIP_PATH;
  std::string ARC_PATH;
  std::string LHA_PATH;
  std::string RAR_PATH;
  uint8_t MOD_ISPISA = 0;
  uint8_t LABEL = 0;
  uint8_t LABELA = 0;
  uint8_t IME = 0;
  uint8_t ZAVI = 0;
  uint8_t KOPIRANJE_OPISA = 0;
  uint8_t PODDIREKTORIJI = 0;
  uint8_t ATRIBUTI = 0;
  uint8_t SC_SAVER = 0;
};

CatalogueConfig& Config();

// Finds DORVEX.CFG in the current directory, then along PATH, and reads it into Config().
bool LoadConfig();

}  // namespace cfg
