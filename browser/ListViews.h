#pragma once
// The few list operations through which the browser fills the main window's
// lists. The windows implement them over Qt views; tests, benchmarks and the
// terminal program use TMemoryListView. Rows stay where they are added: the
// browser decides the order.

#include <string>

class IListRow {
public:
    virtual ~IListRow() = default;
    // Sets the column 0 text.
    virtual void SetCaption(const std::string& Caption) = 0;
    // Appends the next cell text: column 1 first.
    virtual void AppendSubItem(const std::string& Text) = 0;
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
