#include "lister/catalogue_export.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A category deeper than the level below its parent is still its parent's child: an
// export leaves no category out.
TEST(CatalogueExport, TheTreeHoldsEveryCategory) {
  lister::WholeCatalogue catalogue;
  catalogue.categories = {{0, 0, 2, 300, "<ROOT>"},
                          {0, 1, 0, 0, "IGRE"},
                          {2, 5, 1, 7, "DUBOKO"},
                          {1, 3, 0, 0, "AKCIJA"},
                          {0, 2, 0, 0, "ALATI"}};
  catalogue.Index();
  const std::string json = lister::CatalogueExport(catalogue, "POPIS");
  EXPECT_NE(
      json.find("\"categories\":{\"id\":0,\"name\":\"<ROOT>\",\"programs\":2,"
                "\"length\":300,\"children\":[\n"
                "{\"id\":1,\"name\":\"IGRE\",\"programs\":0,\"length\":0,\"children\":[\n"
                "{\"id\":5,\"name\":\"DUBOKO\",\"programs\":1,\"length\":7,\"children\":[]},\n"
                "{\"id\":3,\"name\":\"AKCIJA\",\"programs\":0,\"length\":0,\"children\":[]}\n"
                "]},\n"
                "{\"id\":2,\"name\":\"ALATI\",\"programs\":0,\"length\":0,\"children\":[]}\n"
                "]},\n"),
      std::string::npos)
      << json;
  // Without a category file there is no tree; the sections stay.
  EXPECT_EQ(
      lister::CatalogueExport({}, "POPIS"),
      "{\n\"catalogue\":\"POPIS\",\n\"categories\":null,\n\"disks\":[],\n\"programs\":[]\n}\n");
}

// The file index's records follow the programs, each with the way back to it on its disk.
TEST(CatalogueExport, FilesOfTheIndexWithTheWayBack) {
  file_index::Found files;
  files.present = true;
  file_index::Entry member{.dir = "\\UTILS\\NC.ZIP\\BIN\\",
                           .name = "NCMAIN.EXE",
                           .dosPath = "\\UTILS\\NC.ZIP",
                           .member = "BIN\\NCMAIN.EXE",
                           .size = 11,
                           .stamp = 0,
                           .attr = 0,
                           .description = "glavni"};
  files.matches.push_back({{"ALATI", 3, 1457664, 1000, 2, 7}, member});
  const std::string json = lister::CatalogueExport({}, "POPIS", &files);
  EXPECT_TRUE(json.ends_with(
      "\"programs\":[],\n\"files\":[\n{\"disk\":\"ALATI\",\"index\":3,"
      "\"path\":\"\\\\UTILS\\\\NC.ZIP\\\\BIN\\\\NCMAIN.EXE\",\"size\":11,\"date\":null,"
      "\"description\":\"glavni\",\"dos_path\":\"\\\\UTILS\\\\NC.ZIP\","
      "\"member\":\"BIN\\\\NCMAIN.EXE\",\"attributes\":0}\n]\n}\n"))
      << json;
  files.present = false;
  EXPECT_TRUE(lister::CatalogueExport({}, "POPIS", &files).ends_with("\"files\":null\n}\n"));
}

}  // namespace
