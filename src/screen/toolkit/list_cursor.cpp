/*
 * Changes a caller's cursor and top entry together, by paging figures passed with each call.
 * MoveListCursor answers keys. The other two functions adjust the pair after the entries or the
 * cursor were changed elsewhere.
 */
#include "screen/toolkit/list_cursor.h"

#include <algorithm>

namespace toolkit {
namespace {

int Last(const ListPaging& paging) {
  return paging.count + (paging.rowAfterLast ? 1 : 0);
}

}  // namespace

bool MoveListCursor(ListCursor& at, keys::Code k, const ListPaging& paging) {
  const int last = Last(paging);
  switch (k) {
    case keys::kUp:
      // The cursor is lowered only when above 1, and the top follows only when the cursor leaves
      // the page.
      if (at.cursor > 1 && --at.cursor < at.top) --at.top;
      return true;
    case keys::kDown:
      if (at.cursor < last && ++at.cursor > at.top + paging.span) ++at.top;
      return true;
    case keys::kPgUp:
      if (paging.step == 0) return false;
      if (at.cursor > 1) {
        at.cursor = std::max(at.cursor - paging.step, 1);
        at.top = std::min(at.top, at.cursor);
      }
      return true;
    case keys::kPgDn:
      if (paging.step == 0) return false;
      if (at.cursor < last) at.cursor = std::min(at.cursor + paging.step, last);
      // Also on the last entry: a page made shorter may have left the cursor below it.
      if (at.cursor > at.top + paging.span) at.top = std::max(at.cursor - paging.span, 1);
      return true;
    case keys::kHome:
      at.cursor = at.top = 1;
      return true;
    case keys::kEnd:
      if (at.cursor < last || paging.endAlwaysAligns) {
        at.cursor = last;
        at.top = std::max(last - paging.span, 1);
      }
      return true;
    default:
      return false;
  }
}

void ClampListCursor(ListCursor& at, const ListPaging& paging) {
  // The inner max keeps the upper bound from falling below 1, which clamp requires, when the list
  // is empty.
  at.cursor = std::clamp(at.cursor, 1, std::max(Last(paging), 1));
  at.top = std::clamp(at.top, 1, at.cursor);
}

void ShowListCursor(ListCursor& at, const ListPaging& paging) {
  if (at.cursor < at.top) at.top = at.cursor;
  if (at.cursor > at.top + paging.span) at.top = at.cursor - paging.span;
  // A cursor of 0 in an empty list would otherwise pull the top to 0.
  at.top = std::max(at.top, 1);
}

}  // namespace toolkit
