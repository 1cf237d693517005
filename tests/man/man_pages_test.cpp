// The manual pages name every key the screens of the programs dispatch on and every
// environment variable the programs read. Both are taken from the sources, so that a key
// or a variable added without its line in zavi(1) or rarad(1) fails here:
// - a key is a key constant of platform/keys/keys.h (kCtrlEnter is "Ctrl+Enter"), a call
//   Alt('S'), AltDigit(1), FKey(3), AltFKey(3) (in a for loop over a range, each key of
//   the range), or a character a screen compares its key's character with;
// - a variable is a name in quotes on a line that reads the environment, a k...Variable
//   constant, or the locale's LANG where the locale is set from the environment.
// A page names a key in its KEYS section (a range "Alt+1 ... Alt+9" names those between),
// a variable in its ENVIRONMENT section.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum Pages : unsigned { kNone = 0, kZavi = 1, kRarad = 2, kBoth = 3 };

// Which pages tell of what the code below a place in src/ does: the longest place that
// begins the file's path wins. Code that dispatches keys or reads the environment in a
// place not listed fails the test until it is given its pages.
const std::map<std::string, unsigned> kPlaces = {
    {"browser", kZavi},
    {"cmdline", kZavi},
    {"config_screen", kZavi},
    {"hotkeys", kZavi},
    {"fileops", kZavi},
    {"screen/picker", kZavi},
    {"saver", kZavi},
    {"main_course", kZavi},
    {"archives", kZavi},
    {"entry", kZavi},
    {"disk_verify", kZavi},
    {"lister", kRarad},
    {"file_search", kBoth},
    {"found_file", kZavi},
    {"entry_forms", kBoth},  // the forms RARAD changes entries with too
    {"category_editor", kBoth},
    {"help_viewer", kBoth},
    {"screen/toolkit", kBoth},
    {"shell", kBoth},
    {"config", kBoth},
    {"config/first_run.cpp", kZavi},
    {"platform", kBoth},
    {"platform/swap", kZavi},  // child programs: ZAVI's alone
    {"platform/keys", kNone},  // the decoder: every key, named or not
    {"apps/keyecho.cpp", kNone},
    {"apps/rarad.cpp", kRarad},
    {"apps/zavi.cpp", kZavi},
};

// Read by the platform for ZAVI alone: its command line's shell and its first start's
// directories.
const std::set<std::string> kZaviVariables = {"COMSPEC", "SHELL",  "TEMP",
                                              "TMP",     "TMPDIR", "XDG_DATA_HOME"};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path kSource = DORVEX_SOURCE_DIR;

// The pages of a source file; -1 for a file in no listed place.
int PagesOf(const std::string& relative) {
  int pages = -1;
  size_t best = 0;
  for (const auto& [place, p] : kPlaces) {
    bool within = relative == place || relative.rfind(place + "/", 0) == 0;
    if (within && place.size() >= best) {
      best = place.size();
      pages = static_cast<int>(p);
    }
  }
  return pages;
}

struct Source {
  std::string path;  // below src/
  std::string text;
};

std::vector<Source> Sources() {
  std::vector<Source> sources;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
    std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    // Whole-line comments left out: they mention keys and variables without using them.
    std::string text, line;
    std::istringstream in(ReadAll(entry.path()));
    while (std::getline(in, line)) {
      if (line.find_first_not_of(' ') == line.find("//")) continue;
      text += line + "\n";
    }
    sources.push_back({fs::relative(entry.path(), kSource / "src").string(), text});
  }
  return sources;
}

// ---- Keys --------------------------------------------------------------------------

// The key constants of keys.h: kF1, kCtrlEnter, kGrayPlus and the like.
std::set<std::string> KeyConstants() {
  std::string header = ReadAll(kSource / "src/platform/keys/keys.h");
  std::set<std::string> names;
  std::regex constant(R"(\b(k[A-Z]\w*) = 0x)");
  for (std::sregex_iterator it(header.begin(), header.end(), constant), end; it != end; ++it) {
    names.insert((*it)[1]);
  }
  return names;
}

// kCtrlEnter -> "Ctrl+Enter", kGrayMinus -> "Gray-", kPgUp -> "PgUp".
std::string ConstantKeyName(std::string id) {
  id.erase(0, 1);
  std::string name;
  for (const char* modifier : {"Ctrl", "Alt", "Shift"}) {
    if (id.rfind(modifier, 0) == 0 && id.size() > std::string(modifier).size()) {
      name += std::string(modifier) + "+";
      id.erase(0, std::string(modifier).size());
    }
  }
  if (id.rfind("Gray", 0) == 0) {
    name += "Gray";
    id.erase(0, 4);
  }
  if (id == "Plus") return name + "+";
  if (id == "Minus") return name + "-";
  if (id == "Star") return name + "*";
  return name + id;
}

