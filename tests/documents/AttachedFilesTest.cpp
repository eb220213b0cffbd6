// The scanned-document viewer on the register's list, the attached-documents
// dialog on a request list and a client's links window: what each writes,
// when it is stored, and what a view-only opening leaves alone.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "DocumentFixture.h"
#include "data/RecordWrite.h"
#include "documents/DocumentsWindows.h"
#include "documents/TDokLinki.h"
#include "documents/TDokRegData.h"
#include "documents/TDokRegForm.h"
#include "documents/TPievDok.h"
#include "documents/TScannedForm.h"
#include "documents/logic/ScannedImage.h"
#include "shell/WindowRegistry.h"

using namespace dx;
using namespace dx::documents;

namespace {

// Spliced between quoted SQL literals with arg(), it joins them with a CR LF pair in the stored
// text; for example 'a'%1'b' becomes 'a' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'b'.
const char kCrLf[] = " || ASCII_CHAR(13) || ASCII_CHAR(10) || ";

// Works the register's scanned-document viewer: it opens the register window on a filled database
// and replaces the viewer's file dialogs with stubs.
class AttachedFiles : public dx::documents::test::DocumentFixture {
protected:
    // Must run before any viewer call. It fills the database, builds the data module and the
    // window on it, and moves the list onto document 101, which the tests then check through
    // committedOf101.
    void openRegister() {
        Fill();
        data = std::make_unique<TDokRegData>(db());
        window = std::make_unique<TDokRegForm>(*data, app, &navigation);
        window->show();
        ASSERT_TRUE(list().locate("ISN", 101));
    }
    // Releases the window first and then the data module that was passed to its constructor, the
    // reverse of the order in openRegister.
    void TearDown() override {
        window.reset();
        data.reset();
    }
    data::Dataset& list() { return data->ibqDokumenti; }
    void trigger(QObject* w, const char* name) { child<QAction>(w, name)->trigger(); }

