#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>

#include "settings/ChoiceTable.h"
#include "settings/SettingsStore.h"
#include "support/TestDatabase.h"

using namespace dx::settings;

class SettingsTest : public ::testing::Test {
protected:
    dx::test::ScopedSettings store;
};

TEST_F(SettingsTest, MissingOrUnreadableValuesGiveMinusOneAndEmptyText) {
    EXPECT_EQ(ReadSettingInt("never", "Nowhere"), -1);
    EXPECT_EQ(ReadSettingString("never", "Nowhere"), QString());
    EXPECT_TRUE(ReadSettingNames("Nowhere").isEmpty());
    WriteSettingString("abc", "text", "Filtrs");
    EXPECT_EQ(ReadSettingInt("text", "Filtrs"), -1);
    WriteSettingInt(42, "n", "Filtrs");
    EXPECT_EQ(ReadSettingInt("n", "Filtrs"), 42);
    EXPECT_EQ(ReadSettingString("n", "Filtrs"), "42");
}

TEST_F(SettingsTest, SectionsAreSeparateAndTheEmptySectionIsTheRoot) {
    WriteSettingInt(1, "piet_order", "");
    WriteSettingInt(2, "piet_order", "Realiz");
    WriteSettingString(QString::fromUtf8("Rīga"), "DX_DB", "Bazes");
    EXPECT_EQ(ReadSettingInt("piet_order", ""), 1);
    EXPECT_EQ(ReadSettingInt("piet_order", "Realiz"), 2);
    EXPECT_EQ(ReadSettingString("DX_DB", "Bazes"), QString::fromUtf8("Rīga"));
    EXPECT_EQ(ReadSettingNames("Bazes"), QStringList{"DX_DB"});
    EXPECT_FALSE(ReadSettingNames("").contains("DX_DB"));
}

namespace {

// The mode bits of a file or folder (0600, ...).
unsigned ModeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0xFFFF;
    return st.st_mode & 07777;
}

// Sets the process's umask for the lifetime of the object: with the usual
// 022 a plain new file would be readable by everyone.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

}  // namespace

TEST_F(SettingsTest, TheStoreFileIsReadableByItsOwnerOnly) {
    ScopedUmask umask(022);
    const QString folder = store.folder() + "/Pelnaks";
    const QString file = folder + "/Dorvinex.conf";
    ASSERT_FALSE(QFile::exists(file));
    EXPECT_EQ(ReadSettingString("Password", "Connection"), QString());
    EXPECT_FALSE(QFile::exists(file));  // reading makes nothing

    WriteSettingString("slepens", "Password", "Connection");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(ModeOf(folder), 0700u);  // the folder the store made

    // Written again (QSettings writes a new file and renames it over the old).
    WriteSettingInt(3, "LastDBIndex", "Password");
    WriteSettingString("DORVINEX", "User", "Connection");
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(ReadSettingString("Password", "Connection"), "slepens");
    EXPECT_EQ(ReadSettingInt("LastDBIndex", "Password"), 3);

    // A file that an earlier version left readable by everyone is closed at
    // the next write.
    ASSERT_TRUE(QFile::setPermissions(
        file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_EQ(ModeOf(file), 0644u);
    WriteSettingInt(4, "LastDBIndex", "Password");
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(ReadSettingString("User", "Connection"), "DORVINEX");
}

// A dialog's choices as a ChoiceTable keeps them: a key, the tick that
// selects by it and the key's shown name for the database logged into, the
// rest for the user.
struct Chosen {
    int client = -1;
    bool byClient = false;
    QString clientName;
    QString number;
    bool operator==(const Chosen&) const = default;
};

const ChoiceTable<Chosen>& ChosenTable() {
    static const auto table = ChoiceTable<Chosen>("Atlase")
                                  .Key("isklient", &Chosen::client)
                                  .KeyFlag("klients_check", &Chosen::byClient, &Chosen::client)
                                  .KeyName("klientsStr", &Chosen::clientName)
                                  .Text("numurs", &Chosen::number);
    return table;
}

TEST_F(SettingsTest, KeysTheirTicksAndNamesAreKeptForTheDatabaseTheRestForTheUser) {
    const Chosen chosen{10, true, "SIA Ābols", "R-7"};
    ChosenTable().Store(chosen);
    EXPECT_EQ(ChosenTable().Restored({}), chosen);
    EXPECT_EQ(ReadSettingInt("isklient", DatabaseSection("Atlase")), 10);
    EXPECT_EQ(ReadSettingNames("Atlase"), QStringList{"numurs"});

    store.LogInto("citsserveris:/srv/firma/dati.fdb");
    EXPECT_EQ(ChosenTable().Restored({}), (Chosen{-1, false, {}, "R-7"}));

    store.LogInto(dx::test::ScopedSettings::kFirstDatabase);
    EXPECT_EQ(ChosenTable().Restored({}), chosen);

    // A tick whose key is gone or unusable is no tick.
    for (int stored : {-1, 0}) {
        WriteSettingInt(stored, "isklient", DatabaseSection("Atlase"));
        const Chosen read = ChosenTable().Restored({});
        EXPECT_EQ(read.client, -1) << stored;
        EXPECT_FALSE(read.byClient) << stored;
    }
}
