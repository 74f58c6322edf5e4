#pragma once
// The few list operations through which the browser fills the main window's
// lists. The windows implement them over Qt views; tests, benchmarks and the
// terminal program use TMemoryListView. Rows stay where they are added: the
// browser decides the order.

#include <cstdint>
#include <string>

namespace orvanta {

class IListRow {
public:
    virtual ~IListRow() = default;
    // Sets the column 0 text.
    virtual void SetCaption(const std::string& Caption) = 0;
    // Appends the next cell text: column 1 first.
    virtual void AppendSubItem(const std::string& Text) = 0;
    // The file that a song row stands for (its folder followed by its name),
    // for a view to show beside the cells, as a tool tip say; it is no cell.
    // Views that show no file take nothing.
    virtual void SetFilePath(const std::string& /*Path*/) {}
    // The song's id in the library, which tells apart two rows of one file
    // imported twice; no cell either. Views that act on no song take nothing.
    virtual void SetSongId(std::int64_t /*Id*/) {}
};

class IListView {
public:
    virtual ~IListView() = default;
    // Removes every row; raises no event.
    virtual void Clear() = 0;
    // Appends an empty row at the end. The reference is valid until the next
    // AddRow or Clear.
    virtual IListRow& AddRow() = 0;
    virtual int RowCount() const = 0;
    virtual void SetColumnWidth(int Column, int Width) = 0;
};

}  // namespace orvanta