std::string CallKeyName(const std::string& function, const std::string& argument) {
  if (function == "Alt") return "Alt+" + argument;
  if (function == "AltDigit") return "Alt+" + argument;
  if (function == "FKey") return "F" + argument;
  if (function == "AltFKey") return "Alt+F" + argument;
  if (function == "CtrlFKey") return "Ctrl+F" + argument;
  return "Shift+F" + argument;  // ShiftFKey
}

std::string CharacterKeyName(const std::string& literal) {
  if (literal == "'\\r'" || literal == "13") return "Enter";
  if (literal == "27") return "Esc";
  if (literal == "8") return "Backspace";
  if (literal == "' '" || literal == "32") return "Space";
  if (literal.size() == 3 && literal[0] == '\'') return literal.substr(1, 1);
  return "";  // another code: no key of its own
}

const std::regex kCall(R"(\b(Alt|AltDigit|FKey|AltFKey|CtrlFKey|ShiftFKey)\((?:'(.)'|(\w+))\))");

// The keys a source dispatches on.
std::set<std::string> KeysIn(const std::string& text, const std::set<std::string>& constants) {
  std::set<std::string> keys;
  if (text.find("keys::") == std::string::npos) return keys;  // no screen of keys
  // Constants, spelt keys::kUp or, under "using namespace keys", kUp.
  bool bare = text.find("using namespace keys;") != std::string::npos;
  std::regex constant(bare ? R"(\b(k[A-Z]\w*))" : R"(\bkeys::(k[A-Z]\w*))");
  for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it) {
    if (constants.count((*it)[1])) keys.insert(ConstantKeyName((*it)[1]));
  }
  // Calls with a letter or a number; those with a loop's variable take the loop's range.
  for (std::sregex_iterator it(text.begin(), text.end(), kCall), end; it != end; ++it) {
    std::string argument = (*it)[2].matched ? (*it)[2].str() : (*it)[3].str();
    if (std::isdigit(static_cast<unsigned char>(argument[0])) || (*it)[2].matched) {
      keys.insert(CallKeyName((*it)[1], argument));
    }
  }
  std::regex loop(R"(for \(int (\w+) = (\d+); \1 <= (\d+); \+\+\1\) (\{[^}]*\}|[^;]*;))");
  for (std::sregex_iterator it(text.begin(), text.end(), loop), end; it != end; ++it) {
    std::string var = (*it)[1], body = (*it)[4];
    for (std::sregex_iterator c(body.begin(), body.end(), kCall); c != std::sregex_iterator();
         ++c) {
      if ((*c)[3] != var) continue;
      for (int n = std::stoi((*it)[2]); n <= std::stoi((*it)[3]); ++n) {
        keys.insert(CallKeyName((*c)[1], std::to_string(n)));
      }
    }
  }
  // Characters: the cases of a switch on one, and comparisons of a key's character.
  std::regex character(
      R"((?:\bcase |\b(?:ch|answer|CharOf\([^)]*\)) [!=]= )('\\?.'|\d+)(?=[:)&|; ]))");
  for (std::sregex_iterator it(text.begin(), text.end(), character), end; it != end; ++it) {
    if (std::string name = CharacterKeyName((*it)[1]); !name.empty()) keys.insert(name);
  }
  return keys;
}

// ---- The pages -----------------------------------------------------------------------

// The text of one section of a page, its requests and font changes taken out.
std::string SectionText(const std::string& page, const std::string& section) {
  std::string text, line;
  bool inside = false;
  std::istringstream in(ReadAll(kSource / "man" / page));
  while (std::getline(in, line)) {
    if (line.rfind(".SH ", 0) == 0) {
      inside = line == ".SH " + section;
      continue;
    }
    if (!inside) continue;
    if (!line.empty() && line[0] == '.') {
      size_t space = line.find(' ');
      line = space == std::string::npos ? "" : line.substr(space + 1);
    }
    for (auto [from, to] : std::vector<std::pair<std::string, std::string>>{{"\\fB", ""},
                                                                            {"\\fR", ""},
                                                                            {"\\fP", ""},
                                                                            {"\\fI", ""},
                                                                            {"\\-", "-"},
                                                                            {"\\e", "\\"},
                                                                            {"\"", ""}}) {
      for (size_t at; (at = line.find(from)) != std::string::npos;)
        line.replace(at, from.size(), to);
    }
    text += line + " ";
  }
  return text;
}

bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '_';
}

// Whether the text holds the name on its own (not as a part of a longer name).
bool Names(const std::string& text, const std::string& name) {
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    bool before = at == 0 || !IsWordChar(text[at - 1]) || !IsWordChar(name.front());
    size_t after = at + name.size();
    bool behind = after >= text.size() || !IsWordChar(text[after]) || !IsWordChar(name.back());
    if (before && behind) return true;
  }
  return false;
}

