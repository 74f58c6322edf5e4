#pragma once
// The Edit Tags dialog: Title, Artist, Album, Genre and Track of the songs
// chosen in the song list. With one song the fields show its tag; with
// several, a field whose values differ shows "(several values)" and is left
// as each file has it unless the user types into it. Save writes only the
// fields that changed (through OnSave); a text the player cannot show is
// refused before anything is written.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "import/SongEdit.h"
#include "ui/DialogForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvanta {

class TEditTagsForm : public TDialogForm {
    Q_OBJECT

public:
    // The placeholder of a field whose values differ.
    static const QString kSeveralValues;

    explicit TEditTagsForm(IDialogOwner& Owner);

    // Fills the fields for the songs at Paths (the files, each once), whose
    // texts are Tags, one for each path; the Genre box offers Genres.
    void Open(const std::vector<std::string>& Paths, const std::vector<TSongTags>& Tags,
              const std::vector<std::string>& Genres);
    const std::vector<std::string>& Paths() const { return FPaths; }

    // The texts the user changed, as the library keeps them; raises
    // ETagTextError for a character beyond Latin-1, naming it.
    TTagChanges Changes() const;

    // Save hides the dialog and hands the changes to OnSave, which writes
    // them and gives the owner its input back.
    void SaveBtnClick();
    void CancelBtnClick();
    std::function<void(const std::vector<std::string>& Paths, const TTagChanges& Changes)> OnSave;

    QLabel* Label1;  // which songs
    QLineEdit* TitleEdit;
    QLineEdit* ArtistEdit;
    QLineEdit* AlbumEdit;
    QComboBox* GenreBox;
    QLineEdit* TrackEdit;
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;

protected:
    void CloseBoxClick() override;

private:
    // The five fields in the order of TTagChanges' members, and the text each
    // showed when the dialog opened (none where the songs' values differ).
    std::array<QLineEdit*, 5> Fields() const;

    std::vector<std::string> FPaths;
    std::array<std::optional<QString>, 5> FShown;
};

}  // namespace orvanta
