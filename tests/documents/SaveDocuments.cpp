// One workstation of the several-user number test with the document
// register (the protocol: support/SaveWorkstation.h).
#include "core/TData.h"
#include "documents/TDokRegData.h"
#include "documents/TDokRegForm.h"
#include "support/SaveWorkstation.h"
#include "util/Clock.h"

using namespace dx;

namespace {

// Adapts the register to the several-user save protocol: its window, the dataset saved into,
// INTER_NR as the number column, and the values of a new document. m_data is declared before
// m_window because members are built in declaration order and the window is built from m_data.
class DocumentWorkstation : public test::Workstation {
public:
    DocumentWorkstation(db::Database& database, core::TData& app)
        : m_data(database), m_window(m_data, app, nullptr) {}
    QWidget& Window() override { return m_window; }
    data::Dataset& Requests() override { return m_data.ibqDokumenti; }
    QString NumberColumn() const override { return QStringLiteral("INTER_NR"); }
    // Sets every field but the number and the receipt. The document date is taken from
    // util::Clock.
    void FillNew(data::Dataset& d) override {
        d.setValue("ISAGENTS", 3);
        d.setValue("INOUT", 0);
        d.setValue("ISKLIENT", 10);
        d.setValue("KAMJAATBILD", "Ieva");
        d.setValue("TELEFONS", "67000000");
        d.setValue("DOK_DATUMS", util::Clock::today());
        d.setValue("NUMURS", "A-1");
        d.setValue("DOK_TIPS", "Vēstule");
        d.setValue("KASPARAKSTIJA", "Valdis");
        d.setValue("SATURS", "Par remontu");
        d.setValue("ISNODALA", 2);
        d.setValue("ISIZPILDITAJS", 3);
    }

private:
    documents::TDokRegData m_data;
    documents::TDokRegForm m_window;
};

}  // namespace

int main(int argc, char** argv) {
    // Hands the protocol a factory that builds one workstation for the given database and
    // application data.
    return test::RunSaveWorkstation(argc, argv, [](db::Database& database, core::TData& app) {
        return std::make_unique<DocumentWorkstation>(database, app);
    });
}
