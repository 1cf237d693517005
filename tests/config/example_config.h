// Test support: the settings of a first start with the catalogue in C:\KAT and the
// archivers in C:\UTIL, as a record and as the file holds them.
#pragma once

#include "config/config.h"

namespace testing_support {

inline const char kExampleFile[] =
    "C:\\KAT\r\n"
    "C:\\TEMP\r\n"
    "POPIS\r\n"
    "C:\\UTIL\\ARJ.EXE\r\n"
    "C:\\UTIL\\PKZIP.EXE\r\n"
    "C:\\UTIL\\PKUNZIP.EXE\r\n"
    "C:\\UTIL\\ARC.EXE\r\n"
    "C:\\UTIL\\LHA.COM\r\n"
    "C:\\UTIL\\RAR.EXE\r\n"
    "1\r\n3\r\n3\r\n1\r\n2\r\n1\r\n1\r\n0\r\n5\r\n";

inline config::CatalogueConfig ExampleConfig() {
  config::CatalogueConfig c;
  c.PATH_KATALOGA = "C:\\KAT";
  c.TMP_PATH = "C:\\TEMP";
  c.IME_KATALOGA = "POPIS";
  c.ARJ_PATH = "C:\\UTIL\\ARJ.EXE";
  c.ZIP_PATH = "C:\\UTIL\\PKZIP.EXE";
  c.UNZIP_PATH = "C:\\UTIL\\PKUNZIP.EXE";
  c.ARC_PATH = "C:\\UTIL\\ARC.EXE";
  c.LHA_PATH = "C:\\UTIL\\LHA.COM";
  c.RAR_PATH = "C:\\UTIL\\RAR.EXE";
  c.MOD_ISPISA = 1;
  c.LABEL = 3;
  c.LABELA = 3;
  c.IME = 1;
  c.ZAVI = 2;
  c.KOPIRANJE_OPISA = 1;
  c.PODDIREKTORIJI = 1;
  c.ATRIBUTI = 0;
  c.SC_SAVER = 5;
  return c;
}

}  // namespace testing_support
