/*
 * Checks that an in-memory list hands back its rows in the order they were added, refuses an index
 * past the last row, and drops its rows but not its column widths when cleared.
 */
#include <gtest/gtest.h>

#include "browser/MemoryListView.h"

namespace orvanta {

namespace {

using Captions = std::vector<std::string>;

TEST(MemoryListViewTest, UnsortedListKeepsOrderOfAddition) {
    TMemoryListView list;
    list.AddRow().SetCaption("b");
    IListRow& row = list.AddRow();
    row.SetCaption("a");
    row.AppendSubItem("1");
    row.AppendSubItem("2");
    EXPECT_EQ(list.Captions(), (Captions{"b", "a"}));
    EXPECT_EQ(list.Row(1).SubItems(), (Captions{"1", "2"}));
    // Rows 0 and 1 exist, so 2 is the first index past the end.
    EXPECT_THROW(list.Row(2), std::out_of_range);
    list.SetColumnWidth(0, 334);
    list.Clear();
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.ColumnWidth(0), 334);  // clearing keeps the width
    EXPECT_EQ(list.ColumnWidth(1), 0);
}

}  // namespace

}  // namespace orvanta
