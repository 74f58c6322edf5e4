/*
 * Presents a TSongSet as list rows through two vectors of song numbers: FOrder holds the set in
 * the order in force, FShown what the filter lets through, and a row is a position in FShown. Load
 * reads at once or shows the first songs and leaves the whole read to FWorker, whose result passes
 * through a TRead to TakeRead. FPending marks the one read still wanted, so the result of another
 * is dropped. Sort and SetFilter finish a running read before they rearrange the rows.
 */
#include "ui/SongListModel.h"

#include <QMetaObject>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <mutex>
#include <numeric>

#include "browser/SongOrder.h"
#include "browser/SongSetLoad.h"
#include "database/sqlite3dll.h"
#include "ui/Application.h"
#include "ui/QtText.h"

namespace orvanta {

// What a read on the thread hands over: its set, or the error that ended it.
struct TSongListModel::TRead {
    std::mutex Lock;
    std::unique_ptr<TSongSet> Set;
    std::string Error;
    bool Ended = false;
};

namespace {

std::unique_ptr<TSongSet> ReadWholeSet(const TLibraryLocation& library, const TSongChoice& choice,
                                       std::shared_ptr<const TNameTables> names, const std::stop_token& stop) {
    TSqliteDatabase database(library.DatabasePath());
    if (!names) names = std::make_shared<const TNameTables>(ReadNameTables(database));
    return ReadSongSet(database, choice, std::move(names), stop);
}

}  // namespace

TSongListModel::TSongListModel(QObject* parent) : TReportModel(parent) {}

TSongListModel::~TSongListModel() { StopReading(); }

void TSongListModel::SetReadLimits(int DirectSongs, int FirstSongs) {
    FDirectSongs = DirectSongs;
    FFirstSongs = FirstSongs;
}

// FPending goes first: a TakeRead still queued for the old read then no longer matches it and
// returns. Join comes before the next Start and before the destructor lets the members go.
void TSongListModel::StopReading() {
    FPending.reset();
    FWorker.RequestStop();
    FWorker.Join();
}

void TSongListModel::Load(const TLibraryLocation& Library, const TSongChoice& Choice,
                          std::shared_ptr<const TNameTables> Names, TDone Done) {
    StopReading();
    FLibrary = Library;
    // A sorted or filtered list needs every song before its first row is known, so the shortcut
    // with the first songs serves the plain order only.
    const bool arranged = FSortColumn >= 0 || !FFilter.Empty();
    if (!arranged) {
        TSqliteDatabase database(Library.DatabasePath());
        const std::int64_t count = CountSongs(database, Choice);
        if (count > FDirectSongs) {
            // The first songs now, in the order of the whole set; the rest
            // when the thread has read it.
            std::shared_ptr<const TSongSet> first = ReadFirstSongs(database, Choice, FFirstSongs);
            beginResetModel();
            FSet = std::move(first);
            FOrder = FSet->SharedFirstOrder();
            FShown = FOrder;
            // The rows are counted for the whole choice although FShown holds just the first
            // songs: with 50000 songs and the default limits, rows 0 to 499 have text and the rest
            // are blank until TakeRead. Qt counts rows in int, hence the cap; FChoiceCount keeps
            // the full number.
            FRowCount = static_cast<int>(std::min<std::int64_t>(count, std::numeric_limits<int>::max()));
            FChoiceCount = count;
            endResetModel();
            // Shared by FPending and both functions given to the worker, so a read that
            // StopReading has dropped still has somewhere to write its result.
            auto read = std::make_shared<TRead>();
            FPending = read;
            FDone = std::move(Done);
            const bool started = FWorker.Start(
                [read, library = Library, choice = Choice, names = std::move(Names)](const std::stop_token& Stop) {
                    std::unique_ptr<TSongSet> set;
                    std::string error;
                    try {
                        set = ReadWholeSet(library, choice, names, Stop);
                    } catch (const std::exception& failure) {
                        error = failure.what();
                    }
                    const std::lock_guard lock(read->Lock);
                    read->Set = std::move(set);
                    read->Error = std::move(error);
                    read->Ended = true;
                },
                [this, read] {
                    // Queued, so TakeRead runs from the event loop of the model's own thread,
                    // where the views may be told of changes. Qt drops the call if the model is
                    // destroyed before it is delivered.
                    QMetaObject::invokeMethod(
                        this, [this, read] { RunHandler([&] { TakeRead(read); }); }, Qt::QueuedConnection);
                });
            if (!started) throw Exception("The songs cannot be read: a read is under way.");
            return;
        }
    }
    std::shared_ptr<const TSongSet> set = ReadWholeSet(Library, Choice, std::move(Names), {});
    ShowSet(set);
    if (Done) Done(*set);
}

void TSongListModel::FinishLoading() {
    if (!FPending) return;
    // With the thread ended, the result is taken here directly. The queued call that follows finds
    // FPending changed and returns, so Done runs once.
    FWorker.Join();
    TakeRead(FPending);
}

void TSongListModel::TakeRead(const std::shared_ptr<TRead>& Read) {
    if (Read != FPending) return;  // a read given up for a later one
    std::unique_ptr<TSongSet> set;
    std::string error;
    {
        const std::lock_guard lock(Read->Lock);
        if (!Read->Ended) return;  // its report comes before its end is seen
        set = std::move(Read->Set);
        error = std::move(Read->Error);
    }
    // Read may refer to FPending itself, as it does from FinishLoading, so it must not be used
    // past this reset. The lock's block is closed before it because the reset can destroy the
    // TRead and its mutex.
    FPending.reset();
    // Taken out of the member before it runs, since Done may call Load, which can set FDone anew.
    TDone done = std::move(FDone);
    FDone = {};
    if (!set) {
        // The rows past the first songs stay empty; the count says what was shown.
        beginResetModel();
        FRowCount = static_cast<int>(FShown->size());
        FChoiceCount = FRowCount;
        endResetModel();
        // A read that ended with neither set nor error just drops the blank rows: neither Done nor
        // Loaded follows.
        if (!error.empty()) throw Exception(error);
        return;
    }
    std::shared_ptr<const TSongSet> whole = std::move(set);
    if (whole->Count() == FRowCount && FSortColumn < 0 && FFilter.Empty()) {
        // The same rows in the same order, now all read: the selection and
        // the scrolling stay as they are.
        FSet = whole;
        FOrder = whole->SharedFirstOrder();
        FShown = FOrder;
        FChoiceCount = whole->Count();
        if (FRowCount > 0) emit dataChanged(index(0, 0), index(FRowCount - 1, columnCount() - 1));
    } else {
        ShowSet(whole);
    }
    if (done) done(*whole);
    emit Loaded();
}

// Sorts from the first order each time, not from the order last shown, so earlier sorts leave no
// trace. Without a set FOrder becomes an empty vector, not null, because its readers dereference
// it unchecked.
void TSongListModel::Order() {
    FOrder = FSet ? FSet->SharedFirstOrder() : std::make_shared<const std::vector<std::int32_t>>();
    if (FSet && FSortColumn >= 0)
        FOrder = std::make_shared<const std::vector<std::int32_t>>(
            SortSongs(*FSet, *FOrder, static_cast<TSongListColumn>(FSortColumn), FAscending));
}

void TSongListModel::ShowSet(std::shared_ptr<const TSongSet> Set) {
    beginResetModel();
    FSet = std::move(Set);
    Order();
    FShown = Filtered(*FOrder);
    FRowCount = static_cast<int>(FShown->size());
    FChoiceCount = FSet->Count();
    endResetModel();
}

void TSongListModel::Sort(int Column, bool Ascending) {
    // Runs before the column changes, so TakeRead still sees the order in which the first songs
    // were shown; if it throws, the old order stays in force.
    FinishLoading();
    FSortColumn = Column;
    FAscending = Ascending;
    Order();
    Rearrange(FSet ? Filtered(*FOrder) : FOrder);
}

void TSongListModel::SetFilter(const TSongFilter& Filter) {
    FinishLoading();
    // Typing on narrows what is shown: only the songs shown are looked at.
    const bool narrows = Filter.Narrows(FFilter) && !FFilter.Empty();
    FFilter = Filter;
    // With no set yet the filter is only remembered, and the next Load applies it.
    if (!FSet) return;
    Rearrange(Filtered(narrows ? *FShown : *FOrder));
}

TSongListModel::TSongNumbers TSongListModel::Filtered(const std::vector<std::int32_t>& Songs) const {
    // Songs is ignored here: an empty filter lets all songs through, whatever part was passed in.
    // Past this line FSet must exist, which the callers see to.
    if (FFilter.Empty()) return FOrder;
    return std::make_shared<const std::vector<std::int32_t>>(FFilter.Apply(*FSet, Songs));
}

void TSongListModel::Rearrange(TSongNumbers Shown) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Selection and current row follow their songs to the new rows, or go
    // with songs that are no longer shown.
    std::vector<std::int32_t> row_of_song(FSet ? static_cast<std::size_t>(FSet->Count()) : 0, -1);
    // If FShown is {4, 1, 7} and Shown is {7, 4}, song 7 gets row 0, song 4 gets row 1 and song 1
    // keeps -1. An index on old row 2 then moves to row 0, and one on old row 1 becomes invalid.
    for (std::size_t row = 0; row < Shown->size(); ++row)
        row_of_song[static_cast<std::size_t>((*Shown)[row])] = static_cast<std::int32_t>(row);
    // Asked for after layoutAboutToBeChanged, on which selection models store their ranges as
    // persistent indexes, and while FShown still holds the old rows that SongAt looks up.
    const QModelIndexList old_indexes = persistentIndexList();
    std::vector<int> new_rows;
    new_rows.reserve(static_cast<std::size_t>(old_indexes.size()));
    for (const QModelIndex& old_index : old_indexes) {
        const int song = SongAt(old_index.row());
        new_rows.push_back(song < 0 ? -1 : row_of_song[static_cast<std::size_t>(song)]);
    }
    // The new rows are in place before their indexes are made.
    FShown = std::move(Shown);
    FRowCount = static_cast<int>(FShown->size());
    QModelIndexList new_indexes;
    new_indexes.reserve(old_indexes.size());
    for (qsizetype i = 0; i < old_indexes.size(); ++i) {
        const int row = new_rows[static_cast<std::size_t>(i)];
        new_indexes.append(row < 0 ? QModelIndex() : index(row, old_indexes[i].column()));
    }
    changePersistentIndexList(old_indexes, new_indexes);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TSongListModel::SongAt(int Row) const {
    if (Row < 0 || static_cast<std::size_t>(Row) >= FShown->size()) return -1;
    return (*FShown)[static_cast<std::size_t>(Row)];
}

std::int64_t TSongListModel::SongId(int Row) const {
    const int song = SongAt(Row);
    return song < 0 ? 0 : FSet->Id(song);
}

std::string TSongListModel::CellText(int Row, int Column) const {
    const int song = SongAt(Row);
    if (song < 0 || Column < slName || Column > slPlayerName) return {};
    return FSet->CellText(song, static_cast<TSongListColumn>(Column));
}

std::string TSongListModel::ShownText(int Row, int Column) const {
    const int song = SongAt(Row);
    if (song < 0 || Column < slName || Column > slPlayerName) return {};
    return FSet->ShownText(song, static_cast<TSongListColumn>(Column));
}

int TSongListModel::RowOfSong(std::int64_t Id) const {
    // Without a set FShown is empty, so the loop does not reach FSet.
    for (std::size_t row = 0; row < FShown->size(); ++row)
        if (FSet->Id((*FShown)[row]) == Id) return static_cast<int>(row);
    return -1;
}

int TSongListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FRowCount; }

