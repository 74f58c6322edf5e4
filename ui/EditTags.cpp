/*
 * Edits the title, artist, album, genre and track of one or more songs and hands over just the
 * texts that differ. Open() fills the fields and records in FShown what each one showed; typing
 * refreshes the greyed notes through ShowPlayerTexts(); Save compares the fields with FShown in
 * Changes() and passes the result to OnSave together with FPaths. Open() has to run first, or
 * Changes() has no baseline to compare with. The fields, notes, message names, FShown and the
 * members of TTagChanges are parallel lists joined by index.
 */
#include "ui/EditTags.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/PathText.h"
#include "text/Transliteration.h"
#include "ui/Application.h"
#include "ui/QtText.h"

namespace orvanta {

namespace {

const QSize ClientSize(420, 290);

// The fields' names in the messages of the core, in the order of Fields().
constexpr std::array<const char*, 5> kFieldNames = {"title", "artist", "album", "genre", "track"};

// Must keep the order of Fields(), PlayerLabels() and kFieldNames, since the loops pair them by
// index alone: 2 is AlbumEdit, AlbumPlayerLabel, "album" and TTagChanges::Album. A swapped entry
// would still compile and write one field's text to another tag.
std::optional<std::string> TTagChanges::*const kChangeFields[] = {
    &TTagChanges::Title, &TTagChanges::Artist, &TTagChanges::Album, &TTagChanges::Genre, &TTagChanges::Track};

}  // namespace

const QString TEditTagsForm::kSeveralValues = QStringLiteral("(several values)");

TEditTagsForm::TEditTagsForm(IDialogOwner& Owner) : TDialogForm(Owner, QStringLiteral("Edit Tags"), ClientSize) {
    Label1 = new QLabel(this);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    TitleEdit = new QLineEdit(this);
    ArtistEdit = new QLineEdit(this);
    AlbumEdit = new QLineEdit(this);
    GenreBox = new QComboBox(this);
    GenreBox->setEditable(true);
    // Without this, Enter in the box would add the typed text to the list of genres.
    GenreBox->setInsertPolicy(QComboBox::NoInsert);
    GenreBox->setMaxVisibleItems(15);
    // completer() is null until setEditable(true) has created the line edit, so these two calls
    // must follow it.
    GenreBox->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    GenreBox->completer()->setCompletionMode(QCompleter::PopupCompletion);
    TrackEdit = new QLineEdit(this);
    for (QLabel** label :
         {&TitlePlayerLabel, &ArtistPlayerLabel, &AlbumPlayerLabel, &GenrePlayerLabel, &TrackPlayerLabel}) {
        *label = new QLabel(this);
        (*label)->setTextFormat(Qt::PlainText);
        (*label)->setEnabled(false);  // a note under the field, greyed
    }
    SaveBtn = new QPushButton(QStringLiteral("&Save"), this);
    SaveBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    SetEscapeButton(CancelBtn);

    QVBoxLayout* layout = ColumnLayout(7);
    layout->addWidget(Label1);
    auto* fields = new QFormLayout;
    fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    fields->setVerticalSpacing(2);
    fields->addRow(QStringLiteral("&Title:"), TitleEdit);
    fields->addRow(QString(), TitlePlayerLabel);
    fields->addRow(QStringLiteral("&Artist:"), ArtistEdit);
    fields->addRow(QString(), ArtistPlayerLabel);
    fields->addRow(QStringLiteral("A&lbum:"), AlbumEdit);
    fields->addRow(QString(), AlbumPlayerLabel);
    fields->addRow(QStringLiteral("&Genre:"), GenreBox);
    fields->addRow(QString(), GenrePlayerLabel);
    fields->addRow(QStringLiteral("T&rack:"), TrackEdit);
    fields->addRow(QString(), TrackPlayerLabel);
    layout->addLayout(fields);
    layout->addStretch(1);
    AddButtonRow(*layout, {SaveBtn, CancelBtn}, 11);
    FitToContents();
    for (QLineEdit* field : Fields()) connect(field, &QLineEdit::textChanged, this, [this] { ShowPlayerTexts(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { SaveBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { RunHandler([this] { CancelBtnClick(); }); });
}

std::array<QLineEdit*, 5> TEditTagsForm::Fields() const {
    return {TitleEdit, ArtistEdit, AlbumEdit, GenreBox->lineEdit(), TrackEdit};
}

std::array<QLabel*, 5> TEditTagsForm::PlayerLabels() const {
    return {TitlePlayerLabel, ArtistPlayerLabel, AlbumPlayerLabel, GenrePlayerLabel, TrackPlayerLabel};
}

// Redoes all five notes on a change to any field, because kana typed into the title can alter how
// the artist or album is read as well.
void TEditTagsForm::ShowPlayerTexts() {
    const std::array<QLineEdit*, 5> fields = Fields();
    std::array<std::string, 5> texts;
    for (std::size_t i = 0; i < fields.size(); ++i) texts[i] = fields[i]->text().toStdString();
    // The song is read the Japanese way as the import reads it: when its
    // title, artist or album holds kana.
    const bool japanese = IsJapaneseSong({texts[0], texts[1], texts[2], texts[3]});
    const std::array<QLabel*, 5> labels = PlayerLabels();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i]->setText(texts[i].empty()
                               ? QString()
                               : QStringLiteral("On the player: ") + TagText(LibraryText(texts[i], japanese)));
    }
}

void TEditTagsForm::Open(const std::vector<std::string>& Paths, const std::vector<TSongTexts>& Texts,
                         const std::vector<std::string>& Genres) {
    FPaths = Paths;
    if (Paths.size() == 1) {
        Label1->setText(QStringLiteral("The tags of %1").arg(FileNameText(SplitAtLastSlash(Paths.front()).Name)));
        Label1->setToolTip(FileNameText(Paths.front()));
    } else {
        Label1->setText(QStringLiteral("The tags of %1 songs").arg(Paths.size()));
        Label1->setToolTip(QString());
    }
    GenreBox->clear();
    // The first item added to an empty editable box becomes current and puts its text in the line
    // edit, so the fields have to be set after this loop.
    for (const std::string& genre : Genres) GenreBox->addItem(TagText(genre));
    const TTagChanges shared = SharedTags(Texts);
    const std::array<QLineEdit*, 5> fields = Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::optional<std::string>& value = shared.*kChangeFields[i];
        // An empty optional marks values that differ, which is not the same as a shared empty
        // text: the first gets the placeholder, the second shows a plain empty field.
        FShown[i] = value ? std::optional<QString>(QString::fromStdString(*value)) : std::nullopt;
        fields[i]->setText(FShown[i].value_or(QString()));
        fields[i]->setPlaceholderText(FShown[i] ? QString() : kSeveralValues);
    }
    ShowPlayerTexts();
    TitleEdit->setFocus();
    TitleEdit->selectAll();
}

// Leaves a member unset where nothing is to be written. If "Rock" was shown, "Rock" stays unset,
// "Jazz" is taken, and a cleared field is taken as an empty text. If the values differed, "Jazz"
// is taken for all the songs, but an empty field stays unset, so differing values cannot be
// cleared together here.
TTagChanges TEditTagsForm::Changes() const {
    TTagChanges changes;
    const std::array<QLineEdit*, 5> fields = Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const QString text = fields[i]->text();
        // A field of several values that is still empty is left as each file
        // has it; any other field is written where it differs from what it
        // showed.
        const bool changed = FShown[i] ? text != *FShown[i] : !text.isEmpty();
        if (changed) changes.*kChangeFields[i] = TypedTagText(kFieldNames[i], text.toUtf8().toStdString());
    }
    return changes;
}

void TEditTagsForm::SaveBtnClick() {
    // Every text is checked before anything is written; a refused one keeps
    // the dialog open.
    const TTagChanges changes = Changes();
    hide();
    // Exactly one side gives the owner its input back: the handler when there is one, otherwise
    // the EndBusy() below.
    if (OnSave)
        OnSave(FPaths, changes);
    else
        Owner().EndBusy();
}

void TEditTagsForm::CancelBtnClick() {
    hide();
    Owner().EndBusy();
}

// Closing the window has to end the owner's busy state too, so it takes the same path as Cancel.
void TEditTagsForm::CloseBoxClick() { CancelBtnClick(); }

}  // namespace orvanta
