#pragma once
// The Edit Tags dialog: Title, Artist, Album, Genre and Track of the songs
// chosen in the song list. With one song the fields show its tag's own texts,
// in any script; with several, a field whose values differ shows "(several
// values)" and is left as each file has it unless the user types into it.
// Under each field, as the user types, what the library and the player keep
// of it ("On the player: Pëtr Il'ich Chaykovskiy"). Save writes only the
// fields that changed (through OnSave), as typed.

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
    // tags' own texts are Texts, one for each path; the Genre box offers
    // Genres (the library's texts).
    void Open(const std::vector<std::string>& Paths, const std::vector<TSongTexts>& Texts,
              const std::vector<std::string>& Genres);
    const std::vector<std::string>& Paths() const { return FPaths; }

    // The texts the user changed, as typed.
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
    // Under each field: "On the player: " and the library's text of what the
    // field holds; empty while the field is.
    QLabel* TitlePlayerLabel;
    QLabel* ArtistPlayerLabel;
    QLabel* AlbumPlayerLabel;
    QLabel* GenrePlayerLabel;
    QLabel* TrackPlayerLabel;
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;

protected:
    void CloseBoxClick() override;

private:
    // The five fields in the order of TTagChanges' members, and the text each
    // showed when the dialog opened (none where the songs' values differ).
    std::array<QLineEdit*, 5> Fields() const;
    std::array<QLabel*, 5> PlayerLabels() const;
    // The labels under the fields, after the fields' texts.
    void ShowPlayerTexts();

    std::vector<std::string> FPaths;
    std::array<std::optional<QString>, 5> FShown;
};

}  // namespace orvanta