// The names of the ranges a page writes as "Alt+1 ... Alt+9" or "F3 ... F8".
std::set<std::string> RangeNames(const std::string& text) {
  std::set<std::string> names;
  std::regex range(R"(((?:Alt\+|Ctrl\+|Shift\+)?F?)(\d+) +\.\.\. +\1(\d+))");
  for (std::sregex_iterator it(text.begin(), text.end(), range), end; it != end; ++it) {
    for (int n = std::stoi((*it)[2]); n <= std::stoi((*it)[3]); ++n) {
      names.insert((*it)[1].str() + std::to_string(n));
    }
  }
  return names;
}

struct Page {
  Pages program;
  const char* file;
};
constexpr Page kPages[] = {{kZavi, "zavi.1"}, {kRarad, "rarad.1"}};

TEST(ManualPages, NameEveryKeyTheScreensDispatchOn) {
  std::set<std::string> constants = KeyConstants();
  ASSERT_TRUE(constants.count("kCtrlEnter"));
  for (const Page& page : kPages) {
    std::string keysText = SectionText(page.file, "KEYS");
    ASSERT_FALSE(keysText.empty()) << page.file << " has no KEYS section";
    std::set<std::string> ranges = RangeNames(keysText);
    for (const Source& source : Sources()) {
      std::set<std::string> keys = KeysIn(source.text, constants);
      if (keys.empty()) continue;
      int pages = PagesOf(source.path);
      ASSERT_GE(pages, 0) << "src/" << source.path << " dispatches keys: give it its pages";
      if (!(pages & page.program)) continue;
      for (const std::string& key : keys) {
        EXPECT_TRUE(Names(keysText, key) || ranges.count(key))
            << page.file << " names no " << key << " (src/" << source.path << ")";
      }
    }
  }
}

// The environment variables a source reads.
std::set<std::string> VariablesIn(const std::string& text) {
  std::set<std::string> names;
  std::regex quoted(R"re("([A-Z][A-Z0-9_]+)")re");
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    bool reads = line.find("getenv(") != std::string::npos ||
                 line.find("GetEnv(") != std::string::npos ||
                 line.find("Var(") != std::string::npos ||
                 line.find("const char* name : {") != std::string::npos ||
                 std::regex_search(line, std::regex(R"(\bk\w*Variable\[\] = )"));
    if (line.find("setlocale(LC_ALL, \"\")") != std::string::npos) names.insert("LANG");
    if (!reads) continue;
    for (std::sregex_iterator it(line.begin(), line.end(), quoted), end; it != end; ++it) {
      names.insert((*it)[1]);
    }
  }
  return names;
}

TEST(ManualPages, NameEveryEnvironmentVariableTheProgramsRead) {
  std::set<std::string> seen;
  for (const Page& page : kPages) {
    std::string environment = SectionText(page.file, "ENVIRONMENT");
    ASSERT_FALSE(environment.empty()) << page.file << " has no ENVIRONMENT section";
    for (const Source& source : Sources()) {
      std::set<std::string> variables = VariablesIn(source.text);
      if (variables.empty()) continue;
      int pages = PagesOf(source.path);
      ASSERT_GE(pages, 0) << "src/" << source.path << " reads the environment: give it its pages";
      if (!(pages & page.program)) continue;
      for (const std::string& variable : variables) {
        seen.insert(variable);
        if (page.program == kRarad && kZaviVariables.count(variable)) continue;
        EXPECT_TRUE(Names(environment, variable))
            << page.file << " names no " << variable << " (src/" << source.path << ")";
      }
    }
  }
  // What the reading above must find, lest a changed spelling hide them all.
  for (const char* variable : {"PATH", "HOME", "XDG_CONFIG_HOME", "TEMP", "TMPDIR", "COMSPEC",
                               "SHELL", "TERM", "ESCDELAY", "NO_COLOR", "DORVEX_DRIVES", "LANG"}) {
    EXPECT_TRUE(seen.count(variable)) << variable << " was not found in the sources";
  }
}

// The keys the reading must find, lest a changed spelling of the key tables hide them.
TEST(ManualPages, TheKeyTablesAreRead) {
  std::set<std::string> constants = KeyConstants();
  std::set<std::string> all;
  for (const Source& source : Sources()) {
    if (PagesOf(source.path) <= 0) continue;
    for (const std::string& key : KeysIn(source.text, constants)) all.insert(key);
  }
  for (const char* key : {"Alt+S", "Ctrl+F9", "Shift+Tab", "Ctrl+Left", "Gray+", "Alt+9", "F8",
                          "Alt+F8", "Ctrl+Enter", "F5", "Alt+R", "Space", "D", "x", "+"}) {
    EXPECT_TRUE(all.count(key)) << key;
  }
}

}  // namespace
