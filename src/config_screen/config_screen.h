// The configuration form of ZAVI and the first start that opens it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/config.h"

namespace config_screen {

// The full-screen form over Config(): changes count at once; F10 also saves them, Esc
// leaves without saving. loadedFrom is the DORVEX.CFG read at start (empty when none).
void ConfigurationScreen(std::string_view loadedFrom);

// Writes Config() into DORVEX.CFG of PATH_KATALOGA and its copy in the user's settings
// directory; a failure (a path that is not there, or the reason why the file could not be
// written), or a file read at start that is neither (that one would still win at the next
// start), is shown in a message.
void SaveConfig(std::string_view loadedFrom);

// A start without DORVEX.CFG: the defaults, the form, then the first help topic.
bool FirstRunSetup();

// The screen text of a code setting: its own text, empty for a value the form does not
// offer.
std::string CodeText(uint8_t config::CatalogueConfig::*member, uint8_t value);
// The value Enter on the form steps a code setting to.
uint8_t NextCode(uint8_t config::CatalogueConfig::*member, uint8_t value);

}  // namespace config_screen
