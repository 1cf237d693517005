// The browser's own key commands, as the key table calls them. Each does its work and
// whatever drawing the key table does not do for it (messages, a new read that must
// happen before the redraw).
#pragma once

#include "browser/browser.h"

namespace brw {

inline constexpr size_t kJumpCapacity = 12;

int ShownPageSize();

void CursorUpKey(Browser& b, key::Code);
void CursorDownKey(Browser& b, key::Code);
void PageUpKey(Browser& b, key::Code);
void PageDownKey(Browser& b, key::Code);
void ListHomeKey(Browser& b, key::Code);
void ListEndKey(Browser& b, key::Code);
void ColumnLeftKey(Browser& b, key::Code);
void ColumnRightKey(Browser& b, key::Code);
void GoToParent(Browser& b, key::Code);
void OpenEntry(Browser& b, key::Code);

void ClearJumpText(Browser& b, key::Code);
void JumpBack(Browser& b, key::Code);
void JumpType(Browser& b, key::Code code);

void MarkKey(Browser& b, key::Code);
void MarkAllKey(Browser& b, key::Code);
void UnmarkAllKey(Browser& b, key::Code);

void NextLayoutKey(Browser& b, key::Code);
void ToggleInputMode(Browser& b, key::Code);
void ToggleHidden(Browser& b, key::Code);
void ToggleCopyDescriptions(Browser& b, key::Code);
void ToggleExecutables(Browser& b, key::Code);
void AskFileWildcard(Browser& b, key::Code);
void AskDescriptionWildcard(Browser& b, key::Code);
void PickPanelDirectory(Browser& b, key::Code);
void SwitchDrive(Browser& b, key::Code code);
void OpenArchive(Browser& b, key::Code);
void ShowHelpTopic(Browser& b, key::Code);
void FileActionKey(Browser& b, key::Code code);

}  // namespace brw
