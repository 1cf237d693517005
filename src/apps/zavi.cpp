// ZAVI, the cataloguer: a full-screen file browser that enters disks and programs into
// the catalogue.
#include "shell/zavi.h"

int main(int argc, char** argv) { shell::RunZavi(argc, argv); }
