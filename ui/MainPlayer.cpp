// The main window's part in what goes on the player: the check boxes of the
// song rows and of the name entries, the context menus and File's entry that
// change the player's choice, and the status bar's "On the player: …".

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMetaObject>

#include <malloc.h>

#include <memory>
#include <utility>

#include "browser/SongChoice.h"
#include "browser/SongListColumns.h"
#include "browser/SongSet.h"
#include "common/CountText.h"
#include "common/SizeText.h"
#include "database/NameRows.h"
#include "database/PlayerChoice.h"
#include "database/sqlite3dll.h"
#include "device_export/ConvertedQuality.h"
#include "import/SongSizeFill.h"
#include "platform/MountedVolumes.h"
#include "ui/Application.h"
#include "ui/Main.h"
#include "ui/NameListView.h"
#include "ui/QtText.h"
#include "ui/SongListModel.h"
#include "ui/SortListViews.h"

namespace orvanta {

namespace {

Qt::CheckState MarkState(const TNameMark& Mark) {
    if (Mark.OnPlayer == 0) return Qt::Unchecked;
    return Mark.OnPlayer == Mark.Songs ? Qt::Checked : Qt::PartiallyChecked;
}

}  // namespace

void TMainForm::ConnectPlayerChoice() {
    FMarks = std::make_unique<TChoiceMarks>();
    FChoiceRules = std::make_unique<TPlayerChoice>();
    Songs().SetChecks(
        [this](int Row) { return SongGoes(Row) ? Qt::Checked : Qt::Unchecked; },
        [this](int Row, bool Checked) { RunHandler([&] { PutSongsOnPlayer({Songs().SongId(Row)}, Checked); }); });
    const std::pair<TNameListView*, TNameMarks TChoiceMarks::*> lists[] = {
        {GenreList, &TChoiceMarks::Genres}, {ArtistList, &TChoiceMarks::Artists}, {AlbumList, &TChoiceMarks::Albums}};
    for (const auto& [list, marks] : lists) {
        list->Names().SetChecks(
            [this, list = list, marks = marks](int Row) {
                if (!FMarks) return Qt::Unchecked;
                const std::string& name = list->Names().Entry(Row).Name;
                if (Row == 0 && name == kAllEntry) return MarkState({FMarks->LibrarySongs, FMarks->Totals.Songs});
                const auto& by_name = (*FMarks).*marks;
                const TNameMark* mark = by_name.Find(name);
                return mark == nullptr ? Qt::Unchecked : MarkState(*mark);
            },
            [this, list = list](int Row, bool Checked) {
                const std::string name = Row == 0 ? kAllEntry : list->Names().Entry(Row).Name;
                RunHandler([&] { PutNameOnPlayer(list, name, Checked); });
            });
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this, [this, list = list](const QPoint& place) {
            const QModelIndex entry = list->indexAt(place);
            if (!entry.isValid()) return;
            FMenuList = list;
            FMenuCaption = entry.row() == 0 ? kAllEntry : list->Names().Entry(entry.row()).Name;
            NameListMenu->popup(list->viewport()->mapToGlobal(place));
        });
    }
    connect(PutOnPlayer1, &QAction::triggered, this, [this] { RunHandler([this] { PutOnPlayer1Click(true); }); });
    connect(TakeOffPlayer1, &QAction::triggered, this, [this] { RunHandler([this] { PutOnPlayer1Click(false); }); });
    connect(PutNameOnPlayer1, &QAction::triggered, this,
            [this] { RunHandler([this] { PutNameOnPlayer(FMenuList, FMenuCaption, true); }); });
    connect(TakeNameOffPlayer1, &QAction::triggered, this,
            [this] { RunHandler([this] { PutNameOnPlayer(FMenuList, FMenuCaption, false); }); });
    connect(PutWholeLibrary1, &QAction::triggered, this, [this] { RunHandler([this] { PutWholeLibrary1Click(); }); });
    // The space bar toggles the songs chosen, as a click toggles one.
    SongList->installEventFilter(this);
    ShowPlayerTotals();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SongList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        const std::vector<int> rows = SelectedSongRows();
        if (!rows.empty()) {
            // All of them go where the first one does not.
            const bool on = !SongGoes(rows.front());
            RunHandler([&] { PutOnPlayer1Click(on); });
        }
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::PutOnPlayer1Click(bool OnPlayer) {
    Songs().FinishLoading();
    std::vector<std::int64_t> ids;
    for (const int row : SelectedSongRows()) ids.push_back(Songs().SongId(row));
    PutSongsOnPlayer(ids, OnPlayer);
}

void TMainForm::PutSongsOnPlayer(const std::vector<std::int64_t>& Ids, bool OnPlayer) {
    if (Ids.empty() || !ChangesAllowed()) return;
    {
        TSqliteDatabase database(FLibrary.DatabasePath());
        ChangePlayerChoice(database, {.OnPlayer = OnPlayer, .Songs = Ids});
    }
    RefreshPlayerMarks();
}

void TMainForm::PutNameOnPlayer(TNameListView* List, const std::string& Caption, bool OnPlayer) {
    if (List == nullptr || !ChangesAllowed()) return;
    {
        TSqliteDatabase database(FLibrary.DatabasePath());
        if (Caption == kAllEntry) {
            // Every song: back to the start, or a choice of none but the
            // songs put on on their own.
            if (OnPlayer)
                PutWholeLibraryOnPlayer(database);
            else
                ChangePlayerChoice(database, {.OnPlayer = false, .Names = TNameRule{}});
        } else {
            const TNameTable table = List == GenreList    ? TNameTable::Genre
                                     : List == ArtistList ? TNameTable::Artist
                                                          : TNameTable::Album;
            const std::int64_t id = FindNameId(database, table, Caption);
            if (id == 0) return;
            TNameRule names;
            (table == TNameTable::Genre ? names.Genre : table == TNameTable::Artist ? names.Artist : names.Album) = id;
            ChangePlayerChoice(database, {.OnPlayer = OnPlayer, .Names = names});
        }
    }
    RefreshPlayerMarks();
}

void TMainForm::PutWholeLibrary1Click() {
    if (!ChangesAllowed()) return;
    {
        TSqliteDatabase database(FLibrary.DatabasePath());
        PutWholeLibraryOnPlayer(database);
    }
    RefreshPlayerMarks();
}

bool TMainForm::SongGoes(int Row) const {
    const TSongSet* set = Songs().Set();
    const int song = Songs().SongAt(Row);
    if (!FChoiceRules || set == nullptr || song < 0) return false;
    const auto id_of = [&](TNameTable table) -> std::int64_t {
        const std::int32_t index = set->NameIndex(song, table);
        return index < 0 ? 0 : set->Names().Of(table).Id(index);
    };
    return FChoiceRules->Goes(
        {set->Id(song), id_of(TNameTable::Genre), id_of(TNameTable::Artist), id_of(TNameTable::Album)});
}

void TMainForm::RefreshPlayerMarks() {
    // The song rows follow the choice at once; the names' marks and the
    // totals need every song read, which a worker does, so that a window over
    // a million songs opens without waiting for it.
    {
        TSqliteDatabase database(FLibrary.DatabasePath());
        *FChoiceRules = TPlayerChoice::Read(database);
    }
    SongList->Columns().ChecksChanged();
    FMarksAgain = true;
    ReadPlayerMarks();
}

void TMainForm::ReadPlayerMarks() {
    if (FMarksWorker.Running()) return;  // it reads again before it ends, or its end starts it again
    // The sizes' fill may run beside a read of the songs, but the marks wait
    // for its end (SongsRead starts them): at a million songs, the two reads
    // at once would hold both their peaks.
    const bool marks_now = !Songs().Loading();
    if (!marks_now && FSizesFilled) return;
    const auto work = [this, library = FLibrary, fill = !FSizesFilled, marks_now](const std::stop_token& Stop) {
        // Songs imported before the library kept sizes get theirs once.
        if (fill) {
            try {
                TSqliteDatabase database(library.DatabasePath());
                FillMissingSongSizes(database);
            } catch (const std::exception&) {
                // A library that cannot be written: those songs count 0; one
                // that fails shows it where the window reads it next.
            }
        }
        while (marks_now && FMarksAgain.exchange(false) && !Stop.stop_requested()) {
            auto marks = std::make_shared<TChoiceMarks>();
            try {
                TSqliteDatabase database(library.DatabasePath());
                // Songs converted on their way count as their copies will.
                *marks = ReadChoiceMarks(database, ConvertedCopySizes(KeptMp3Quality(database)));
            } catch (const std::exception&) {
                // The library's failure shows where the window reads it next.
                continue;
            }
            malloc_trim(0);
            QMetaObject::invokeMethod(
                this,
                [this, marks] {
                    *FMarks = std::move(*marks);  // a million songs' names: moved, not copied
                    for (TNameListView* list : {GenreList, ArtistList, AlbumList}) list->Names().ChecksChanged();
                    ShowPlayerTotals();
                },
                Qt::QueuedConnection);
        }
    };
    // A change asked for after the work's last look is read by a new run.
    const auto report = [this] {
        if (FMarksAgain.load())
            QMetaObject::invokeMethod(
                this, [this] { ReadPlayerMarks(); }, Qt::QueuedConnection);
    };
    if (FMarksWorker.Start(work, report)) FSizesFilled = true;
}

void TMainForm::ShowPlayerTotals() {
    const QLocale locale;
    const auto songs = static_cast<std::size_t>(FMarks->Totals.Songs);
    PlayerPanel->setText(QStringLiteral("On the player: %1 %2, %3")
                             .arg(locale.toString(static_cast<qulonglong>(songs)),
                                  songs == 1 ? QStringLiteral("song") : QStringLiteral("songs"),
                                  MessageText(SizeText(FMarks->Totals.Bytes))));
}

}  // namespace orvanta
