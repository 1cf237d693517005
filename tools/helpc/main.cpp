// helpc: compiles the help sources into KATALOG.NDX and KATALOG.HLW.
//   helpc OUTPUT-DIRECTORY SOURCE...
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "help_format/compile.h"
#include "help_format/helpfile.h"

namespace {

// Binary mode keeps line ends and other bytes as they are on disk. The source is named by its file
// name alone, without the directories given on the command line.
bool ReadSource(const std::filesystem::path& path, help_format::HelpSource& source) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  source.name = path.filename().string();
  source.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Writes beside the target and renames, so that a failed build leaves no half file.
bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::path temporary = path;
  // Appended to the whole name, not put in place of the extension, so the two outputs get
  // different temporaries.
  temporary += ".tmp";
  {
    // The inner block closes the stream before the rename, since Windows can refuse to rename an
    // open file.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Catches a failed open as well as a failed write, and the target is still untouched at this
    // point.
    if (!out.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  return !error;
}

}  // namespace

// Exits with 2 for wrong usage and 1 for a failure. All sources are read and compiled in memory
// before anything is written.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: helpc OUTPUT-DIRECTORY SOURCE...\n";
    return 2;
  }
  std::vector<help_format::HelpSource> sources;
  for (int i = 2; i < argc; ++i) {
    help_format::HelpSource source;
    if (!ReadSource(argv[i], source)) {
      std::cerr << "helpc: cannot read " << argv[i] << "\n";
      return 1;
    }
    sources.push_back(std::move(source));
  }
  help_format::CompiledHelp help;
  std::string error;
  if (!help_format::CompileHelp(sources, help, error)) {
    std::cerr << "helpc: " << error << "\n";
    return 1;
  }
  // The directory must already exist, as nothing here creates it.
  std::filesystem::path dir = argv[1];
  if (!WriteFile(dir / std::string(help_format::kIndexFileName), help.index) ||
      !WriteFile(dir / std::string(help_format::kCodeFileName), help.codes)) {
    std::cerr << "helpc: cannot write the help files into " << dir << "\n";
    return 1;
  }
  return 0;
}
