// The browser's own key commands, as the key table calls them. Each does its work and
// whatever drawing the key table does not do for it (messages, a new read that must
// happen before the redraw).
#pragma once

#include "browser/browser.h"

namespace browser {

inline constexpr size_t kJumpCapacity = 12;

int ShownPageSize();

void CursorUpKey(Browser& b, keys::Code);
void CursorDownKey(Browser& b, keys::Code);
void PageUpKey(Browser& b, keys::Code);
void PageDownKey(Browser& b, keys::Code);
void ListHomeKey(Browser& b, keys::Code);
void ListEndKey(Browser& b, keys::Code);
void ColumnLeftKey(Browser& b, keys::Code);
void ColumnRightKey(Browser& b, keys::Code);
void GoToParent(Browser& b, keys::Code);
void OpenEntry(Browser& b, keys::Code);

void ClearJumpText(Browser& b, keys::Code);
void JumpBack(Browser& b, keys::Code);
void JumpType(Browser& b, keys::Code code);

void MarkKey(Browser& b, keys::Code);
void MarkAllKey(Browser& b, keys::Code);
void UnmarkAllKey(Browser& b, keys::Code);

void NextLayoutKey(Browser& b, keys::Code);
void ToggleInputMode(Browser& b, keys::Code);
void ToggleHidden(Browser& b, keys::Code);
void ToggleCopyDescriptions(Browser& b, keys::Code);
void ToggleRealNames(Browser& b, keys::Code);
void ToggleExecutables(Browser& b, keys::Code);
void AskFileWildcard(Browser& b, keys::Code);
void AskDescriptionWildcard(Browser& b, keys::Code);
void PickPanelDirectory(Browser& b, keys::Code);
void SwitchDrive(Browser& b, keys::Code code);
void OpenArchive(Browser& b, keys::Code);
void ShowHelpTopic(Browser& b, keys::Code);
void FileActionKey(Browser& b, keys::Code code);

}  // namespace browser