    /// Opens the viewer from the register's button; file dialogs answer `chosen`.
    TScannedForm* viewer(const QString& chosen) {
        // The viewer is reached by clicking btnSkanets and then fetched from the window, so the
        // stubs set below only affect calls made after this point.
        child<QAbstractButton>(window.get(), "btnSkanets")->click();
        TScannedForm* v = window->ScannedViewer();
        EXPECT_NE(v, nullptr);
        if (v) {
            // choose ignores its arguments and always returns `chosen`; open records the path
            // instead of launching anything and reports success.
            v->files.choose = [chosen](QWidget*, const QString&, const QString&, const QString&) {
                return chosen;
            };
            v->files.open = [this](const QString& path) {
                opened << path;
                return true;
            };
        }
        return v;
    }
    // Saves the image in the temporary folder, in the format its extension names, and returns the
    // path for the choose stub.
    QString picture(const char* name, const QImage& image) {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Reads through a second connection, so it sees only what was committed for document 101 and
    // not the register's pending edit.
    QVariant committedOf101(const char* column) {
        return committed(QStringLiteral("SELECT %1 FROM O_DOKREG_HEAD WHERE ISN = 101").arg(column));
    }

    std::unique_ptr<TDokRegData> data;
    std::unique_ptr<TDokRegForm> window;
    // The paths the open stub was asked to show, in call order.
    QStringList opened;
};

// When browsing without tbEdit the viewer is read-only and only printing is enabled. Calling
// OpenPicture and AttachFile directly must neither start an edit nor store a path.
TEST_F(AttachedFiles, ViewerOnABrowsedDocumentOnlyShowsAndPrints) {
    openRegister();
    TScannedForm* v = viewer(folder.filePath("x.txt"));
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_FALSE(v->Editable());
    for (const char* name : {"tbAtvert", "tbNonemt"})
        EXPECT_FALSE(child<QAction>(v, name)->isEnabled()) << name;
    for (const char* name : {"btPielikt", "btDzest"})
        EXPECT_FALSE(child<QPushButton>(v, name)->isEnabled()) << name;
    EXPECT_TRUE(child<QAction>(v, "tbDrukat")->isEnabled());
    v->OpenPicture();
    v->AttachFile();
    EXPECT_FALSE(list().isEditing());
    EXPECT_TRUE(committedOf101("ATT_FILE").isNull());
}

// A 40x30 white scan with one black row is loaded while editing. Nothing reaches the database
// until tbSave, which stores it as a BMP (bytes starting with BM) that decodes back pixel for
// pixel.
TEST_F(AttachedFiles, PictureLoadedWhileEditingIsStoredAsBmpByTheSave) {
    openRegister();
    trigger(window.get(), "tbEdit");
    QImage scan(40, 30, QImage::Format_RGB32);
    scan.fill(Qt::white);
    for (int x = 0; x < 40; ++x) scan.setPixel(x, 15, qRgb(0, 0, 0));
    TScannedForm* v = viewer(picture("scan.png", scan));
    ASSERT_TRUE(v->Editable());
    child<QAction>(v, "tbAtvert")->trigger();
    EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.lastText());
    EXPECT_EQ(v->Picture().size(), QSize(40, 30));
    EXPECT_TRUE(committedOf101("SCANNED").isNull());
    trigger(window.get(), "tbSave");
    ASSERT_FALSE(list().isEditing()) << qPrintable(dialogs.lastText());
    const QByteArray stored = committedOf101("SCANNED").toByteArray();
    EXPECT_TRUE(stored.startsWith("BM"));
    // The decoded picture is converted to RGB32, the format the scan was made in, so the format
    // chosen by BMP decoding does not affect the comparison.
    EXPECT_EQ(PictureOf(stored).convertToFormat(QImage::Format_RGB32), scan);
    // Moving away and back shows the stored picture again.
    ASSERT_TRUE(list().locate("ISN", 102));
    // On document 102, which has no scan, the viewer follows the list and shows no picture.
    EXPECT_TRUE(v->Picture().isNull());
    ASSERT_TRUE(list().locate("ISN", 101));
    EXPECT_EQ(v->Picture().size(), QSize(40, 30));
}

// The file's bytes are ones the image reader refuses. The viewer shows the wrong-format message
// and leaves both the field's earlier value and its picture untouched.
TEST_F(AttachedFiles, UnreadablePictureIsRefusedAndChangesNothing) {
    openRegister();
    // 'keep' is committed and re-read into the list, so the test can see that the refused load
    // wrote nothing into SCANNED.
    run("UPDATE O_DOKREG_HEAD SET SCANNED = 'keep' WHERE ISN = 101");
    commit();
    list().refreshRecord();
    trigger(window.get(), "tbEdit");
    QFile metafile(folder.filePath("scan.wmf"));
    ASSERT_TRUE(metafile.open(QIODevice::WriteOnly));
    metafile.write(QByteArray::fromHex("d7cdc69a000000000000"));
    metafile.close();
    TScannedForm* v = viewer(metafile.fileName());
    v->OpenPicture();
    EXPECT_EQ(dialogs.lastText(), "Nepareizs izvēlēta faila formāts!");
    EXPECT_EQ(list().value("SCANNED").toByteArray(), "keep");
    EXPECT_TRUE(v->Picture().isNull());
}

// Attaching and removing while editing only change the record buffer. The committed ATT_FILE
// changes at each tbSave, and btParadit is enabled only while a path is set.
TEST_F(AttachedFiles, FileAttachedWhileEditingWaitsForTheSaveAndRemovingItToo) {
    openRegister();
    trigger(window.get(), "tbEdit");
    TScannedForm* v = viewer("/srv/dokumenti/ligums.pdf");
    child<QPushButton>(v, "btPielikt")->click();
    EXPECT_EQ(list().value("ATT_FILE").toString(), "/srv/dokumenti/ligums.pdf");
    EXPECT_TRUE(list().isEditing());
    EXPECT_TRUE(committedOf101("ATT_FILE").isNull());
    EXPECT_TRUE(child<QPushButton>(v, "btParadit")->isEnabled());
    child<QPushButton>(v, "btParadit")->click();
    EXPECT_EQ(opened, QStringList{"/srv/dokumenti/ligums.pdf"});
    trigger(window.get(), "tbSave");
    EXPECT_EQ(committedOf101("ATT_FILE").toString(), "/srv/dokumenti/ligums.pdf");

    trigger(window.get(), "tbEdit");
    // The viewer is fetched again with an empty choice, because removing a file asks for none.
    v = viewer({});
    child<QPushButton>(v, "btDzest")->click();
    EXPECT_TRUE(list().isEditing());
    EXPECT_EQ(committedOf101("ATT_FILE").toString(), "/srv/dokumenti/ligums.pdf");
    EXPECT_FALSE(child<QPushButton>(v, "btParadit")->isEnabled());
    trigger(window.get(), "tbSave");
    // After the second save, the committed path reads as empty.
    EXPECT_EQ(committedOf101("ATT_FILE").toString(), "");
}

TEST_F(AttachedFiles, FileAttachedToABrowsedRecordIsStoredAtOnce) {
    // A caller that lets the viewer change a record it is not editing (the
    // projects window): the path is stored at once.
    openRegister();
    TScannedForm v;
    v.files.choose = [](QWidget*, const QString&, const QString&, const QString&) {
        return QStringLiteral("/srv/dokumenti/akts.pdf");
    };
    // With true as the second argument, each attach or remove is written and committed at once, so
    // the list never stays in editing state.
    v.OpenScanned(list(), true);
    child<QPushButton>(&v, "btPielikt")->click();
    EXPECT_FALSE(list().isEditing()) << qPrintable(dialogs.lastText());
    EXPECT_EQ(committedOf101("ATT_FILE").toString(), "/srv/dokumenti/akts.pdf");
    child<QPushButton>(&v, "btDzest")->click();
    EXPECT_FALSE(list().isEditing());
    EXPECT_EQ(committedOf101("ATT_FILE").toString(), "");
}

// --- The attached-documents dialog of a request --------------------------------

class AttachedDialog : public dx::documents::test::DocumentFixture {
protected:
    // Inserts request 1 with four paths separated by CR LF and an empty trailing piece. It then
    // opens a dataset over the requests whose modify SQL writes PIEV_DOK back by the old ISN.
    void SetUp() override {
        Fill(false);
        const QString four = QStringLiteral("'C:\\a.doc'%1'C:\\b.doc'%1'C:\\c.doc'%1'C:\\d.doc'%1''")
                                 .arg(kCrLf);
        run("INSERT INTO O_SERVIS_PIET (ISN, ISKLIENT, ISPIETEICEJS, PIEV_DOK) VALUES (1, 10, 2, " +
            four + ")");
        commit();
        requests = std::make_unique<data::Dataset>(db(), "O_SERVIS_PIET");
        requests->setSelectSql("SELECT ISN, PIEV_DOK FROM O_SERVIS_PIET ORDER BY ISN");
        requests->setKeyFields({"ISN"});
        requests->setModifySql("UPDATE O_SERVIS_PIET SET PIEV_DOK = :PIEV_DOK WHERE ISN = :OLD_ISN");
        requests->open();
        // The choose stub records the folder each browse starts in, so tests can see where
        // browsing began, and then returns `chosen`.
        dialog.files.choose = [this](QWidget*, const QString&, const QString& start,
                                     const QString&) {
            starts << start;
            return chosen;
        };
        dialog.files.open = [this](const QString& path) {
            opened << path;
            return true;
        };
    }
    // The dialog has three path rows; this reads their texts in order.
    QStringList rows() {
        QStringList texts;
        for (int i = 0; i < 3; ++i) texts << dialog.Row(i)->text();
        return texts;
    }
    /// Shows the dialog, works it with `act` and closes it with "Aizvērt".
    void showWith(const std::function<void()>& act) {
        // act is captured by reference, so this handler is only valid while ShowFor runs inside
        // this call. The dialog's result becomes what the modal run returns.
        dialogs.onDialog = [&](QDialog& d) {
            d.show();
            act();
            child<QPushButton>(&d, "btAizvert")->click();
            return d.result();
        };
        dialog.ShowFor(*requests);
    }

