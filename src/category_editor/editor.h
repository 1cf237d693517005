// The category editor: a full screen listing the subcategories of the category the user is
// in, with keys to walk the tree, add, delete and rename categories, and to choose one.
#pragma once

#include <cstdint>
#include <functional>

namespace category_editor {

// The full-screen editor that also chooses a category: the id of the category the user is
// in when pressing Ctrl+Enter (0 at the top level), or -1 after Esc.
int32_t ChooseCategory(uint16_t startId);
// Asks for a new name of the category at the 0-based position and stores it on Enter.
// A change that cannot be stored, here and below, shows its error box and changes nothing.
void RenameCategory(int position);
// Asks for the name of a new category and adds it as the first child of the node (a record
// number, 0 the root); false after Esc or when it could not be stored.
bool PromptAddCategory(int node);

// Del on the category the user is in (its id): refused while it has subcategories or
// programs filed under it (they would lose their category, and a new category given its
// id would adopt them); asked, then checked again under the catalogue's lock and
// deleted, stepToParent running just before the record goes. True when it was deleted.
bool DeleteCategory(uint16_t id, bool hasSubcategories, const std::function<void()>& stepToParent);

}  // namespace category_editor
