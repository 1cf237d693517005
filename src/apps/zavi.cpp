// ZAVI, the cataloguer: a full-screen file browser that enters disks and programs into
// the catalogue.
#include "zavi/zavi.h"
#include "browser/browser.h"

int main(int argc, char** argv) {
  // The browser links none of the subsystems that do its file, disk and archive work; it
  // gets their commands here. A command not connected leaves its key doing nothing.
  brw::Connections connections;
  shell::RunZavi(argc, argv,
                 [&](std::string_view firstParam) { brw::RunBrowser(connections, firstParam); });
}