    std::unique_ptr<data::Dataset> requests;
    TPievDok dialog;
    QString chosen;
    QStringList starts, opened;
};

// Of the four stored paths only the first three fit the rows. Closing writes those three back,
// each followed by CR LF, so the fourth drops out of the record and, after WriteRecord, out of the
// database.
TEST_F(AttachedDialog, FourPathsShowThreeAndEditingWritesBackThree) {
    requests->edit();
    showWith([&] {
        EXPECT_EQ(rows(), (QStringList{"C:\\a.doc", "C:\\b.doc", "C:\\c.doc"}));
        EXPECT_FALSE(dialog.Row(0)->isReadOnly());
    });
    EXPECT_EQ(requests->value("PIEV_DOK").toString(), "C:\\a.doc\r\nC:\\b.doc\r\nC:\\c.doc\r\n");
    data::WriteRecord(*requests);
    EXPECT_EQ(committed("SELECT PIEV_DOK FROM O_SERVIS_PIET WHERE ISN = 1").toString(),
              "C:\\a.doc\r\nC:\\b.doc\r\nC:\\c.doc\r\n");
}

// Row 2 is emptied, then rows 3 and 1 both get the chosen file. The first browse starts at an
// empty folder and the second in the folder of the file just chosen. The empty row opens nothing,
// and the rows close up into two lines.
TEST_F(AttachedDialog, EmptiedMiddleRowClosesUpAndBrowsingStartsInTheLastFolder) {
    requests->edit();
    chosen = folder.filePath("jauns.pdf");
    showWith([&] {
        dialog.Row(1)->clear();
        child<QPushButton>(&dialog, "btPievienot3")->click();
        child<QPushButton>(&dialog, "btPievienot1")->click();
        child<QPushButton>(&dialog, "btAtvert2")->click();  // an empty row opens nothing
        child<QPushButton>(&dialog, "btAtvert3")->click();
    });
    EXPECT_EQ(starts, (QStringList{"", folder.path()}));
    EXPECT_EQ(opened, QStringList{chosen});
    EXPECT_EQ(requests->value("PIEV_DOK").toString(), chosen + "\r\n" + chosen + "\r\n");
}

// Without an edit the rows are read-only and the add buttons are disabled, yet opening still
// works. The committed text still ends with the fourth path.
TEST_F(AttachedDialog, BrowsedRequestShowsPathsReadOnlyAndWritesNothing) {
    showWith([&] {
        EXPECT_TRUE(dialog.Row(1)->isReadOnly());
        EXPECT_FALSE(child<QPushButton>(&dialog, "btPievienot2")->isEnabled());
        child<QPushButton>(&dialog, "btAtvert2")->click();
    });
    EXPECT_EQ(opened, QStringList{"C:\\b.doc"});
    EXPECT_FALSE(requests->isEditing());
    EXPECT_TRUE(committed("SELECT PIEV_DOK FROM O_SERVIS_PIET WHERE ISN = 1")
                    .toString()
                    .endsWith("C:\\d.doc\r\n"));
}

// --- A client's links and the calls other windows use ------------------------------

TEST_F(AttachedFiles, ClientLinksWindowListsEveryPathOfTheClientsRequests) {
    // Client 10 has a request with two paths, client 11 one without paths and client 12 none at
    // all. RegisterDocumentsWindows must set all three navigation entries, and clientDocumentLinks
    // reuses the same TDokLinki window, refilling it for each client.
    Fill(false);
    run(QStringLiteral("INSERT INTO O_SERVIS_PIET (ISN, ISKLIENT, ISPIETEICEJS, PIEV_DOK) VALUES"
                       " (1, 10, 2, '/d/a.pdf'%1'/d/b.pdf')")
            .arg(kCrLf));
    run("INSERT INTO O_SERVIS_PIET (ISN, ISKLIENT, ISPIETEICEJS) VALUES (2, 11, 2)");
    commit();
    QWidget owner;
    shell::WindowRegistry windows(&owner);
    RegisterDocumentsWindows(app, windows, navigation);
    for (bool set : {bool(navigation.attachedDocuments), bool(navigation.clientDocumentLinks),
                     bool(navigation.registeredDocument)})
        EXPECT_TRUE(set);
    navigation.clientDocumentLinks(10);
    auto* links = qobject_cast<TDokLinki*>(windows.Existing("TDokLinki"));
    ASSERT_NE(links, nullptr);
    EXPECT_TRUE(links->isVisible());
    ASSERT_EQ(links->List()->count(), 2);
    // The stub is set once the window exists, so only the open that follows is recorded; row 1 is
    // the second path.
    links->files.open = [this](const QString& path) {
        opened << path;
        return true;
    };
    links->List()->setCurrentRow(1);
    child<QPushButton>(links, "btAtvert")->click();
    EXPECT_EQ(opened, QStringList{"/d/b.pdf"});
    // A client whose requests have no paths, and one without requests.
    navigation.clientDocumentLinks(11);
    EXPECT_EQ(links->List()->count(), 0);
    navigation.clientDocumentLinks(12);
    EXPECT_EQ(links->List()->count(), 0);
}

}  // namespace
