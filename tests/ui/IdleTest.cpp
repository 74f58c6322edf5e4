// An idle program stays idle: once Select Folder or the open-file dialog is
// closed, changes on the disk in the folders they listed cost no work, for
// the kernel tells the program of none of them.

#include <dirent.h>

#include <QAbstractItemModel>
#include <QFileSystemModel>
#include <QPushButton>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "WindowTesting.h"
#include "ui/OpenDialog.h"

namespace orvanta {

namespace {

namespace fs = std::filesystem;

// The folders the kernel watches for this process (inotify watches).
int WatchedFolders() {
    int watches = 0;
    DIR* folder = ::opendir("/proc/self/fdinfo");
    if (folder == nullptr) return -1;
    while (const dirent* entry = ::readdir(folder)) {
        std::ifstream info(std::string("/proc/self/fdinfo/") + entry->d_name);
        for (std::string line; std::getline(info, line);)
            if (line.starts_with("inotify wd:")) ++watches;
    }
    ::closedir(folder);
    return watches;
}

class IdleTest : public ProgramTest {
protected:
    void SetUp() override {
        fs::create_directories(Music / "Album");
        Start();
    }
    // Changes a second, as a download or another program makes them.
    void ChangeTheFolders() {
        for (int i = 0; i < 5; ++i) {
            WriteFile(Music / ("new" + std::to_string(i) + ".mp3"), "x");
            fs::create_directory(Music / "Album" / ("disc" + std::to_string(i)));
        }
    }
    TempDir Music;
};

TEST_F(IdleTest, SelectFolderWatchesTheDiskOnlyWhileItIsOpen) {
    ASSERT_EQ(WatchedFolders(), 0);
    Main().AddFolderBtn->click();
    Forms->Form1->SelectDirectory(QString::fromStdString((Music / "Album").string()));
    // Open, it follows the disk: the folders it listed are watched.
    ASSERT_TRUE(WaitUntil([] { return WatchedFolders() > 0; }));
    Forms->Form1->CancelBtn->click();
    EXPECT_EQ(Forms->Form1->ShellFolders, nullptr);
    EXPECT_EQ(WatchedFolders(), 0);

    // Changes while it is closed reach nothing; the next opening lists the
    // disk afresh, at the folder chosen last.
    ChangeTheFolders();
    Main().AddFolderBtn->click();
    ASSERT_NE(Forms->Form1->ShellFolders, nullptr);
    EXPECT_EQ(Forms->Form1->GetDirectory(), (Music / "Album").string());
    EXPECT_EQ(Forms->Form1->ShellTreeView1->currentIndex(),
              Forms->Form1->ShellFolders->index(QString::fromStdString((Music / "Album").string())));
    Forms->Form1->close();
    EXPECT_EQ(WatchedFolders(), 0);
}

TEST_F(IdleTest, TheOpenFileDialogWatchesNothingOnceClosed) {
    Main().AddFileBtn->click();
    Main().OpenDialog->setDirectory(QString::fromStdString(Music.Path().string()));
    ASSERT_TRUE(WaitUntil([] { return WatchedFolders() > 0; }));
    auto* model = Main().OpenDialog->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    Main().OpenDialog->reject();
    EXPECT_EQ(WatchedFolders(), 0);
    // What the dialog had begun to list before it closed may still arrive.
    WaitUntil([] { return false; }, std::chrono::milliseconds(500));

    int signals_after_closing = 0;
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        QObject::connect(model, signal, [&] { ++signals_after_closing; });
    QObject::connect(model, &QAbstractItemModel::dataChanged, [&] { ++signals_after_closing; });
    ChangeTheFolders();
    WaitUntil([] { return false; }, std::chrono::milliseconds(1500));  // the model's own delay is 1 s at most
    EXPECT_EQ(signals_after_closing, 0);

    // The next Add File lists the folder as it is now, and watches it again.
    Main().AddFileBtn->click();
    EXPECT_EQ(Main().OpenDialog->directory().absolutePath().toStdString(), Music.Path().string());
    EXPECT_TRUE(WaitUntil([] { return WatchedFolders() > 0; }));
    Main().OpenDialog->reject();
}

}  // namespace

}  // namespace orvanta
