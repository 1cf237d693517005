// ZAVI, the cataloguer: a full-screen file browser that enters disks and programs into
// the catalogue.
#include "zavi/zavi.h"
#include "browser/browser.h"

int main(int argc, char** argv) {
  shell::RunZavi(argc, argv, [](std::string_view firstParam) { brw::RunBrowser(firstParam); });
}
