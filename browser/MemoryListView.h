#pragma once
// A list held in memory: rows of a caption and sub-items that anyone can read
// back. Tests, benchmarks and the terminal program fill it through the
// browser as the windows fill their views.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "browser/ListViews.h"

namespace orvanta {

class TMemoryListRow : public IListRow {
public:
    void SetCaption(const std::string& Caption) override;
    void AppendSubItem(const std::string& Text) override;
    void SetFilePath(const std::string& Path) override { FFilePath = Path; }
    void SetSongId(std::int64_t Id) override { FSongId = Id; }

    const std::string& Caption() const { return FCaption; }
    const std::vector<std::string>& SubItems() const { return FSubItems; }
    const std::string& FilePath() const { return FFilePath; }
    std::int64_t SongId() const { return FSongId; }

private:
    std::string FCaption;
    std::vector<std::string> FSubItems;
    std::string FFilePath;
    std::int64_t FSongId = 0;
};

class TMemoryListView : public IListView {
public:
    void Clear() override;
    // The row stays valid until Clear.
    IListRow& AddRow() override;
    int RowCount() const override;
    void SetColumnWidth(int Column, int Width) override;

    // The width last set for Column, 0 while none has been set.
    int ColumnWidth(int Column) const;
    const TMemoryListRow& Row(int Index) const;
    std::vector<std::string> Captions() const;

private:
    std::vector<std::unique_ptr<TMemoryListRow>> FRows;
    std::map<int, int> FColumnWidths;
};

}  // namespace orvanta
