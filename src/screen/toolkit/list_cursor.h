// The cursor of every list screen: the entry under the cursor and the entry on the top row,
// both from 1, moved by Up, Down, PgUp, PgDn, Home and End. Each screen says how its list
// pages; the arithmetic is this one.
#pragma once

#include "platform/keys/keys.h"

namespace toolkit {

struct ListCursor {
  int cursor = 1;
  int top = 1;
};

struct ListPaging {
  int count = 0;  // entries
  int span = 0;   // the page shows the entries top .. top + span
  int step = 0;   // how far PgUp and PgDn move; 0 where they are no keys of the list (a form)
  bool rowAfterLast = false;     // the cursor may stand on the empty row after the last entry
  bool endAlwaysAligns = false;  // End on the last entry brings the last page up again
};

// Up and Down one entry, the top following one row; PgUp and PgDn by the step; Home the
// first entry with the top; End the last entry with the last page (0 in an empty list whose
// End always aligns, so that nothing shows selected). False, and nothing moves, for any other
// key.
bool MoveListCursor(ListCursor& at, keys::Code k, const ListPaging& paging);
// After the entries changed: the cursor on one of them (the first of an empty list), the top
// not below it.
void ClampListCursor(ListCursor& at, const ListPaging& paging);
// The top moved as little as shows the cursor.
void ShowListCursor(ListCursor& at, const ListPaging& paging);

}  // namespace toolkit
