#pragma once
// The rows of the main window's song list: the songs of the names chosen,
// read from the library into a compact TSongSet, in the order the user chose
// and narrowed by the filter. A choice of many songs shows its first songs at
// once and is read whole on a thread of its own, so that the window opens
// over a million songs without waiting for them; a small one is read at once.
// Every cell's text comes from the set: the tag's own text where the library
// keeps one (TagText), which the cell's tool tip gives as the player gets it
// ("On the player: Pëtr Il'ich Chaykovskiy"), else the library's (CellText).

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/SongChoice.h"
#include "browser/SongFilter.h"
#include "browser/SongSet.h"
#include "database/LibraryPath.h"
#include "platform/Worker.h"
#include "ui/ReportModel.h"

namespace orvanta {

class TSongListModel : public TReportModel {
    Q_OBJECT

public:
    // The song's id in the library (a qint64): what a per-song state, such as
    // whether the song goes on the player, is looked up by.
    static constexpr int kSongIdRole = Qt::UserRole + 2;
    // Choices of up to this many songs are read at once; of a larger one the
    // first kFirstSongs show at once, and the rest is read on a thread.
    static constexpr int kDirectSongs = 20000;
    static constexpr int kFirstSongs = 500;

    using TDone = std::function<void(const TSongSet& Set)>;

    explicit TSongListModel(QObject* parent = nullptr);
    ~TSongListModel() override;

    // Other limits than the two above (tests: paging with few songs).
    void SetReadLimits(int DirectSongs, int FirstSongs);

    // Reads the songs of Choice from Library, with Names when they are given
    // (the library's names as a former read found them) or the names read
    // anew. Done runs once the whole set is in: before Load returns when it
    // is read at once (an error is raised then), else when the thread ends
    // (an error is shown in an error box; the rows stay as they were). The
    // order and the filter in force apply to the new rows; while either is
    // in force, the set is read at once.
    void Load(const TLibraryLocation& Library, const TSongChoice& Choice, std::shared_ptr<const TNameTables> Names,
              TDone Done);
    // Whether a read runs on its thread: the rows are the choice's first songs.
    bool Loading() const { return FWorker.Running() || FPending != nullptr; }
    // Waits for a read on its thread to end and takes its rows (its Done
    // runs); an error is raised. Nothing when no read runs.
    void FinishLoading();

    // The rows in the order of Column (-1: the order in which the songs came
    // from the library), ascending or not; the selection follows its songs.
    void Sort(int Column, bool Ascending);
    // Shows only the songs that Filter lets through; the selection stays with
    // its songs where they remain shown.
    void SetFilter(const TSongFilter& Filter);

    // The songs shown, top to bottom; while a read runs, the rows past the
    // first songs are empty.
    int Count() const { return FRowCount; }
    // How many songs the choice holds, whatever the filter shows.
    std::int64_t ChoiceCount() const { return FChoiceCount; }
    // The song of a row; -1 for a row that is not read yet.
    int SongAt(int Row) const;
    std::int64_t SongId(int Row) const;
    // A cell's text as the library holds it; empty for a row not read yet.
    std::string CellText(int Row, int Column) const;
    // The text a cell shows (UTF-8): the tag's own text, or the library's.
    std::string ShownText(int Row, int Column) const;
    // The row of a song id shown; -1 when it is not shown.
    int RowOfSong(std::int64_t Id) const;
    // The songs shown, top to bottom, as song numbers of Set().
    const std::vector<std::int32_t>& ShownSongs() const { return *FShown; }
    // The set read last (all songs of the choice), or none before the first.
    const TSongSet* Set() const { return FSet.get(); }
    int SortColumn() const { return FSortColumn; }
    bool SortAscending() const { return FAscending; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

signals:
    // The rows are those of the whole set, after a read on its thread.
    void Loaded();

private:
    struct TRead;
    void StopReading();
    // Takes the set that a read on the thread left, if it is still the read
    // wanted; raises its error.
    void TakeRead(const std::shared_ptr<TRead>& Read);
    // The rows of a new set: the order and the filter applied, the views reset.
    void ShowSet(std::shared_ptr<const TSongSet> Set);
    // Every song of the set in the order in force, kept in FOrder.
    void Order();
    // Song numbers of FSet, shared where two orders are one (the first order,
    // the order with no filter): a million songs' take 4 MB each.
    using TSongNumbers = std::shared_ptr<const std::vector<std::int32_t>>;
    // Those of FOrder that the filter lets through: FOrder itself when it lets all.
    TSongNumbers Filtered(const std::vector<std::int32_t>& Songs) const;
    // Replaces the rows shown as one layout change that the selection follows.
    void Rearrange(TSongNumbers Shown);
    QString ToolTip(int Row, int Column) const;

    int FDirectSongs = kDirectSongs;
    int FFirstSongs = kFirstSongs;
    std::optional<TLibraryLocation> FLibrary;
    std::shared_ptr<const TSongSet> FSet;
    // Every song of FSet, in the order in force; those of it that the filter lets through.
    TSongNumbers FOrder = std::make_shared<const std::vector<std::int32_t>>();
    TSongNumbers FShown = FOrder;
    int FRowCount = 0;  // FShown's size, or the choice's count while the rest is read
    std::int64_t FChoiceCount = 0;
    int FSortColumn = -1;
    bool FAscending = true;
    TSongFilter FFilter;
    std::shared_ptr<TRead> FPending;  // the read on the thread whose rows are wanted
    TDone FDone;
    TWorker FWorker;
};

}  // namespace orvanta
