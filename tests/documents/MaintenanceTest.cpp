// "Dokumentu tipu maiņa" and the internal number fill: each commits its own
// work in one step; the type change merges types and trims before comparing;
// the fill is harmless twice.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "DocumentFixture.h"
#include "db/DbError.h"
#include "documents/DocumentsWindows.h"
#include "documents/TDokumentuTipuMainaForm.h"
#include "documents/logic/DocumentMaintenance.h"
#include "kit/RegisterPage.h"
#include "support/CommitRefusal.h"

using namespace dx;
using namespace dx::documents;

namespace {

// Reads through a second connection from file.connect(), so only committed changes are seen.
class Maintenance : public dx::documents::test::DocumentFixture {
protected:
    QStringList committedTypes() {
        auto other = file.connect();
        return DocumentTypes(*other);
    }
    // INTER_NR of one document, read as committed.
    QString committedNumber(int isn) {
        return committed(QStringLiteral("SELECT INTER_NR FROM O_DOKREG_HEAD WHERE ISN = %1").arg(isn))
            .toString();
    }
};

TEST_F(Maintenance, ChangingATypeToAnotherMergesThemAndIsCommitted) {
    // Three types to start with. The "from" text is padded and is trimmed before comparing, so
    // "Akts" merges into "Līgums". Both combos then reload with two types, and three documents
    // carry "Līgums".
    Fill();
    EXPECT_EQ(committedTypes().size(), 3);
    TDokumentuTipuMainaForm form(db(), true);
    form.show();
    auto* from = child<QComboBox>(&form, "cbMainitTipuNo");
    auto* to = child<QComboBox>(&form, "cbMainitTipuUz");
    EXPECT_EQ(from->count(), 3);
    from->setEditText("  Akts ");
    to->setEditText("Līgums");
    child<QPushButton>(&form, "bbMainit")->click();
    EXPECT_EQ(dialogs.lastText(), "Dokumentu tips nomainīts!");
    EXPECT_EQ(from->currentText(), "Akts");
    EXPECT_EQ(committedTypes(), (QStringList{"Līgums", "Vēstule"}));
    EXPECT_EQ(from->count(), 2);
    EXPECT_EQ(to->count(), 2);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_DOKREG_HEAD WHERE DOK_TIPS = 'Līgums'").toInt(), 3);
}

TEST_F(Maintenance, TypeChangeNeedsTheAdministratorsRight) {
    Fill();
    // Without the administrator's right the button is disabled, and a direct bbMainitClick is
    // refused with kNoRightText.
    TDokumentuTipuMainaForm form(db(), false);
    form.show();
    EXPECT_FALSE(child<QPushButton>(&form, "bbMainit")->isEnabled());
    child<QComboBox>(&form, "cbMainitTipuNo")->setEditText("Akts");
    child<QComboBox>(&form, "cbMainitTipuUz")->setEditText("Līgums");
    EXPECT_FALSE(form.bbMainitClick());
    EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(kit::kNoRightText));
    EXPECT_EQ(committedTypes().size(), 3);  // "Akts" is still there
}

TEST_F(Maintenance, TypeChangeRefusesMissingAndEqualTextsAfterTrimming) {
    Fill();
    TDokumentuTipuMainaForm form(db(), true);
    form.show();
    auto* from = child<QComboBox>(&form, "cbMainitTipuNo");
    auto* to = child<QComboBox>(&form, "cbMainitTipuUz");
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    // Each pair is refused with its message. " Akts" and "Akts  " count as equal once trimmed, so
    // the third case is refused for equality.
    const Case cases[] = {
        {"   ", "Akts", "Kļūda.'Mainīt tipu no' nav noradīts!"},
        {"Akts", "", "Kļūda.'Mainīt tipu uz' nav noradīts!"},
        {" Akts", "Akts  ", "Kļūda.'Mainīt tipu no' ir vienads 'Mainīt tipu uz'!"},
    };
    for (const Case& c : cases) {
        from->setEditText(QString::fromUtf8(c.from));
        to->setEditText(QString::fromUtf8(c.to));
        EXPECT_FALSE(form.bbMainitClick());
        EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(committedTypes().size(), 3);
    // A type no document has changes nothing and is confirmed all the same.
    from->setEditText("Nav tāda");
    // A type no document has is confirmed and changes nothing.
    to->setEditText("Akts");
    EXPECT_TRUE(form.bbMainitClick());
    EXPECT_EQ(committedTypes().size(), 3);
}

TEST_F(Maintenance, InternalNumberFillAlignsOnceAndIsHarmlessTwice) {
    // "121" becomes 12 spaces + "121". "  7" becomes 14 spaces + "7": fifteen characters each. The
    // already padded 118 and the NULL stay as they are, so 2 are counted. A second run aligns 0.
    Fill(false, {"INSERT INTO O_DOKREG_HEAD (ISN, INTER_NR) VALUES (1, '121')",
                 "INSERT INTO O_DOKREG_HEAD (ISN, INTER_NR) VALUES (2, '  7')",
                 "INSERT INTO O_DOKREG_HEAD (ISN, INTER_NR) VALUES (3, '            118')",
                 "INSERT INTO O_DOKREG_HEAD (ISN, INTER_NR) VALUES (4, NULL)"});
    FillDokRegInterNumurs(nullptr, db());
    EXPECT_EQ(dialogs.lastText(), "Iekšējie numuri sakārtoti: 2.");
    EXPECT_EQ(committedNumber(1), "            121");
    EXPECT_EQ(committedNumber(2), "              7");
    EXPECT_EQ(committedNumber(3), "            118");
    EXPECT_TRUE(committed("SELECT INTER_NR FROM O_DOKREG_HEAD WHERE ISN = 4").isNull());
    EXPECT_EQ(FillInternalNumbers(db()), 0);
    EXPECT_EQ(committedNumber(1), "            121");
}

TEST_F(Maintenance, FillThatCannotCommitChangesNothing) {
    Fill(false, {"INSERT INTO O_DOKREG_HEAD (ISN, INTER_NR) VALUES (1, '121')",
                 "INSERT INTO O_DOKREG_HEAD (ISN, INTER_NR) VALUES (2, '9')"});
    // The commit is refused once row 2 is stored padded, that is, at the end of the fill. The
    // whole fill is undone: row 1 reads "121" both as committed and through db().
    dx::test::RefuseCommitsWhen(
        db(), "EXISTS (SELECT 1 FROM O_DOKREG_HEAD WHERE INTER_NR = '              9')");
    FillDokRegInterNumurs(nullptr, db());
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.lastText().startsWith("Sistēmas kļūda: ")) << qPrintable(dialogs.lastText());
    EXPECT_EQ(committedNumber(1), "121");
    EXPECT_EQ(scalar("SELECT INTER_NR FROM O_DOKREG_HEAD WHERE ISN = 1").toString(), "121");
}

}  // namespace
