// The client's signature on the sheet page: signed with the mouse on the
// pad, shown, replaced only with the edit right after a question, and
// cleared by a change of the sheet's times once the user agrees.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "SheetFixture.h"
#include "service/TKlientaParaksts.h"
#include "service/logic/Signature.h"
#include "widgets/SignaturePad.h"

namespace dx::service::test {
namespace {

// Every test starts from sheet 500, stored with complete values and located on the page, with no
// signature yet.
class SheetSignatureTest : public SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        addSheet(500, {{"TIME_START", "09:00"},
                       {"TIME_END", "10:00"},
                       {"PIEZIMES", "Darbs"},
                       {"ISNODALA", kDepartment},
                       {"PASUT_DAT", kToday},
                       {"PASUT_NR", "-"},
                       {"PASUT_PUNKTS", "-"},
                       {"KM", 12}});
        page->Refresh();
        // A failed ASSERT here stops the test before its body runs.
        ASSERT_TRUE(sheets().locate("ISN", 500));
    }
    // Signs on the pad with the mouse as a user does and types the name.
    void signWithMouse(const QString& name, bool save = true) {
        // Runs when the page opens the signature dialog: it draws one stroke with the mouse from
        // (40,60) to (200,80), types the name and accepts only if saving was asked for and Save
        // succeeded.
        dialogs.onDialog = [name, save](QDialog& dialog) {
            auto& pad = static_cast<TKlientaParaksts&>(dialog);
            pad.show();
            widgets::SignaturePad& surface = pad.Pad();
            QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(40, 60));
            for (int x = 50; x <= 200; x += 10)
                QTest::mouseMove(&surface, QPoint(x, 60 + (x % 40)));
            QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(200, 80));
            pad.Signer().setText(name);
            return save && pad.Save() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
    }
    int signatures() {
        // Counts the stored signatures of sheet 500.
        return scalar("SELECT COUNT(*) FROM DX_PARAKSTI WHERE ISSIZP = 500").toInt();
    }
};

// The stored record keeps the signer, the clock's time and a PNG picture cropped narrower than the
// 200-pixel stroke extent, which must contain at least one dark pixel.
TEST_F(SheetSignatureTest, SignedWithTheMouseAndShown) {
    EXPECT_EQ(control<QLabel>("lblParaksts")->text(), "Lapa nav parakstīta");
    signWithMouse("Ģirts Ēķis");
    ASSERT_TRUE(page->TakeSignature()) << qPrintable(dialogs.lastText());
    EXPECT_EQ(signatures(), 1);
    const std::optional<SheetSignature> stored = ReadSignature(*file.connect(), 500);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->signer, "Ģirts Ēķis");
    EXPECT_EQ(stored->time, QDateTime(kToday, QTime(10, 5)));
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(stored->png, "PNG"));
    // The stroke is there, in black, and the picture is cut to it.
    EXPECT_LT(picture.width(), 200);
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2).isValid(), true);
    bool dark = false;
    for (int y = 0; y < picture.height() && !dark; ++y)
        for (int x = 0; x < picture.width() && !dark; ++x) dark = qGray(picture.pixel(x, y)) < 64;
    EXPECT_TRUE(dark);
    EXPECT_EQ(control<QLabel>("lblParaksts")->text(),
              "Lapa ir parakstīta (Ģirts Ēķis, 06.03.2024 10:05)");
}

// Save refuses a name with no drawing and then a drawing with no name, each with its own message;
// rejecting the dialog makes TakeSignature fail and store nothing.
TEST_F(SheetSignatureTest, TheNameAndTheDrawingAreRequired) {
    dialogs.onDialog = [this](QDialog& dialog) {
        auto& pad = static_cast<TKlientaParaksts&>(dialog);
        pad.Signer().setText("Pēteris");
        EXPECT_FALSE(pad.Save());
        EXPECT_EQ(dialogs.lastText(), "Klients nav parakstījies!");
        // A single click is enough to count as drawing, since the second refusal is only about the
        // name.
        QTest::mouseClick(&pad.Pad(), Qt::LeftButton, {}, QPoint(30, 30));
        pad.Signer().clear();
        EXPECT_FALSE(pad.Save());
        EXPECT_EQ(dialogs.lastText(), "Jāievada parakstītāja vārds!");
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(page->TakeSignature());
    EXPECT_EQ(signatures(), 0);
}

// A second signature needs a question; declining keeps the first, and agreeing replaces it, still
// leaving a single row per sheet.
TEST_F(SheetSignatureTest, SigningAgainNeedsTheEditRightAndAQuestion) {
    signWithMouse("Pirmais");
    ASSERT_TRUE(page->TakeSignature());
    // Refused at the question: the first signature stays.
    dialogs.answers = {false};
    signWithMouse("Otrais");
    EXPECT_FALSE(page->TakeSignature());
    EXPECT_EQ(dialogs.lastText(),
              "Lapa ir parakstīta (Pirmais, 06.03.2024 10:05). Aizstāt parakstu ar jaunu?");
    EXPECT_EQ(ReadSignature(db(), 500)->signer, "Pirmais");
    dialogs.answers = {true};
    // The clock is moved on so the replacing signature gets a different time.
    util::Clock::set(QDateTime(kToday, QTime(10, 20)));
    ASSERT_TRUE(page->TakeSignature());
    EXPECT_EQ(ReadSignature(db(), 500)->signer, "Otrais");
    EXPECT_EQ(signatures(), 1);
}

// Saving edited notes keeps the signature without asking; a changed end time asks first, a refusal
// leaves the sheet in editing with 10:00 still stored, and agreeing saves 11:30, deletes the
// signature and resets the label.
TEST_F(SheetSignatureTest, ChangedTimesAskAndClearTheSignature) {
    signWithMouse("Ģirts Ēķis");
    ASSERT_TRUE(page->TakeSignature());
    // A change that leaves the times alone keeps the signature, unasked.
    page->EditSheet();
    typeNotes("Darbs, pārbaudīts");
    ASSERT_TRUE(page->SaveSheet()) << qPrintable(dialogs.lastText());
    EXPECT_EQ(signatures(), 1);

    page->EditSheet();
    type("dbeTimeEnd", "11:30");
    dialogs.answers = {false};
    EXPECT_FALSE(page->SaveSheet());
    EXPECT_EQ(dialogs.lastText(),
              "Lapa ir parakstīta (Ģirts Ēķis, 06.03.2024 10:05); mainīt? Paraksts tiks dzēsts.");
    EXPECT_TRUE(sheets().isEditing());
    EXPECT_EQ(signatures(), 1);
    EXPECT_EQ(scalar("SELECT TIME_END FROM O_SERVIS_IZP WHERE ISN = 500").toString(), "10:00");

    dialogs.answers = {true};
    ASSERT_TRUE(page->SaveSheet()) << qPrintable(dialogs.lastText());
    EXPECT_EQ(scalar("SELECT TIME_END FROM O_SERVIS_IZP WHERE ISN = 500").toString(), "11:30");
    EXPECT_EQ(signatures(), 0);
    EXPECT_EQ(control<QLabel>("lblParaksts")->text(), "Lapa nav parakstīta");
}

}  // namespace
}  // namespace dx::service::test