QString TSongListModel::ToolTip(int Row, int Column) const {
    const std::int64_t id = SongId(Row);
    // An id other than 0 also means that SongAt finds a song and FSet is there, which the lines
    // below rely on.
    if (id == 0 || !FLibrary) return {};
    // A cell in the tag's own script tells how the player shows it.
    QStringList lines;
    const int song = SongAt(Row);
    if (Column >= slName && Column <= slLength && !FSet->TagText(song, static_cast<TSongListColumn>(Column)).empty())
        lines << PlayerTextTip(CellText(Row, Column));
    try {
        // Read when asked: the files of a million songs would take more
        // memory than all their other texts.
        TSqliteDatabase database(FLibrary->DatabasePath());
        lines << FileNameText(ReadSongPaths(database, {id}).front());
    } catch (const std::exception&) {
        // No path where the library cannot be read.
    }
    return lines.join(QLatin1Char('\n'));
}

QVariant TSongListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= FRowCount) return QVariant();
    switch (role) {
        case Qt::DisplayRole: {
            const int song = SongAt(index.row());
            if (song >= 0 && index.column() >= slName && index.column() <= slLength) {
                const std::string_view own = FSet->TagText(song, static_cast<TSongListColumn>(index.column()));
                if (!own.empty()) return UnicodeTagText(own);
            }
            return TagText(CellText(index.row(), index.column()));
        }
        case kTextBytesRole: {
            const std::string text = CellText(index.row(), index.column());
            // Copies the bytes unconverted, so the local string may go.
            return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
        }
        case kSongIdRole: return static_cast<qint64>(SongId(index.row()));
        case Qt::CheckStateRole: return CheckData(index);
        case Qt::ToolTipRole: {
            const QString tip = ToolTip(index.row(), index.column());
            return tip.isEmpty() ? QVariant() : QVariant(tip);
        }
        case Qt::DecorationRole:
            if (index.column() == 0 && !RowIcon().isNull()) return RowIcon();
            break;
        default: break;
    }
    return QVariant();
}

}  // namespace orvanta
